/*
 * Sets up a movie clip, answers for its options and bounds, opens and closes its timeline and
 * works out how its sound is encoded. Init resets the clip before it reads the user's stored
 * choices, and several setters write such choices back. For an instance, GetOptionSource leads the
 * shared options to the library symbol, and bounds, expanding and export preparation are passed on
 * to that symbol as well. With masking on, the bottom child decides whether the mask works and how
 * large the clip is. Sound settings come from the movie if it supplies them, else from the nearest
 * clip outwards that has its own.
 */
#include "model/symbol/SpriteObj.h"

#include "codecs/Mp3Formats.h"
#include "media/MediaCache.h"
#include "media/MediaCore.h"
#include "model/DocObj.h"
#include "model/symbol/SymbolOptions.h"
#include "platform/Prompts.h"
#include "platform/StringTable.h"
#include "platform/names/ScriptText.h"
#include "script/objects/ZSValue.h"

#include <QCoreApplication>
#include <QScopedValueRollback>

#include <algorithm>

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_MOVIE_CLIP_TYPE_NAME, 7408, "Movie Clip");
ZANVO_TEXT(IDS_UNDO_OPEN_SPRITE, 0, "Open Sprite");
ZANVO_TEXT(IDS_UNDO_CLOSE_SPRITE, 0, "Close Sprite");

constexpr int kClipIcon = 659;
constexpr int kClipMenu = 9108;

// The stored choice counts from 1, so choice 3 is 22050. ResolveSampleRate also takes the smallest
// and the largest entry as limits, so a new rate here can change the numbering and the limits.
constexpr int kSampleRates[] = {5512, 11025, 22050, 44100};
constexpr int kLowestMp3SampleRate = 11025;
// All 32 bits set, the value that a stored Mp3Choice::flags of -1 becomes when it is cast for
// FindBestMp3Format.
constexpr uint32_t kAnyMp3Flags = static_cast<uint32_t>(-1);

constexpr Option<bool> kNewClipCheckerboard{u"Sprite", u"ShowCheckerboardBgnd", true};
constexpr Option<bool> kNewClipLoops{u"Sprite", u"Loop", true};
constexpr Option<bool> kLastClipStopAtEnd{u"Sprite", u"StopAtEnd", false};
constexpr Option<int> kNewClipRed{u"Sprite", u"Background_R", 255};
constexpr Option<int> kNewClipGreen{u"Sprite", u"Background_G", 255};
constexpr Option<int> kNewClipBlue{u"Sprite", u"Background_B", 255};

// Ties a property name to its getter and setter, so that reading and writing by name share one
// table and a new on/off property needs one more row.
struct ClipProperty {
    QStringView name;
    bool (CSpriteObj::*get)() const;
    void (CSpriteObj::*set)(bool);
};

// A call through a member pointer still dispatches virtually, so an override of
// GetShowCheckerboard is honoured.
constexpr ClipProperty kClipProperties[] = {
    {u"checkerboardBackground", &CSpriteObj::GetShowCheckerboard, &CSpriteObj::SetShowCheckerboard},
    {u"masked", &CSpriteObj::IsMasked, &CSpriteObj::SetMasked},
    {u"showAsIconWhenEditing", &CSpriteObj::GetShowAsIcon, &CSpriteObj::SetShowAsIcon},
    {u"showFirstFrameWhenClosing", &CSpriteObj::GetShowFirstFrame, &CSpriteObj::SetShowFirstFrame},
};

// Names must match exactly, case included. Null sends the caller on to the timeline properties.
const ClipProperty* FindClipProperty(QStringView name)
{
    const auto* property = std::ranges::find(kClipProperties, name, &ClipProperty::name);
    return property == std::end(kClipProperties) ? nullptr : property;
}

