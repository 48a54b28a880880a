#include "codecs/FlvFile.h"
#include "codecs/media/MediaObj.h"
#include "exchange/import/Import.h"
#include "media/ExternalObj.h"
#include "media/FlvConversion.h"
#include "media/MediaCache.h"
#include "media/MediaContentObj.h"
#include "media/MediaCore.h"
#include "media/SoundStreamWriter.h"
#include "media/VideoObj.h"
#include "media/VideoStreamEncoder.h"
#include "model/DocObj.h"
#include "model/document/Components.h"
#include "model/editing/UndoStep.h"
#include "model/symbol/RefPoint.h"
#include "model/symbol/SpriteObj.h"
#include "platform/Files.h"
#include "platform/Progress.h"
#include "platform/Prompts.h"
#include "script/objects/ZSObjectBase.h"
#include "script/objects/ZSValue.h"

#include <QFileInfo>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_FLV_AS_IT_IS, 7023,
           "Do you want to insert the FLV file as it is\nwithout recompression?\n\nChoosing 'No' will open an Import "
           "Video dialog\nwhere you can specify compression settings.");
ZANVO_TEXT(
    IDS_SWF7_FOR_EXTERNAL_VIDEO, 7024,
    "In order to get full support for external video,\nincluding sound control and forward/backward\nnavigation, "
    "you need to export as SWF7 or later\n\nYou can change the 'SWF version to export'\nfrom File|Export "
    "Settings...\n\nDo you want to change this movie to export for SWF7 now?");

ZANVO_TEXT(IDS_CANNOT_WRITE_FILE, 6188, "Cannot write to file '%1'");

constexpr QSize kDefaultExternalSize{320, 240};
// The name by which a playback control set finds the video it steers.
constexpr QStringView kVideoPlayerName = u"VideoPlayer";
constexpr int kFramesPerProgressStep = 4;

constexpr int kFirstFullExternalVideoVersion = 7;

ImportOutcome Failed(int message)
{
    // An aborted read has told the user why already.
    if (message == IDS_MEDIA_CANCELLED.id || message == IDS_MEDIA_IMPORT_ABORTED.id)
        return ImportOutcome::Cancel();
    return ImportOutcome::Failure(message ? LoadResString(message) : GetUnreadableFileMessage());
}

void OfferVersionForExternalVideo(CDocObj& movie)
{
    if (movie.GetMinimumPlayerVersion() < kFirstFullExternalVideoVersion && AskYesNo(IDS_SWF7_FOR_EXTERNAL_VIDEO))
        movie.SetSwfVersion(kFirstFullExternalVideoVersion);
}

// The size of an FLV played as it is: the one that its metadata states when it holds a video. Its pictures may
// not have been read.
QSize GetFlvSizeAsItIs(const QString& path, bool hasVideo)
{
    if (!hasVideo)
        return {0, 0};
    int width = 0;
    int height = 0;
    return ReadFlvFrameSize(path, width, height) ? QSize(width, height) : kDefaultExternalSize;
}

// An FLV file played from outside the movie; a file without a video has no size.
ImportOutcome InsertExternalVideo(CDocObj& movie, CSymbolObj& owner, const QString& path, QSize size)
{
    OfferVersionForExternalVideo(movie);
    auto external = std::make_unique<CExternalObj>(&owner);
    external->SetUrlFromPath(path);
    external->SetSize(size.width(), size.height());
    external->SetName(QFileInfo(path).fileName());
    external->SetExpanded(false);
    return ImportOutcome::Made(owner.InsertChildWithUndo(std::move(external), true));
}

// An FLV played from its own file, just as it is: there is nothing of the load to report.
ImportOutcome InsertFlvAsItIs(CDocObj& movie, CSymbolObj& owner, const QString& path, QSize size)
{
    const ImportOutcome outcome = InsertExternalVideo(movie, owner, path, size);
    return outcome.succeeded ? ImportOutcome::NullOk(outcome.object) : outcome;
}

