/*
 * Holds the steps that timeline writers share while they fill a CSwf: picking the stream, watching
 * for cancels and script errors, writing short tag and action sequences, and adding init sprites
 * and streamed sound. A cancel travels from the movie's activity flags, or from the progress box,
 * into the generator, where later checks find it. What must be remembered between calls, the init
 * sprites by key and the sound writers by timeline, is reached through the generator's State.
 */
#include "model/output/OutputSupport.h"

#include "media/MediaCache.h"
#include "media/SoundStreamWriter.h"
#include "model/DocObj.h"
#include "model/symbol/SceneObj.h"
#include "platform/Progress.h"
#include "platform/Prompts.h"
#include "script/ScriptStrings.h"
#include "shapes/ShapeCore.h"

#include <set>

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_GENERATING_SCENE, 6072, "Generating scene %1: %2!d! frames");
ZANVO_TEXT(IDS_GENERATING_STOPPED, 7357, "Play/export movie stopped");

constexpr int kFirstClassVersion = 6;

struct InitSprites {
    std::map<QString, CharacterId> byKey;
};

} // namespace

// m_outer is made before the stream changes, so it takes in the one the caller was writing to.
DefinitionScope::DefinitionScope(CSwf& swf, const CSymbolObj& object) : m_outer(swf)
{
    if (!swf.IsPreviewMode())
        swf.SelectStreamByPlacement(object.GetDefinitionPlacement());
}

bool IsExport(const CSwf* swf)
{
    return swf && !swf->IsPreviewMode();
}

bool IsLeftOut(const CSymbolObj& object, const CSwf& swf)
{
    return swf.IsPreviewMode() ? object.IsHiddenInEditor() : object.IsExcluded();
}

bool IsOutputCancelled(CSwf& swf, const CZanvoObj& object)
{
    if (const CDocObj* movie = object.GetDocObj(); movie && movie->GetActivity().cancelRequested)
        swf.SetCancelled(true);
    return swf.IsCancelled();
}

bool CanContinueOutput(CSwf& swf, const CZanvoObj& object)
{
    return !IsOutputCancelled(swf, object) && !swf.HasOutputError();
}

bool ReportOutputError(CSwf& swf, const CZanvoObj& object)
{
    if (!swf.HasOutputError())
        return false;
    const QString path = object.GetPathName();
    ShowError(IDS_SCRIPT_TOO_LONG(path.isEmpty() ? object.GetDisplayName() : path));
    // Cleared after one message, so a timeline further out that asks again shows no second box.
    swf.SetOutputError(false);
    return true;
}

bool StepOutputProgress(CSwf& swf, const CSceneObj& scene, int frame, int frameCount)
{
    if (const CDocObj* movie = scene.GetDocObj(); !movie || !movie->GetActivity().showProgress)
        return true;
    if (StepProgress(IDS_GENERATING_SCENE(scene.GetName(), scene.GetFrameCount()), 1.0 * frame / frameCount))
        return true;
    ShowInformation(IDS_GENERATING_STOPPED);
    swf.SetCancelled(true);
    return false;
}

bool ExposesNativeProperties(const CSwf& swf, const CZanvoObj& object)
{
    const CDocObj* movie = object.GetDocObj();
    return IsExport(&swf) && swf.GetVersion() >= kFirstClassVersion && movie && movie->GetExposeSwf6Properties();
}

// Writes the shape into two throwaway generators and compares where they end; what a new CSwf
// holds at its start is in both and drops out. With 500 bytes at scale 1 and 420 at the given
// scale the answer is 80; it is negative when the tag grows. Scale 1 is measured last, so the
// shape is left at scale 1.
int MeasureScaleSaving(CShapeCore& shape, int scale)
{
    const auto measure = [&](int tried) {
        CSwf trial;
        shape.SetScale(tried);
        trial.WriteCharacter(&shape);
        return trial.GetWritePosition();
    };
    const int coarse = measure(scale);
    return measure(1) - coarse;
}

int WriteFilledRectangle(CSwf& swf, const CDoubleRect& rect, const CColor& color)
{
    CShapeCore shape;
    CShapeWithStyle& layer = shape.AddShape();
    layer.AddRectangle(rect.ToRect(), {.fill1 = layer.Fills().AddSolidFill(color)});
    swf.WriteCharacter(&shape);
    return shape.GetCharacterId();
}

void WriteFrameLabel(CSwf& swf, const QString& label, bool isAnchor)
{
    swf.BeginTag(TagCode::FrameLabel);
    swf.WriteString(label);
    // A plain label has no byte here at all, not a 0.
    if (isAnchor)
        swf.WriteUI8(1);
    swf.EndTag();
}

// With an empty name, the function is left on the stack as a value, for the code that follows to
// store. size carries what the opening call notes to the closing one.
void PushFunction(CSwf& swf, const QStringList& parameters, const std::function<void()>& writeBody)
{
    int size = 0;
    swf.BeginDefineFunction({}, parameters, size);
    writeBody();
    swf.EndDefineFunction(size);
}

void WriteGotoAndPlay(CSwf& swf, int frame)
{
    const ActionBlock block(swf);
    // GotoFrame by itself leaves the playhead standing on the frame, hence the Play after it.
    swf.ActionGotoFrame(frame);
    swf.ActionPlay();
}