// Leaves encoding.mp3Format at its initial value, because the choice is stored as byte rate,
// driver name and flags. The caller has to look up the matching format afterwards.
ClipSoundSettings ReadDefaultSoundSettings()
{
    static constexpr QStringView kSection = u"Soundtrack";
    ClipSoundSettings sound;
    // The value a field already has serves as the default of its option, so without a stored entry
    // MP3Flags stays at -1.
    const auto read = []<class T>(QStringView entry, T& value) { value = Option<T>{kSection, entry, value}.Get(); };
    read(u"SampleRateIndex", sound.encoding.sampleRateIndex);
    read(u"ChannelsIndex", sound.encoding.channelsIndex);
    read(u"BytesPerSampleIndex", sound.encoding.bytesPerSampleIndex);
    read(u"Compression", sound.encoding.compression);
    read(u"BitsADPCM", sound.encoding.adpcmBits);
    read(u"UseLAME", sound.encoding.useLame);
    read(u"UseParentForSettings", sound.useParentSettings);
    read(u"MP3ByteRate", sound.mp3.byteRate);
    read(u"MP3Flags", sound.mp3.flags);
    sound.mp3.driverName = GetProfileString(kSection, u"MP3DriverName");
    return sound;
}

} // namespace

CSpriteObj::CSpriteObj()
{
    Init(true, true);
}

CSpriteObj::CSpriteObj(CZanvoObj* parent, bool expanded) : CSceneObj(parent)
{
    Init(expanded, true);
}

// The order matters: the base is set up first, ResetClip then puts the clip's own starting values
// over it, and the user's choices come last so that the reset cannot wipe them out.
void CSpriteObj::Init(bool expanded, bool useDefaults)
{
    CSceneObj::Init(useDefaults);
    ResetClip(expanded);
    if (useDefaults)
        TakeUserDefaults();
}

void CSpriteObj::ResetClip(bool expanded)
{
    StoreExpanded(expanded);
    m_clip = {};
    m_sound = {};
    m_loadedVersion.reset();
    m_ownMatrix = CMatrix3::Invalid();
    m_lastWarnedText = nullptr;
    m_targetable = true;
    m_options.backgroundColor = CColor(255, 255, 255);
    // Gives a clip that takes no user defaults a format as well, searched for by rate and channels
    // with no stored choice to go by.
    m_sound.encoding.mp3Format = FindBestMp3Format(GetSampleRate(), GetChannels(), 0, {}, kAnyMp3Flags);
}

void CSpriteObj::TakeUserDefaults()
{
    m_clip.showCheckerboard = kNewClipCheckerboard.Get();
    SetLoop(kNewClipLoops.Get());
    SetBackgroundColor(CColor(kNewClipRed.Get(), kNewClipGreen.Get(), kNewClipBlue.Get()));
    if (HasLinkName())
        return;
    // Replaces the reset settings as a whole, including the format found for them, so the format
    // has to be looked up again with the new MP3 choice.
    m_sound = ReadDefaultSoundSettings();
    const Mp3Choice& mp3 = m_sound.mp3;
    m_sound.encoding.mp3Format = FindBestMp3Format(GetSampleRate(), GetChannels(), mp3.byteRate, mp3.driverName,
                                                   static_cast<uint32_t>(mp3.flags));
}

// Keeps the present format while it matches the clip's rate and channel count. A missing format or
// a mismatch, such as a 22050 format when the clip now resolves to 44100, starts a new search from
// the stored choice.
void CSpriteObj::FitMp3Format()
{
    SoundExportSettings& encoding = m_sound.encoding;
    const Mp3EncoderFormat* format = zanvo::GetMp3Format(encoding.mp3Format);
    if (format && format->sampleRate == GetSampleRate() && format->channels == GetChannels())
        return;
    const Mp3Choice& mp3 = m_sound.mp3;
    encoding.mp3Format = FindBestMp3Format(GetSampleRate(), GetChannels(), mp3.byteRate, mp3.driverName,
                                           static_cast<uint32_t>(mp3.flags));
}

bool CSpriteObj::IsEqual(const CZanvoObj& other) const
{
    const auto* clip = dynamic_cast<const CSpriteObj*>(&other);
    // These must match for instances too. The editing matrix, the warning state and the loaded
    // version take no part in the comparison.
    if (!clip || !CSceneObj::IsEqual(other) || m_clip != clip->m_clip)
        return false;
    // An instance keeps no sound settings; the format in use stands for the choice it was found by.
    return HasLinkName() ||
           (m_sound.encoding == clip->m_sound.encoding && m_sound.useParentSettings == clip->m_sound.useParentSettings);
}

void CSpriteObj::SetName(const QString& name)
{
    CSceneObj::SetName(MakeScriptIdentifier(name));
}