// The converted video with the player that the user chose: a clip that holds the video, named for the control set
// that steers it, and the control set at the middle of the video's lower edge; or a player that fetches the file by
// itself.
ImportOutcome InsertConvertedVideo(CDocObj& movie, CSymbolObj& owner, const VideoImportChoice& choice, QSize size)
{
    if (choice.player == FlvPlayerKind::None)
        return InsertExternalVideo(movie, owner, choice.flvPath, size);
    const std::unique_ptr<CDocObj> component = LoadComponentMovie(choice.componentPath);
    if (!component)
        return ImportOutcome::Failure(GetUnreadableFileMessage() + u'\n' + choice.componentPath);
    if (choice.player == FlvPlayerKind::VideoPlayer) {
        // The player plays the file from outside the movie as well.
        OfferVersionForExternalVideo(movie);
        CSymbolObj* player = InsertComponentMovie(movie, *component);
        if (!player)
            return ImportOutcome::Failure(GetUnreadableFileMessage());
        const ScriptObjectHandle parameters = player->GetParameterValues();
        parameters->SetProperty(u"url"_qs, CZSValue(ExternalUrlFromPath(choice.flvPath)), false);
        parameters->SetProperty(u"width"_qs, CZSValue(size.width()), false);
        parameters->SetProperty(u"height"_qs, CZSValue(size.height()), false);
        player->ResetScriptState();
        return ImportOutcome::Made(player);
    }
    // The next objects go into the clip while it is open.
    CSymbolObj* clip = owner.InsertChildWithUndo(std::make_unique<CSpriteObj>(&owner), true);
    clip->SetExpanded(true);
    const ImportOutcome video = InsertExternalVideo(movie, *clip, choice.flvPath, size);
    if (video.object) {
        video.object->SetName(kVideoPlayerName.toString());
        const CDoublePoint below = video.object->GetRefPointOfTypeInScene(kRefBottom);
        if (CSymbolObj* controls = InsertComponentMovie(movie, *component, below)) {
            controls->GetParameterValues()->SetProperty(kVideoPlayerName.toString(),
                                                        CZSValue(kVideoPlayerName.toString()), false);
            controls->ResetScriptState();
        }
    }
    clip->SetExpanded(false);
    return ImportOutcome::Made(clip);
}

// The sound stream that a placed sound joins: the one of the clip that holds it, else the whole movie's. Its blocks
// go into the media cache under the timeline, where the exports take them from when every one is there.
class ImportedSoundStream {
public:
    ImportedSoundStream(CDocObj& movie, CSymbolObj& owner)
    {
        auto* clip = dynamic_cast<CSpriteObj*>(&owner);
        m_writer = clip ? std::make_unique<CSoundStreamWriter>(static_cast<CSceneObj&>(*clip))
                        : std::make_unique<CSoundStreamWriter>(movie);
        if (!m_writer->HasSources())
            return;
        m_writer->WriteStreamHead(nullptr);
        m_first = std::max(m_writer->GetFirstFrame(), 0);
        const int frameCount = m_writer->GetLastFrame() - m_writer->GetFirstFrame() + 1;
        m_movie = &movie;
        m_timeline = clip ? static_cast<CZanvoObj*>(clip) : &movie;
        m_cache = &movie.GetMediaCache().NewAudioEntry(m_timeline);
        m_cache->SetFrameCount(frameCount);
        m_end = m_writer->GetFirstFrame() + frameCount;
    }

    // Frames of the timeline, from 0.
    int GetEnd() const { return m_end; }
    void WriteFrame(int frame)
    {
        if (!m_cache || frame < m_first || frame >= m_end)
            return;
        const int relative = frame - m_writer->GetFirstFrame();
        m_writer->WriteFrameBlock(nullptr, relative, &m_cache->GetFrame(relative), false, nullptr);
    }

