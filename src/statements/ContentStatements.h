#pragma once

#include "statements/ActionObj.h"
#include "swf/writer/SoundStart.h"

namespace zanvo {

// Kept in CArchive::State by a transfer between movies, on both ends: statements bring their library items along.
struct ContentTransfer {
    bool carriesContent = false;
};

// A statement that names an item of the library.
class CActionContent : public CActionObj {
public:
    using CActionObj::CActionObj;
    void Serialize(CArchive& ar) override;
    CContentObj* GetContentObj() const;
    virtual LibraryKind GetContentKind() const { return LibraryKind::None; }
    virtual bool HasSettings() const { return false; }

    QString contentName;
};

// How a statement plays its sound.
struct PlaySoundSettings {
    static constexpr int kMaxLoops = 65535;

    bool noRestart = false;
    double volume = 100; // per cent
    int loops = 1;
    bool fadeInFirstLoop = false;
    bool fadeOutLastLoop = false;
    SoundEffect envelope = SoundEffect::None;

    bool operator==(const PlaySoundSettings&) const = default;
};

// Plays or stops a sound of the library.
class CActionPlaySound : public CActionContent {
public:
    explicit CActionPlaySound(CZanvoObj* parent = nullptr, bool stops = false) : CActionContent(parent), stop(stops) {}
    void Serialize(CArchive& ar) override;
    int GetCommand() const override { return stop ? kInsertStopSound : kInsertPlaySound; }
    LibraryKind GetContentKind() const override { return LibraryKind::Media; }
    bool HasSettings() const override { return !stop && !contentName.isEmpty(); }
    QString GetScriptText() const override { return ScriptTextFor(contentName); }
    QString GetEditorText() const override;

    const PlaySoundSettings& GetSettings() const { return m_settings; }
    // Keeps the loops within their range.
    void SetSettings(const PlaySoundSettings& settings);
    CSmartHandle<CMediaCore> GetSoundHandle() const;

    bool stop;

private:
    QString ScriptTextFor(const QString& soundName) const;

    PlaySoundSettings m_settings;
};

// Marks the frame in which content is defined.
class CActionPreloadContent : public FieldlessStatement<kInsertPreloadContent, CActionContent> {
public:
    using FieldlessStatement::FieldlessStatement;
    bool HasOptions() const override { return false; }
    QString GetScriptText() const override { return "preloadContent();"; }
};

class CActionStopSounds : public FieldlessStatement<kInsertStopSounds> {
public:
    using FieldlessStatement::FieldlessStatement;
    bool HasOptions() const override { return false; }
    QString GetScriptText() const override { return "stopAllSounds();"; }
};

} // namespace zanvo