QString CSpriteObj::GetTypeName() const
{
    return IDS_MOVIE_CLIP_TYPE_NAME;
}

int CSpriteObj::GetTreeIconId() const
{
    const CSymbolObj* master = GetMasterSymbol();
    return master ? master->GetTreeIconId() : kClipIcon;
}

int CSpriteObj::GetContextMenuId() const
{
    return kClipMenu;
}

// Returns false for a clip without a library symbol, as nothing is drawn then.
bool CSpriteObj::DrawPreview(QPainter& painter, const QRect& rect) const
{
    const CSymbolObj* master = GetMasterSymbol();
    return master && master->DrawPreview(painter, rect);
}

bool CSpriteObj::GetNamedProperty(const QString& name, CZSValue& value)
{
    const ClipProperty* property = FindClipProperty(name);
    if (!property)
        return GetTimelineProperty(name, value);
    value = (this->*property->get)();
    return true;
}

bool CSpriteObj::SetNamedProperty(const QString& name, const CZSValue& value)
{
    // A value that is already set counts as success without running a setter, so it touches
    // neither the placement nor a stored default.
    if (HasPropertyValue(name, value))
        return true;
    const ClipProperty* property = FindClipProperty(name);
    if (!property)
        return SetTimelineProperty(name, value);
    (this->*property->set)(value.ToBool());
    return true;
}

// The encoded sound of the clip is out of date, and so is that of the clips inside that take its settings.
void CSpriteObj::NotifyContentChanged()
{
    CDocObj* movie = GetDocObj();
    MediaCache* cache = movie ? &movie->GetMediaCache() : nullptr;
    if (cache)
        cache->RemoveObjectEntries(MediaCacheKind::Audio, this);
    // Goes down through clips that follow their parent's settings and stops at a clip with its
    // own, whose encoding does not depend on this one. Without a movie there is no cache to clear,
    // but the walk still goes on, so that those clips count the change.
    for (CSymbolObj* child : Symbols()) {
        if (child->IsSpriteObj() && static_cast<CSpriteObj*>(child)->UsesParentSettings())
            child->NotifyContentChanged();
        else if (cache && child->IsGraphicObj())
            cache->RemoveObjectEntries(MediaCacheKind::Audio, child);
    }
    CountChange();
}

// A clip keeps the encoded frames of its sound stream while it has one, and an instance of a video the frames
// encoded for its symbol.
void CSpriteObj::UnregisterTimelines(MediaCache& cache)
{
    if (CountStreamingMedia() > 0)
        cache.MarkEntries(&GetId(), UObjectId(true), 1);
    const CSymbolObj* master = GetMasterSymbol();
    // Stays empty unless the library symbol is a video with media. The entries are marked under
    // the symbol's id, not under that of this instance.
    if (const CSmartHandle<CMediaCore> core = master && master->IsVideoObj() ? master->GetMediaHandle() : nullptr)
        cache.MarkEntries(&master->GetId(), core->GetId(), 1);
    CSceneObj::UnregisterTimelines(cache);
}

// An instance has its content in the library symbol, so it marks that symbol for export instead of
// walking children of its own.
void CSpriteObj::PrepareChildren()
{
    if (CSymbolObj* master = GetMasterSymbol())
        master->SetExportCounter(1);
    else
        CSymbolObj::PrepareChildren();
}

// A library symbol need not be a clip: an instance of a video is its own option source. The cast
// therefore depends on the IsSpriteObj test.
const CSpriteObj& CSpriteObj::GetOptionSource() const
{
    const CSymbolObj* master = GetMasterSymbol();
    return master && master->IsSpriteObj() ? static_cast<const CSpriteObj&>(*master) : *this;
}

CSpriteObj& CSpriteObj::GetOptionSource()
{
    return const_cast<CSpriteObj&>(std::as_const(*this).GetOptionSource());
}

// Writes to the place the getters read from, so a change made through one instance shows in the
// others of the same symbol.
void CSpriteObj::SetSharedOption(bool ClipOptions::*option, bool on)
{
    if (std::exchange(GetOptionSource().m_clip.*option, on) != on)
        m_placeInfo.placementId = 0;
}

