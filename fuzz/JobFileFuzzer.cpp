/*
 * Loads the input as a project, queries its chapters, and then checks that writing, loading and
 * writing again gives identical bytes. A broken round trip traps, which the fuzzer reports as a
 * crash.
 */
#include "producer/project/Chapter.h"
#include "producer/project/ChapterItem.h"
#include "producer/project/ProducerProject.h"

#include "platform/Archive.h"

#include <cstdint>

// Whatever a job file holds, the project reads it without harm, and what it read is written and read back the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zanvo;
    static const uint8_t movie[] = {'F', 'W', 'S', 6, 21, 0, 0, 0, 0x08, 0, 0x0C, 1, 0, 0x40, 0, 0, 0, 0, 0, 0, 0};
    CProducerProject project;
    // An input that is refused is an ordinary outcome, not a finding.
    if (!project.LoadData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), movie, sizeof movie))
        return 0;
    for (int index = 0; index < project.GetNumChapters(); ++index) {
        CChapter& chapter = *project.GetChapterAt(index);
        chapter.GetTotalMs();
        chapter.IsInteractive();
        for (int item = 0; item < chapter.GetItemCount(); ++item)
            chapter.GetItemSoundSpanMs(chapter.GetItemAt(item));
        project.GetNextChapterId(&chapter);
    }
    CArchive first;
    project.SerializeKeyed(first);
    CProducerProject copy;
    // These bytes come from the project's own writer, so here a refusal is a finding.
    if (!copy.LoadData(first.Data(), movie, sizeof movie))
        __builtin_trap();
    CArchive second;
    copy.SerializeKeyed(second);
    // The two writings are compared with each other, not with the input.
    if (second.Data() != first.Data())
        __builtin_trap();
    return 0;
}
