#pragma once

namespace zanvo {

// Where a chapter's output step leaves the run.
enum class OutputStep {
    // Call the same step on the next tick.
    Again,
    // The pictures are done; the chapter's sound follows.
    Sound,
    // The chapter is finished.
    ChapterDone,
    // The run was stopped: by an error, which the host has shown, or by the user.
    Stopped,
};

} // namespace zanvo