void CSpriteObj::SetStopAtEnd(bool on)
{
    CSpriteObj& source = GetOptionSource();
    // The exchange stores first and compares afterwards, so setting the same value again neither
    // resets the placement nor rewrites the stored option.
    if (std::exchange(source.m_options.stopAtEnd, on) == on)
        return;
    source.m_placeInfo.placementId = 0;
    kLastClipStopAtEnd.Set(m_options.stopAtEnd);
}

void CSpriteObj::SetMasked(bool on)
{
    if (on == IsMasked())
        return;
    SetSharedOption(&ClipOptions::masked, on);
    // Forgets the text already warned about, so that turning masking off and on again brings the
    // warning back for the same text.
    m_lastWarnedText = nullptr;
    InvalidateBounds();
}

// Unlike the shared options this one stays with the instance, and a change is remembered for new
// clips.
void CSpriteObj::SetShowCheckerboard(bool on)
{
    if (std::exchange(m_clip.showCheckerboard, on) != on)
        kNewClipCheckerboard.Set(on);
}

void CSpriteObj::SetBackgroundColor(const CColor& color)
{
    if (color == GetBackgroundColor(false))
        return;
    CSceneObj::SetBackgroundColor(color);
    kNewClipRed.Set(color.Red());
    kNewClipGreen.Set(color.Green());
    kNewClipBlue.Set(color.Blue());
}

// The last child is the bottom one. The children are those of the option source, so an instance is
// masked by an object inside its library symbol.
CSymbolObj* CSpriteObj::GetBottomObject() const
{
    const CSpriteObj& source = GetOptionSource();
    return source.GetSymbolAtPosition(source.GetChildCount() - 1);
}

// A missing bottom object counts as usable, so UsesMask can be true while GetBottomObject returns
// null. The bounds methods therefore test HasNoVisualContent before they use the mask.
bool CSpriteObj::CanMaskWithBottom() const
{
    CSymbolObj* bottom = GetBottomObject();
    if (!bottom || !bottom->IsDrawnWithDeviceFont()) {
        m_lastWarnedText = nullptr;
        return true;
    }
    // Warns once for a text: later calls stay silent until another text takes its place, the
    // bottom object becomes usable or SetMasked clears the record.
    if (IsMasked() && m_lastWarnedText.Get() != bottom) {
        m_lastWarnedText = bottom;
        if (const CDocObj* movie = GetDocObj(); movie && movie->GetDocument()) {
            // This is asked while the stage paints or measures; a box opened then would run other events, which may
            // change or delete what is being painted. It waits until the current event is handled.
            const QString warning = IDS_DEVICE_FONT_CANNOT_MASK(GetDisplayName());
            // The queued call holds a copy of the message and not the clip, which may be gone when
            // it runs. With no application object there is no event loop to wait for, so the box
            // opens at once.
            if (QCoreApplication* application = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    application, [warning] { ShowWarning(warning); }, Qt::QueuedConnection);
            else
                ShowWarning(warning);
        }
    }
    return false;
}

std::optional<std::array<CDoublePoint, 3>> CSpriteObj::GetTriangle() const
{
    // The flag must be read before the next line sets it, or there would never be a mask. It ends
    // the loop that arises when the bottom object is an instance of the same clip: that instance
    // finds itself at the bottom, is asked again with its flag set and returns no triangle.
    const CSymbolObj* mask = !m_askingMaster && UsesMask() ? GetBottomObject() : nullptr;
    const QScopedValueRollback asking(m_askingMaster, true);
    return mask ? mask->GetTriangle() : std::nullopt;
}

CDoubleRect CSpriteObj::ComputeBounds(int frame, bool withOffset, bool useBaseMatrices) const
{
    if (const CSymbolObj* master = GetMasterSymbol()) {
        // A symbol may hold an instance of itself.
        if (m_askingMaster)
            return {};
        const QScopedValueRollback asking(m_askingMaster, true);
        return master->ComputeBounds(frame, withOffset, useBaseMatrices);
    }
    if (HasNoVisualContent())
        return CSymbolObj::ComputeBounds(frame, withOffset, useBaseMatrices);
    // Measures the clip with its timeline at kNoFrame, whatever frame it is showing at the moment.
    const FrameOverride atStart(this, kNoFrame);
    // A working mask limits the clip to its bottom object: with a mask 100 wide over a picture 500
    // wide, the clip is 100 wide. The flag lifts that limit for GetStageBounds.
    if (!m_measuringStage && UsesMask())
        return GetBottomObject()->GetBoundsInParent(frame, useBaseMatrices);
    return CSymbolObj::ComputeBounds(frame, withOffset, useBaseMatrices);
}