    // A stream left unfinished is not kept.
    void Discard()
    {
        if (m_cache)
            m_movie->GetMediaCache().RemoveObjectEntries(MediaCacheKind::Audio, m_timeline);
        m_cache = nullptr;
    }

private:
    std::unique_ptr<CSoundStreamWriter> m_writer;
    CDocObj* m_movie = nullptr;
    CZanvoObj* m_timeline = nullptr;
    MediaCacheObjAudio* m_cache = nullptr;
    int m_first = 0;
    int m_end = 0;
};

// The video's frames and the sound stream that it or a sound joins go into the movie's media cache now, where a long
// import shows its progress and can be cancelled, rather than at the first preview or export. False when the user
// cancelled.
bool EncodeImportedMedia(CDocObj& movie, CSymbolObj& owner, CMediaStreamObj& placed)
{
    auto* video = dynamic_cast<CVideoObj*>(&placed);
    std::optional<CVideoStreamEncoder> encoder;
    if (video)
        encoder.emplace(*video);
    const int videoFrames = encoder ? encoder->GetFrameCount() : 0;
    std::optional<ImportedSoundStream> sound;
    if (placed.HasSound())
        sound.emplace(movie, owner);
    const int frames = std::max(videoFrames, sound ? sound->GetEnd() : 0);
    const ProgressScope progress(video ? IDS_ENCODING_VIDEO : IDS_ENCODING_AUDIO, true);
    for (int frame = 0; frame < frames; ++frame) {
        if (frame % kFramesPerProgressStep == 0 && !StepProgress({}, double(frame) / frames)) {
            if (sound)
                sound->Discard();
            return false;
        }
        if (frame < videoFrames)
            encoder->EncodeFrame(frame);
        if (sound)
            sound->WriteFrame(frame);
    }
    return true;
}

} // namespace

CSmartHandle<CMediaCore> OpenMediaForConversion(CDocObj& movie, const QString& source)
{
    auto core = std::make_shared<CMediaCore>(&movie);
    if (const int result = core->LoadFromFile(source, true, false); result != 0) {
        // An aborted read has said why already.
        if (result != IDS_MEDIA_IMPORT_ABORTED.id && result != IDS_MEDIA_CANCELLED.id)
            ShowWarning(IDS_FILE_READ_ERROR(QFileInfo(source).fileName(), LoadResString(result)));
        return nullptr;
    }
    return core;
}

bool ConvertCoreToFlv(CMediaCore& core, const QString& output, double frameRate)
{
    const int converted = ConvertToFlv(output, frameRate, core);
    if (converted == IDS_FLV_CONVERTED.id)
        return true;
    if (converted != IDS_FLV_CONVERSION_CANCELLED.id)
        ShowWarning(IDS_CANNOT_WRITE_FILE(output));
    return false;
}

