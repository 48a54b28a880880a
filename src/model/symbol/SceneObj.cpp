/*
 * Holds what a scene adds to a symbol: its options, guide lines, current frame, and the answers
 * about frames, labels, text and sound that depend on them. Choices the scene leaves open are
 * resolved through the movie from GetDocObj, with fallbacks for a scene that has none. Scripts
 * reach the scene by property name, going through the scene's table, then the timeline's, then the
 * base class. Label searches read the names declared by the frame scripts, which PrepareExport
 * marks dirty before the base class prepares its part.
 */
#include "model/symbol/SceneObj.h"

#include "model/DocObj.h"
#include "model/object/ScriptInterface.h"
#include "platform/StringTable.h"
#include "platform/names/ScriptText.h"
#include "script/objects/ZSValue.h"

#include <algorithm>

namespace zanvo {
namespace {

constexpr int kSceneIcon = 649;
constexpr int kBackgroundSceneIcon = 528;
constexpr int kSceneMenu = 9095;

using SceneProperty = NamedProperty<const CSceneObj>;

template <auto option>
CZSValue ReadOption(const CSceneObj& scene)
{
    return scene.GetOptions().*option;
}

// Writes go through the setter, not to the option, so that a script gets the side effects too,
// such as the options that SetBackground clears.
template <auto setter, auto convert>
void WriteOption(CSceneObj& scene, const CZSValue& value)
{
    (scene.*setter)((value.*convert)());
}

// The background colour travels as a signed int: the ARGB value 0xFFFF0000 reads as -65536, and
// the cast back to unsigned restores the same bits.
constexpr SceneProperty kSceneProperties[] = {
    {u"clickLinkUrl", ReadOption<&SceneOptions::clickLinkUrl>,
     WriteOption<&CSceneObj::SetClickLinkUrl, &CZSValue::ToString>},
    {u"clickLinkFrame", ReadOption<&SceneOptions::clickLinkFrame>,
     WriteOption<&CSceneObj::SetClickLinkFrame, &CZSValue::ToString>},
    {u"clickAdvance", ReadOption<&SceneOptions::clickAdvance>,
     WriteOption<&CSceneObj::SetClickAdvance, &CZSValue::ToBool>},
    {u"labelScene", ReadOption<&SceneOptions::labelScene>, WriteOption<&CSceneObj::SetLabelScene, &CZSValue::ToBool>},
    {u"anchor", ReadOption<&SceneOptions::anchor>, WriteOption<&CSceneObj::SetAnchor, &CZSValue::ToBool>},
    {u"background", ReadOption<&SceneOptions::background>, WriteOption<&CSceneObj::SetBackground, &CZSValue::ToBool>},
    {u"overlap", ReadOption<&SceneOptions::overlap>, WriteOption<&CSceneObj::SetOverlap, &CZSValue::ToInt>},
    {u"backgroundColor",
     [](const CSceneObj& scene) { return CZSValue(static_cast<int>(scene.GetBackgroundColor(false).GetArgb())); },
     [](CSceneObj& scene, const CZSValue& value) {
         scene.SetBackgroundColor(CColor::FromArgb(static_cast<quint32>(value.ToInt())));
     }},
};

// A null getter or setter marks a property that works one way only. totalFrames reports
// ComputeFrameCount and so can be 0 where GetFrameCount says 1. The qualified call to SetStopAtEnd
// runs this class's version even if a derived class overrides it.
constexpr SceneProperty kTimelineProperties[] = {
    {u"currentFrame", [](const CSceneObj& scene) { return CZSValue(scene.GetCurrentFrame()); },
     [](CSceneObj& scene, const CZSValue& value) { scene.SetCurrentFrame(value.ToInt(), true); }},
    {u"firstFrame", [](const CSceneObj& scene) { return CZSValue(scene.GetTimelineView().firstFrame); },
     [](CSceneObj& scene, const CZSValue& value) { scene.GetTimelineView().firstFrame = value.ToInt(); }},
    {u"totalFrames", [](const CSceneObj& scene) { return CZSValue(scene.ComputeFrameCount()); }, nullptr},
    {u"swfFrame", [](const CSceneObj& scene) { return CZSValue(scene.GetSwfFrame()); }, nullptr},
    {u"finalDepth", [](const CSceneObj& scene) { return CZSValue(scene.GetSceneOutput().finalDepth); }, nullptr},
    {u"stopAtEnd", nullptr,
     [](CSceneObj& scene, const CZSValue& value) { scene.CSceneObj::SetStopAtEnd(value.ToBool()); }},
};

// An effect that starts exactly on the frame counts as begun.
bool HasBegun(const CSymbolObj& object, int frame)
{
    return object.HasEffects() && object.GetFirstEffectStart() <= frame;
}

} // namespace

// Swaps the frame for the lifetime of this object and puts the old one back in the destructor, so
// nested overrides unwind in reverse order. It writes the field directly: no clamping and no panel
// refresh as in SetCurrentFrame. A null scene makes both ends do nothing.
CSceneObj::FrameOverride::FrameOverride(const CSceneObj* scene, int frame) : m_scene(scene)
{
    if (m_scene)
        m_savedFrame = std::exchange(m_scene->m_currentFrame, frame);
}

CSceneObj::FrameOverride::~FrameOverride()
{
    if (m_scene)
        m_scene->m_currentFrame = m_savedFrame;
}

CSceneObj::CSceneObj(CZanvoObj* parent) : CSymbolObj(parent) {}

// The base class gets only the parent; all that comes from the source goes through
// CopySettingsFrom, the same path as a later copy.
CSceneObj::CSceneObj(const CSceneObj& source, CZanvoObj* parent) : CSymbolObj(parent)
{
    CopySettingsFrom(source, true);
}

void CSceneObj::Init(bool full)
{
    CSymbolObj::Init(full);
    ResetScene();
}

void CSceneObj::ResetScene()
{
    m_options = {};
    m_view = {};
    m_sceneOutput = {};
    m_currentFrame = 0;
}

void CSceneObj::CopySettingsFrom(const CSceneObj& source, bool withScript)
{
    // Copying onto itself would clear the guide lines below before they are read.
    if (&source == this)
        return;
    CopyFrom(source, withScript);
    m_options = source.m_options;
    m_currentFrame = source.m_currentFrame;
    // Only the scroll position is taken over; the remaining view fields, if there are more, go
    // back to their defaults.
    m_view = {source.m_view.firstFrame, source.m_view.firstRow};
    m_sceneOutput = source.m_sceneOutput;
    // Each scene owns its guide lines, so the source's are cloned and the old ones dropped.
    m_guides.clear();
    for (const auto& guide : source.m_guides)
        AppendGuideLine(*guide);
}

bool CSceneObj::TakeContentFrom(const CSymbolObj& source)
{
    const CScriptEditBatch ownScript(this);
    const CScriptEditBatch sourceScript(&source);
    // Scene settings pass only from scene to scene; other symbols give just their children,
    // effects and script. The script is left out here because its text is set below for every kind
    // of source.
    if (const auto* scene = dynamic_cast<const CSceneObj*>(&source); scene && IsSceneObj())
        CopySettingsFrom(*scene, false);
    CopyChildrenFrom(source);
    GetEffectList().CopyChildrenFrom(source.GetEffectList());
    SetScriptText(source.GetScriptText());
    // Tests this object after copying, so false means that it is still empty, and its origin then
    // stays where it is.
    if (!HasChildren() && !HasEffectsOrEvents())
        return false;
    MoveOriginToRefPoint();
    return true;
}

// Compares the options and the base class's part only. Current frame, scroll position and guide
// lines can differ between equal scenes.
bool CSceneObj::IsEqual(const CZanvoObj& other) const
{
    const auto* scene = dynamic_cast<const CSceneObj*>(&other);
    return scene && m_options == scene->m_options && CSymbolObj::IsEqual(other);
}

void CSceneObj::SetName(const QString& name)
{
    // The name goes into frame labels, where these characters would read as a path.
    CSymbolObj::SetName(IsSceneObj() ? SanitizeLabelName(name) : name);
}

QString CSceneObj::GetLabelName() const
{
    // A scene named Intro with the link "next" is labelled "Intro next".
    return m_options.clickLinkUrl.isEmpty() ? GetName() : QString(GetName() + u' ' + m_options.clickLinkUrl);
}

QString CSceneObj::GetTypeName() const
{
    return IDS_SCENE_TYPE_NAME;
}

// All scenes share the main timeline, so each needs a variable of its own, and one that stays when the scenes are
// put in another order.
QString CSceneObj::GetLoadEventName() const
{
    // The serial is padded to 16 hexadecimal digits, so 255 gives _load00000000000000ff.
    return QStringLiteral("_load%1").arg(GetId().Serial(), 16, 16, QChar(u'0'));
}

int CSceneObj::GetTreeIconId() const
{
    return m_options.background ? kBackgroundSceneIcon : kSceneIcon;
}

int CSceneObj::GetContextMenuId() const
{
    return kSceneMenu;
}

bool CSceneObj::GetNamedProperty(const QString& name, CZSValue& value)
{
    return ReadProperty(kSceneProperties, *this, name, value) || GetTimelineProperty(name, value);
}

bool CSceneObj::SetNamedProperty(const QString& name, const CZSValue& value)
{
    // The order matters: when HasPropertyValue is true the call succeeds at once and no setter
    // runs, which spares its side effects.
    return HasPropertyValue(name, value) || WriteProperty(kSceneProperties, *this, name, value) ||
           SetTimelineProperty(name, value);
}

// Leaves out the scene's option table, so clickAdvance and its like are not looked up there when a
// caller starts here.
bool CSceneObj::GetTimelineProperty(const QString& name, CZSValue& value)
{
    return ReadProperty(kTimelineProperties, *this, name, value) || CSymbolObj::GetNamedProperty(name, value);
}

bool CSceneObj::SetTimelineProperty(const QString& name, const CZSValue& value)
{
    return WriteProperty(kTimelineProperties, *this, name, value) || CSymbolObj::SetNamedProperty(name, value);
}

int CSceneObj::GetChangeCount() const
{
    const CDocObj* movie = GetDocObj();
    return movie ? movie->GetChangeCount() : 0;
}

void CSceneObj::NotifyContentChanged()
{
    if (CDocObj* movie = GetDocObj())
        movie->NotifyContentChanged();
}

void CSceneObj::Invalidate()
{
    // During deletion neither the views nor the base class are told to redraw.
    if (IsBeingDeleted())
        return;
    // A timeline that fills the stage is all the views show, the timeline panel among them.
    CDocObj* movie = GetDocObj();
    if (movie && HasOwnTimeline() && IsTimelineShown())
        movie->UpdateAllViews();
    else
        CSymbolObj::Invalidate();
}

int CSceneObj::CountStreamingMedia() const
{
    if (!GetDocObj())
        return 0;
    int count = 0;
    // A sprite is not searched for media inside it: a video clip counts as one if its master has
    // usable media, other sprites as none. Children that are not sprites do their own count.
    for (const CSymbolObj* child : Symbols()) {
        if (!child->IsSpriteObj())
            count += child->CountStreamingMedia();
        else if (child->IsVideoClip() && child->GetMasterSymbol()->HasUsableMedia())
            ++count;
    }
    return count;
}

// The timeline itself stays put; the offset is handed to each child.
void CSceneObj::ApplyOffset(const CDoublePoint& offset)
{
    for (CSymbolObj* child : Symbols())
        child->ApplyOffset(offset);
}

void CSceneObj::PrepareExport(CSwf* swf)
{
    // Dirty declarations come first, so that label lookups from here on do not rely on names
    // scanned earlier.
    InvalidateFrameScripts();
    CSymbolObj::PrepareExport(swf);
}

bool CSceneObj::HasClickAction() const
{
    // A background scene ignores clickAdvance, but a link makes it clickable all the same.
    return (m_options.clickAdvance && !m_options.background) || !m_options.clickLinkUrl.isEmpty();
}

void CSceneObj::SetBackground(bool on)
{
    // Without a change nothing is cleared and the trees are not updated.
    if (on == m_options.background)
        return;
    m_options.background = on;
    // Turning the option on clears those that do not go with a background; turning it off again
    // does not bring them back.
    if (on) {
        m_options.stopAtEnd = m_options.clickAdvance = false;
        m_options.overlap = 0;
    }
    // The tree icon depends on this option.
    UpdateInTrees();
}

CColor CSceneObj::GetBackgroundColor(bool blend) const
{
    const CColor& own = m_options.backgroundColor;
    // Without blending or without a movie the scene's own colour is returned with its alpha
    // intact.
    const CDocObj* movie = blend ? GetDocObj() : nullptr;
    if (!movie)
        return own;
    const CColor below = movie->GetBackgroundColor();
    // Alpha weighs the scene's colour against the movie's: alpha 51 is a fifth, so black over a
    // channel of 255 gives 204.
    const auto mix = [&](int under, int over) { return RoundToInt(std::lerp(under, over, own.Alpha() / 255.0)); };
    return {mix(below.Red(), own.Red()), mix(below.Green(), own.Green()), mix(below.Blue(), own.Blue())};
}

int CSceneObj::ResolveTextDefinedAs(bool forLetterEffects) const
{
    const int own = m_options.textDefinedAs;
    // The scene's own choice wins, unless it is inherited or asks for plain text where letter
    // effects are at work; both cases go on to the movie's settings.
    if (own != kTextDefinitionInherited && !(own == kTextAsText && forLetterEffects))
        return own;
    const CDocObj* movie = GetDocObj();
    if (!movie)
        return forLetterEffects ? kTextAsShapes : kTextAsText;
    const SwfExportSettings& settings = movie->GetSwfSettings();
    // For letter effects the movie's separate choice of shapes comes before its general text
    // setting.
    return forLetterEffects && settings.textEffectsUse == kTextEffectsUseShapes ? kTextAsShapes
                                                                                : settings.textDefinedAs;
}

int CSceneObj::ResolveSharedFonts() const
{
    if (m_options.sharedFonts != kFontsSharingInherited)
        return m_options.sharedFonts;
    const CDocObj* movie = GetDocObj();
    return movie ? movie->GetSwfSettings().sharedFonts : kFontsSharedInMovie;
}

void CSceneObj::SetCurrentFrame(int frame, bool refresh)
{
    // kNoFrame is the lowest value let through, so the frame can be negative.
    frame = std::clamp(frame, kNoFrame, CEffectObj::kMaxFrame);
    if (frame == m_currentFrame)
        return;
    m_currentFrame = frame;
    // Bounds are dropped on each real change of frame, even when the caller wants no refresh of
    // the panels.
    InvalidateBounds();
    if (refresh)
        RefreshTransformPanels(*this, false);
}

int CSceneObj::ComputeFrameCount() const
{
    const CScriptEditBatch batch(this);
    int count = 0;
    // Frames count from 0, so an event on frame 9 needs 10 frames, and one on frame -1 adds
    // nothing. A child's span end is already a count and is taken as it is.
    for (const CEventObj* event : GetEventList().Items())
        count = std::max(count, event->GetFrame() + 1);
    for (const CSymbolObj* child : Symbols())
        count = std::max(count, child->GetFrameSpan().end);
    return count;
}

int CSceneObj::GetFrameCount() const
{
    if (const int count = ComputeFrameCount())
        return count;
    const CDocObj* movie = GetDocObj();
    // A computed count of 0 still becomes one frame if the scene has children or events, stands
    // outside a movie, or is the movie's first child. Other empty scenes take no frame at all.
    return HasChildren() || HasEvents() || !movie || movie->GetFirstChild() == this ? 1 : 0;
}

bool CSceneObj::CheckCurrentFrameEffects() const
{
    // While a symbol inside the scene is open, the selection is not consulted: the answer is yes
    // unless that symbol is a sprite, and no if none is found.
    if (const CSymbolObj* open = FindDeepestCurrentSymbol(false); open != this)
        return open && !open->IsSpriteObj();
    // The selection must be tested first, as all_of is true for an empty one. Each selected object
    // must be a symbol, and either have no effect begun yet or have one settled at this frame.
    return HasSelection() && std::ranges::all_of(GetSelection(), [this](const CZanvoObj* selected) {
               const CSymbolObj& object = *selected->AsSymbol();
               return !HasBegun(object, m_currentFrame) || object.FindEffectSettledAt(m_currentFrame) != kNoPosition;
           });
}

// Stricter than CheckCurrentFrameEffects: a single selected object whose effects have begun makes
// it false, settled or not, and so does an open symbol inside the scene.
bool CSceneObj::IsCurrentFrameBeforeEffects() const
{
    return FindDeepestCurrentSymbol(false) == this && HasSelection() &&
           std::ranges::none_of(GetSelection(), [this](const CZanvoObj* selected) {
               return HasBegun(*selected->AsSymbol(), m_currentFrame);
           });
}

FrameLabelMatch CSceneObj::FindFrameLabel(const QString& label) const
{
    FrameLabelMatch match;
    const QString own = GetIdentifierName();
    // The scene's own label stands at frame 0, and a scene without an identifier answers to "_".
    if (m_options.labelScene && label.compare(own.isEmpty() ? QStringLiteral("_") : own, Qt::CaseInsensitive) == 0)
        match.frame = 0;
    // A label in a frame script wins over the scene's own; only a second one in the scripts makes it ambiguous.
    bool declaredBefore = false;
    const CScriptEditBatch batch(this);
    for (const CEventObj* event : Events()) {
        if (event->GetFrame() < 0)
            continue;
        for (const QString& declared : event->GetDeclaredNames().labels) {
            if (label.compare(declared, Qt::CaseInsensitive) != 0)
                continue;
            // A second declaration keeps the frame of the first in event order: the label on
            // frames 5 and 9, in that order, gives 5 and not unique. Two in the same script count
            // as two as well.
            if (declaredBefore)
                return {match.frame, false};
            match.frame = event->GetFrame();
            declaredBefore = true;
        }
    }
    return match;
}

// Before means on an earlier frame, or on the same frame but earlier in the event list. The flag
// turns false once the loop passes the script itself, whose own labels do not count; an event
// further down the list still counts if its frame is earlier.
bool CSceneObj::IsFrameLabelSetBefore(const QString& label, const CEventObj& script) const
{
    const CScriptEditBatch batch(this);
    bool isBeforeScript = true;
    for (const CEventObj* event : Events()) {
        if (event == &script) {
            isBeforeScript = false;
            continue;
        }
        const int frame = event->GetFrame();
        if (frame < 0 || frame > script.GetFrame() || (frame == script.GetFrame() && !isBeforeScript))
            continue;
        const QStringList labels = event->GetDeclaredNames().labels;
        if (std::ranges::any_of(labels,
                                [&](const QString& set) { return label.compare(set, Qt::CaseInsensitive) == 0; }))
            return true;
    }
    return false;
}

// The caller picks the flag of the scan to test. Frames come in event order, not sorted, and a
// frame with two matching scripts appears twice.
std::vector<int> CSceneObj::FindFramesWhose(bool ScriptLabelScan::*script) const
{
    const CScriptEditBatch batch(this);
    std::vector<int> frames;
    for (const CEventObj* event : Events()) {
        if (event->GetFrame() >= 0 && event->GetDeclaredNames().*script)
            frames.push_back(event->GetFrame());
    }
    return frames;
}

void CSceneObj::InvalidateFrameScripts()
{
    const CScriptEditBatch batch(this);
    for (CEventObj* event : Events())
        event->MarkDeclarationsDirty();
}

FrameLabelMatch CSceneObj::FindMovieFrameLabel(const QString& label) const
{
    // Only real scenes search the whole movie; other timelines have frame numbers of their own.
    const CDocObj* movie = IsSceneObj() ? GetDocObj() : nullptr;
    if (!movie)
        return FindFrameLabel(label);
    FrameLabelMatch first;
    for (const CSceneObj* scene : movie->ChildrenOf<CSceneObj>()) {
        const FrameLabelMatch match = scene->FindFrameLabel(label);
        if (match.frame == kNoFrame)
            continue;
        // A label found in two scenes is ambiguous even if each scene has it just once; the first
        // scene's frame is kept.
        if (first.frame != kNoFrame)
            return {first.frame, false};
        // Turns the scene's frame into one of the movie: label frame 5 in a scene that starts at
        // 40 becomes 45. A negative start counts as 0.
        first = {match.frame + std::max(scene->GetSwfFrame(), 0), match.unique};
    }
    return first;
}

CGuideLine* CSceneObj::GetGuideLine(int index) const
{
    return index >= 0 && index < GetGuideLineCount() ? m_guides[index].get() : nullptr;
}

CGuideLine* CSceneObj::AddGuideLine(bool horizontal, double position, bool recordUndo)
{
    if (recordUndo)
        RecordUndo(IDS_UNDO_ADD_GUIDELINE(GetDisplayName()));
    return AppendGuideLine({horizontal, position});
}

CGuideLine* CSceneObj::AppendGuideLine(const CGuideLine& guide)
{
    // The scene keeps ownership. Guide lines are held by pointer, so the returned address survives
    // growth of the list, until that line is removed.
    return m_guides.emplace_back(std::make_unique<CGuideLine>(guide)).get();
}

void CSceneObj::RemoveGuideLine(int index, bool recordUndo)
{
    // Checked before recording, so a bad index leaves no undo step behind.
    if (!GetGuideLine(index))
        return;
    if (recordUndo)
        RecordUndo(IDS_UNDO_REMOVE_GUIDELINE(GetDisplayName()));
    m_guides.erase(m_guides.begin() + index);
}

void CSceneObj::RemoveAllGuideLines(bool recordUndo)
{
    if (recordUndo)
        RecordUndo(IDS_UNDO_REMOVE_ALL_GUIDELINES(GetDisplayName()));
    DeleteGuideLines();
}

CSymbolObj* CSceneObj::FindObjectAtPoint(const CDoublePoint& pixels) const
{
    const CDoublePoint point = pixels.Scaled(kTwipsPerPixel);
    // Starts at the innermost open symbol and widens to its parents until something is hit.
    for (const CSymbolObj* open = FindDeepestCurrentSymbol(false); open; open = open->GetParentSymbol()) {
        CSymbolObj* hit = open->AreChildrenConcealed() ? nullptr : open->FindObjectAtPoint(0, point);
        // An expanded object shows its contents, so the search goes down into it; if nothing
        // inside is hit, the object itself stays the answer.
        while (CSymbolObj* inner = hit && hit->IsExpanded() ? hit->FindObjectAtPoint(0, point) : nullptr)
            hit = inner;
        if (hit) {
            // A hit inside something concealed is traded for the symbol at or above the concealing
            // ancestor, as the inner object cannot be picked.
            const CZanvoObj* concealing = hit->FindConcealingAncestor();
            return concealing ? concealing->FindSymbolAncestor() : hit;
        }
        // What lies around a timeline that fills the stage is not shown.
        if (open->IsTimelineObj() && open->IsTimelineShown())
            break;
    }
    return nullptr;
}

const SoundExportSettings* CSceneObj::GetSoundSettings() const
{
    // The pointer leads into the movie's own settings and must not outlive the movie.
    const CDocObj* movie = GetDocObj();
    return movie ? &movie->GetSoundSettings() : nullptr;
}

int CSceneObj::ResolveSampleRate(int choice, const CMediaCore* leftOut) const
{
    const CDocObj* movie = GetDocObj();
    return movie ? movie->ResolveSampleRate(choice, leftOut) : 0;
}

int CSceneObj::ResolveChannels(int choice, const CMediaCore* leftOut) const
{
    const CDocObj* movie = GetDocObj();
    return movie ? movie->ResolveChannels(choice, leftOut) : 0;
}

bool CSceneObj::IsEightBitSound() const
{
    const CDocObj* movie = GetDocObj();
    return movie && movie->IsEightBitSound();
}

// The settings store an index, not a rate, and the movie resolves it. Outside a movie the rate is
// 0, so callers must not divide by it unchecked.
int CSceneObj::GetSampleRate() const
{
    const SoundExportSettings* settings = GetSoundSettings();
    return settings ? ResolveSampleRate(settings->sampleRateIndex) : 0;
}

int CSceneObj::GetChannels() const
{
    const SoundExportSettings* settings = GetSoundSettings();
    return settings ? ResolveChannels(settings->channelsIndex) : 0;
}

int CSceneObj::GetSoundCompression() const
{
    const SoundExportSettings* settings = GetSoundSettings();
    // Outside a movie sound counts as uncompressed, in line with the zero or empty answers of the
    // neighbouring getters.
    return settings ? settings->compression : SoundExportSettings::kUncompressed;
}

int CSceneObj::GetAdpcmBits() const
{
    const SoundExportSettings* settings = GetSoundSettings();
    return settings ? settings->adpcmBits : 0;
}

bool CSceneObj::GetUseLame() const
{
    const SoundExportSettings* settings = GetSoundSettings();
    return settings && settings->useLame;
}

int CSceneObj::GetMp3Format() const
{
    const SoundExportSettings* settings = GetSoundSettings();
    return settings ? settings->mp3Format : SoundExportSettings::kNoMp3Format;
}

void RefreshTransformPanels(const CZanvoObj& object, bool always)
{
    CDocObj* movie = object.GetDocObj();
    if (!movie)
        return;
    movie->UpdateDocumentViews();
    // The document views are updated in any case; the stage and the transform panel follow only on
    // demand or while a symbol is being edited from inside.
    if (!always && !movie->IsEditingInsideSymbol())
        return;
    movie->InvalidateStageView();
    object.NotifyObservers([](DocumentObserver& observer) { observer.OnRefreshPanel(DocumentPanel::Transform); });
}

} // namespace zanvo