CDoubleRect CSpriteObj::GetBoundsWithMatrix(int frame, const CMatrix3& matrix, bool useBaseMatrices) const
{
    if (HasLinkName() || HasNoVisualContent() || !UsesMask())
        return CSymbolObj::GetBoundsWithMatrix(frame, matrix, useBaseMatrices);
    // The clip's own matrix applies first and then the one passed in, so the bottom object is
    // measured once with both.
    const CMatrix3 whole = (useBaseMatrices ? GetMatrix() : GetMatrixAtCurrentFrame()).Concatenated(matrix);
    return GetBottomObject()->GetBoundsWithMatrix(frame, whole, useBaseMatrices);
}

// The stage draws what the mask hides as well, so it must be repainted too.
CDoubleRect CSpriteObj::GetStageBounds(int frame, bool withLineWidths, bool useDragMatrix) const
{
    if (!IsMasked())
        return CSymbolObj::GetStageBounds(frame, withLineWidths, useDragMatrix);
    const QScopedValueRollback measuring(m_measuringStage, true);
    // The cache key does not include m_measuringStage. Without this call GetBounds could return
    // masked bounds stored earlier, and without the second call the full bounds would pass for the
    // masked ones as long as the cache scope lasts.
    InvalidateBounds();
    const CDoubleRect bounds = CSymbolObj::GetStageBounds(frame, withLineWidths, useDragMatrix);
    InvalidateBounds();
    return bounds;
}

void CSpriteObj::SetTimelineShown(bool shown)
{
    if (std::exchange(m_clip.timelineShown, shown) != shown)
        m_placeInfo.placementId = 0;
}

// Returns the symbol even if it has no parent to be selected in. Null tells the callers that the
// clip is not an instance.
CSymbolObj* CSpriteObj::SelectMaster()
{
    CSymbolObj* master = GetMasterSymbol();
    if (master && master->GetParent())
        master->GetParent()->SelectChildObject(master);
    return master;
}

void CSpriteObj::Expand()
{
    SetTimelineShown(false);
    if (CSymbolObj* master = SelectMaster())
        master->Expand();
    else
        CSymbolObj::Expand();
}

void CSpriteObj::ExpandForEdit()
{
    if (CSymbolObj* master = SelectMaster()) {
        master->ExpandForEdit();
        return;
    }
    UpdateAllViews();
    SetExpandedRecursive(true, false);
    // Comes last, because OnExpandedChanged may hide the timeline, depending on the user's
    // double-click option.
    SetTimelineShown(true);
}

void CSpriteObj::Collapse()
{
    SetTimelineShown(false);
    if (CSymbolObj* master = SelectMaster())
        master->Collapse();
    // Unlike Expand, this goes on to the instance after its symbol, so both are collapsed.
    CSymbolObj::Collapse();
}

// Expects the expanded flag to have changed already. After an opening the flag is true: it is set
// to false for the undo snapshot, the step is named Open Sprite, and the flag goes back to true.
// The timeline state changes after the recording, so the snapshot holds the old one. If that state
// would stay the same, nothing is recorded.
void CSpriteObj::ShowTimelineWithUndo(bool shown)
{
    if (shown == IsTimelineShown())
        return;
    UpdateAllViews();
    // The state to go back to is the one before the clip was opened or closed.
    const bool expanded = IsExpanded();
    StoreExpanded(!expanded);
    RecordUndo(expanded ? IDS_UNDO_OPEN_SPRITE : IDS_UNDO_CLOSE_SPRITE, UndoKind::ViewChange);
    StoreExpanded(expanded);
    SetTimelineShown(shown);
}