namespace {

ImportOutcome ImportMedia(CDocObj& movie, const QString& path, bool toLibrary, bool withVideo,
                          const ImportDialogs& dialogs)
{
    CSymbolObj* owner = GetTimelineOwner(movie);
    if (!owner && !toLibrary)
        return ImportOutcome::Failure(GetUnreadableFileMessage());
    const bool isFlv = QFileInfo(path).suffix().compare(u"flv", Qt::CaseInsensitive) == 0;
    auto item = std::make_unique<CMediaContentObj>(&movie);
    if (const int result = item->LoadMediaFile(path, 0, withVideo); result != 0) {
        // An FLV in a codec that cannot be encoded again can still be played from its file.
        if (result != IDS_FLV_CANNOT_REENCODE.id)
            return Failed(result);
        if (!isFlv || toLibrary || !withVideo)
            return ImportOutcome::Failure(GetUnreadableFileMessage());
        if (!AskYesNo(IDS_FLV_CANNOT_REENCODE))
            return ImportOutcome::Cancel();
        const UndoStep step(movie, IDS_UNDO_INSERT_OBJECT(QFileInfo(path).fileName()));
        return InsertFlvAsItIs(movie, *owner, path, GetFlvSizeAsItIs(path, true));
    }
    const CSmartHandle<CMediaCore> core = item->GetMedia();
    // A video without sound is still a video.
    if (!core || !(core->HasMediaStreams() || (withVideo && core->HasVideoStreams())))
        return ImportOutcome::Failure(GetUnreadableFileMessage());

    const bool video = withVideo && core->HasVideoStreams();
    // An FLV of sound alone can be played from its file as well.
    const bool asItIs = withVideo && isFlv && !toLibrary && AskYesNo(IDS_FLV_AS_IT_IS);
    // The user's choices go into the core before anything changes in the movie.
    std::optional<VideoImportChoice> choice;
    const SoundExportSettings trackBefore = movie.GetSoundSettings();
    if (video && !asItIs && dialogs.videoOptions) {
        choice = dialogs.videoOptions(core, toLibrary);
        if (!choice)
            return ImportOutcome::Cancel();
    }
    const SoundExportSettings trackAfter = movie.GetSoundSettings();
    // The dialog may have opened another file in the core: what goes into the movie is named after that one, and
    // only a video becomes an FLV file.
    const QString source = core->GetMedia() ? core->GetMedia()->GetPath() : path;
    if (source != path)
        item->SetName(QFileInfo(source).fileName());
    const bool convert = choice && choice->external && !toLibrary && core->HasVideoStreams();
    if (convert) {
        // Written under a temporary name, so that a failed or cancelled conversion leaves an older file as it was.
        if (!CheckFileWritable(choice->flvPath)) {
            ShowMessageBox({.text = IDS_CANNOT_WRITE_FILE(choice->flvPath), .caption = IDS_ERROR_CAPTION});
            return ImportOutcome::Cancel();
        }
        const int converted = ConvertToFlv(choice->flvPath, choice->frameRate, *core);
        if (converted == IDS_FLV_CONVERSION_CANCELLED.id)
            return ImportOutcome::Cancel();
        if (converted != IDS_FLV_CONVERTED.id)
            return ImportOutcome::Failure(IDS_CANNOT_WRITE_FILE(choice->flvPath));
    }

    // The soundtrack settings that the dialog chose are part of the step.
    if (!(trackAfter == trackBefore))
        movie.SetSoundSettings(trackBefore);
    UndoStep step(movie, IDS_UNDO_INSERT_OBJECT(QFileInfo(source).fileName()));
    if (!(trackAfter == trackBefore))
        movie.SetSoundSettings(trackAfter);
    if (convert)
        return InsertConvertedVideo(movie, *owner, *choice, core->GetVideoSize());
    if (asItIs)
        return InsertFlvAsItIs(movie, *owner, path, GetFlvSizeAsItIs(path, core->HasVideoStreams()));
    if (toLibrary)
        return movie.AddToLibrary(std::move(item)) ? ImportOutcome::NullOk()
                                                   : ImportOutcome::Failure(GetUnreadableFileMessage());
    // The placed object keeps the media as its own; the library stays as it was.
    std::unique_ptr<CMediaStreamObj> placed;
    if (withVideo && item->HasVideo())
        placed = std::make_unique<CVideoObj>(owner, *item);
    else if (item->HasSound())
        placed = std::make_unique<CAudioObj>(owner, *item);
    else
        return ImportOutcome::Failure(GetUnreadableFileMessage());
    placed->SetOwnMedia(core);
    // The next import goes beside it, not into it.
    placed->SetExpanded(false);
    CSymbolObj* inserted = owner->InsertChildWithUndo(std::move(placed), true);
    if (!EncodeImportedMedia(movie, *owner, static_cast<CMediaStreamObj&>(*inserted))) {
        owner->DeleteChildAt(owner->GetChildPosition(inserted));
        step.KeepIf(false);
        return ImportOutcome::Cancel();
    }
    return ImportOutcome::Made(inserted);
}

} // namespace

ImportOutcome InsertSound(CDocObj& movie, const QString& path, bool toLibrary)
{
    return ImportMedia(movie, path, toLibrary, false, {});
}

ImportOutcome InsertVideo(CDocObj& movie, const QString& path, bool toLibrary, const ImportDialogs& dialogs)
{
    return ImportMedia(movie, path, toLibrary, true, dialogs);
}

} // namespace zanvo