void PlaceCharacter(CSwf& swf, int id, int depth, const QString& name, const CMatrix3* matrix)
{
    swf.WritePlaceObject2(
        {.characterId = static_cast<CharacterId>(id), .depth = depth, .matrix = matrix, .name = name});
}

CharacterId WriteInitSprite(CSwf& swf, const QString& key, const std::function<void()>& writeActions,
                            const std::optional<QString>& label)
{
    const auto [written, isNew] = swf.State<InitSprites>().byKey.try_emplace(key, 0);
    if (!isNew)
        return written->second;
    // Whatever needs it may be preloaded, so it goes in front of everything, even while another sprite is open.
    // The stage picture writes its sprites in that stream, so there it goes in front of the open ones.
    const StreamScope outer(swf);
    swf.SelectStream(StreamKind::Movie);
    // Kept in a constant because the end of this function must decide the same way: a nested
    // definition that was begun has to be ended.
    const bool inFrontOfOpenSprites = swf.IsPreviewMode() && swf.GetStream(StreamKind::Movie).HasPendingCut();
    if (inFrontOfOpenSprites)
        swf.BeginNestedDefinition();
    const CharacterId id = swf.NextCharacterId();
    // Stored before the actions are written, so that a request for the same key from within
    // writeActions finds this id instead of 0.
    written->second = id;
    const int start = swf.BeginTag(TagCode::DefineSprite);
    swf.WriteUI16(id);
    swf.WriteUI16(1);
    WriteFrameLabel(swf, label.value_or(key));
    swf.BeginTag(TagCode::ShowFrame);
    swf.WriteEndTag();
    // Tags have begun inside the sprite since then, so its own start is put back for EndTag to
    // close the sprite.
    swf.SetTagStart(start);
    swf.EndTag();
    swf.BeginInitActionBlock(id);
    writeActions();
    swf.EndInitActionBlock(id);
    swf.WriteDoInitAction(id);
    if (inFrontOfOpenSprites)
        swf.EndNestedDefinition();
    return id;
}

namespace {

// The sound stream of each timeline that the generator writes, made at its first frame.
struct SoundStreams {
    std::map<const CZanvoObj*, std::unique_ptr<CSoundStreamWriter>> writers;
    std::set<const CZanvoObj*> headsWritten;
};

std::unique_ptr<CSoundStreamWriter> MakeSoundStream(CZanvoObj& timeline)
{
    if (auto* movie = dynamic_cast<CDocObj*>(&timeline))
        return std::make_unique<CSoundStreamWriter>(*movie);
    if (auto* scene = dynamic_cast<CSceneObj*>(&timeline))
        return std::make_unique<CSoundStreamWriter>(*scene);
    return nullptr;
}

} // namespace

void WriteSoundStreamFrame(CSwf& swf, CZanvoObj& timeline, int frame)
{
    if (swf.GetPreviewMode() == PreviewMode::Stage)
        return;
    SoundStreams& streams = swf.State<SoundStreams>();
    std::unique_ptr<CSoundStreamWriter>& writer = streams.writers[&timeline];
    if (!writer)
        writer = MakeSoundStream(timeline);
    // Frames outside the sound return before the head is noted, so the head waits for the first
    // frame that has sound.
    if (!writer || !writer->HasSources() || frame < writer->GetFirstFrame() || frame > writer->GetLastFrame())
        return;
    // The timeline's frames begin at 0; a sound that starts before then has its stream begin there, and so does one
    // that started before the first frame written.
    const bool isFirstWritten = streams.headsWritten.insert(&timeline).second;
    const bool begins = frame == std::max(writer->GetFirstFrame(), 0) || isFirstWritten;
    if (begins)
        writer->WriteStreamHead(&swf);
    // A sound from frame -3 to 10 has 14 frames; the timeline's frame 0 is its frame 3.
    const int relative = frame - writer->GetFirstFrame();
    const int frameCount = writer->GetLastFrame() - writer->GetFirstFrame() + 1;

    // Encoded frames are replayed only when all of them are there, since each one carries on from the one before.
    CDocObj* movie = timeline.GetDocObj();
    MediaCacheObjAudio* cache = movie ? movie->GetMediaCache().FindAudioEntry(&timeline) : nullptr;
    // An entry with another frame count does not fit the sound as it is now, so a new one takes
    // its place.
    if (movie && (!cache || cache->GetFrameCount() != frameCount)) {
        cache = &movie->GetMediaCache().NewAudioEntry(&timeline);
        cache->SetFrameCount(frameCount);
    }
    // Decided once, where the stream begins. Starting at frame 3 of 14, frames 3 to 13 are looked
    // at; one stale frame among them makes the entry start over, so old and newly encoded frames
    // are not mixed.
    if (cache && begins) {
        bool complete = true;
        for (int index = relative; index < frameCount && complete; ++index)
            complete = !cache->GetFrame(index).stale;
        if (!complete)
            cache->SetFrameCount(frameCount);
    }
    MediaCacheObjAudioFrame* entry = cache ? &cache->GetFrame(relative) : nullptr;
    writer->WriteFrameBlock(&swf, relative, entry, entry && !entry->stale, nullptr);
}

} // namespace zanvo