void CSpriteObj::OnCollapsed()
{
    ShowTimelineWithUndo(false);
    if (kOptionResetFrameOnCollapseSprite.Get())
        SetCurrentFrame(kNoFrame, false);
    // Must be read before the origin moves. The editing matrix is then shifted by the same
    // distance at its own scale: a move of 100 at scale 2 shifts it by 200.
    const CDoublePoint before = GetPosition();
    MoveOriginToRefPoint();
    m_ownMatrix.Translate((GetPosition() - before) * m_ownMatrix.GetScale());
    InvalidateUnlessSuppressed();
}

void CSpriteObj::OnExpandedChanged()
{
    if (IsExpanded()) {
        const CDocObj* movie = GetDocObj();
        const bool inPlace = movie && movie->GetActivity().expandingInPlace;
        // The single symbol editor shows the timeline in any case. Elsewhere the user's option
        // must be on and the clip must not be expanding in place.
        ShowTimelineWithUndo(IsInSingleSymbolEditor() || (!inPlace && GetOptionOpenSpriteOnDoubleClick()));
        SetRefPointType(kRefOrigin, true);
        SetReshapeRefPointType(kRefOrigin);
    } else {
        OnCollapsed();
    }
    NotifyObservers([](DocumentObserver& observer) { observer.OnRefreshPanel(DocumentPanel::Rulers); });
}

// If C lies in B and B in A, and just A has settings of its own, the result for C is A. Null means
// that the walk ran out of clips.
const CSpriteObj* CSpriteObj::FindSettingsOwner() const
{
    const CSpriteObj* clip = this;
    while (clip && clip->UsesParentSettings())
        clip = clip->GetParent() ? clip->GetParent()->FindSpriteAncestor() : nullptr;
    return clip;
}

const SoundExportSettings* CSpriteObj::GetSoundSettings() const
{
    if (const SoundExportSettings* ofMovie = CSceneObj::GetSoundSettings())
        return ofMovie;
    // Falls back on this clip's settings when no owner is found, so the index getters can use the
    // result without a test. The pointer leads into a clip's member and is valid no longer than
    // that clip.
    const CSpriteObj* owner = FindSettingsOwner();
    return &(owner ? owner : this)->m_sound.encoding;
}

// The lowest or the highest value among the media of the children, within the limits.
int CSpriteObj::ResolveAmongMedia(int SoundFormat::*value, int choice, int least, int most,
                                  const CMediaCore* leftOut) const
{
    const bool lowest = choice == SoundExportSettings::kLowest;
    // Starts at the opposite limit, so that found values can replace it: for the lowest rate,
    // 44100 gives way to 22050 and then to 11025. With no media the start value remains. A choice
    // other than kLowest is taken as the highest.
    int found = lowest ? most : least;
    for (const CSymbolObj* child : Symbols()) {
        const CSymbolObj* master = child->GetMasterSymbol();
        const std::optional<SoundFormat> format = (master ? master : child)->GetSoundFormat(leftOut);
        if (format)
            found = lowest ? std::min(found, *format.*value) : std::max(found, *format.*value);
    }
    return found;
}

int CSpriteObj::ResolveSampleRate(int choice, const CMediaCore* leftOut) const
{
    const int rate = choice >= 1 && choice <= std::ssize(kSampleRates)
                         ? kSampleRates[choice - 1]
                         : ResolveAmongMedia(&SoundFormat::sampleRate, choice, std::ranges::min(kSampleRates),
                                             std::ranges::max(kSampleRates), leftOut);
    // Applies to chosen and found rates alike: choice 1 is 5512, but 11025 under MP3.
    return GetSoundCompression() == SoundExportSettings::kMp3 && rate == kSampleRates[0] ? kLowestMp3SampleRate : rate;
}

int CSpriteObj::ResolveChannels(int choice, const CMediaCore* leftOut) const
{
    return choice == 1 || choice == 2 ? choice : ResolveAmongMedia(&SoundFormat::channels, choice, 1, 2, leftOut);
}

bool CSpriteObj::IsEightBitSound() const
{
    const int choice = GetBytesPerSampleIndex();
    if (choice == 1 || choice == 2)
        return choice == 1;
    // Without media the lowest choice resolves to 2 bytes and gives false, while the highest
    // resolves to 1 and gives true.
    return ResolveAmongMedia(&SoundFormat::bytesPerSample, choice, 1, 2, nullptr) == 1;
}

} // namespace zanvo
