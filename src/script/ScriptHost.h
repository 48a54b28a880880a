#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zanvo {

class CSwf;
struct SoundStart;

// A usable sound of the content library.
class ScriptSound {
public:
    virtual ~ScriptSound() = default;

    // Writes nothing for a sound that the library defines by itself.
    virtual void WriteDefinition(CSwf& swf) = 0;
    // Adds what describes the sound itself to the request.
    virtual void WriteStart(CSwf& swf, SoundStart request) = 0;
    virtual void WriteStop(CSwf& swf, bool withTag) = 0;
};

struct ScriptFrameLabel {
    int frame = 0; // from 0, within the scene
    bool unique = true;
};

// A scene as seen from one script.
struct ScriptScene {
    int firstFrame = 0; // from 0, within the movie
    int frameCount = 0; // 0 for an excluded scene
    bool isOnScriptTimeline = false;
    std::function<std::optional<ScriptFrameLabel>(const QString& label)> findFrameLabel;
};

// What the compiler needs of the document, seen from the object that owns the script.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // For messages.
    virtual QString GetOwnerPathName() const = 0;

    // Enters the label on the owner's timeline, and an anchor in the movie's list. False when it is taken.
    virtual bool RegisterFrameLabel(const QString& label, bool isAnchor) = 0;
    // By name or by a placeholder such as "<next scene>".
    virtual std::optional<ScriptScene> FindScene(const QString& name) = 0;
    virtual std::unique_ptr<ScriptSound> FindSound(const QString& name) = 0;
    virtual void RecordFSCommand(const QString& command) = 0;
    // A web address that the script opens, for the page around the movie.
    virtual void RecordUrl(const QString& /*url*/) {}
    // Asks for the jump at this position to be patched to the end of the event's actions. False outside an event.
    virtual bool AddEndJump(int position) = 0;
};

} // namespace zanvo
