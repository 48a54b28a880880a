/*
 * Reads and writes a placed object's record through one set of steps that serve both directions,
 * most archive calls either storing a field or replacing it. CSymbolObj::Serialize resets the
 * object when loading, runs the base class, then hands over to a short-lived SymbolRecord. Its
 * Serialize calls the steps in the byte order of the record, so moving a call changes the format.
 * Fields that came or went with a version are gated by Has. Values that depend on several parts of
 * the record, such as the script text, wait for FinishLoading, which runs last and when loading
 * only.
 */
#include "model/DocObj.h"
#include "model/storage/ObjectStorage.h"
#include "model/symbol/ButtonObj.h"
#include "model/symbol/TransformGroup.h"
#include "platform/Clock.h"

#include <limits>

namespace zanvo {

// A change of layout needs a higher number here and a Has test around the new field, so that
// records stored earlier are still read by their own layout.
constexpr int kSymbolVersion = 40;
ZANVO_SERIAL_CLASS(CSymbolObj, kSymbolVersion);

namespace {

// The protection block stands at one of four places, chosen by chance, so that it is not found at a fixed offset.
enum ProtectionPlace : quint32 { kAfterPlace, kAfterRefPointType, kAfterColor, kAfterScript, kProtectionPlaceCount };

enum EditorFlags : quint32 { kHidden = 1, kLocked = 2 };
// Before version 19 the editor flags were a code.
enum OldEditorCode : quint32 { kOldShowAllStates = 2, kOldLocked = 3 };
enum ButtonFlags : quint8 { kTrackAsMenu = 1, kMakeHotspot = 2 };

constexpr int kRandomRange = 32768;
constexpr int kRegionListVersion = 1;
// Four 32-bit values: the record's version, the start, the end and the collapsed flag.
constexpr int kRegionRecordSize = 16;

// The order is part of the format: Protection stores the flags in this order, and the groups below
// pick their members by position.
constexpr ObjAttribute kStoredRestrictions[] = {
    ObjAttribute::ExposeAsChild,      ObjAttribute::ConcealScript,    ObjAttribute::ConcealChildren,
    ObjAttribute::ReadOnlyScript,     ObjAttribute::ReadOnlyChildren, ObjAttribute::ReadOnlyProperties,
    ObjAttribute::ReadOnlyParameters, ObjAttribute::Excluded,
};
// Older files have one flag and one password for each of these groups.
constexpr auto kConcealGroup = std::span(kStoredRestrictions).subspan(1, 2);
constexpr auto kReadOnlyGroup = std::span(kStoredRestrictions).subspan(3, 4);
constexpr auto kExcludedGroup = std::span(kStoredRestrictions).subspan(7, 1);

} // namespace

// The stored form of a placed object, in the current version or, when loading, any earlier one.
class SymbolRecord {
public:
    SymbolRecord(CSymbolObj& object, CArchive& ar, CDocObj* movie)
        : m_object(object), m_ar(ar), m_movie(movie), m_snapshot(ar.IsStoring() && movie && movie->IsUndoSnapshot())
    {
    }

    void Serialize();

private:
    // Both ends are included: Has(19) means 19 up to the current version, Has(16, 16) that one
    // version, and Has(0, 18) whatever came before 19.
    bool Has(int first, int last = kSymbolVersion) const { return m_version >= first && m_version <= last; }
    void PlacementAndLists();
    void ChooseProtectionPlace();
    void Protection(ProtectionPlace place);
    void OldProtection();
    int RestrictionMark() const;
    void SetFlags(std::span<const ObjAttribute> group, bool on);
    void EditorFlagsAndRefPointType();
    void Settings();
    void Point(CDoublePoint& point);
    void Script();
    void Outline();
    void ReshapePoint();
    void ScriptEditorState();
    void OutlineRegions();
    void TransformGroup();
    void LinkageAttributes();
    void NormalizeEffects();
    void RefreshAfterSnapshot();
    void FinishLoading();

    CSymbolObj& m_object;
    CArchive& m_ar;
    // May be null, so each use tests it first.
    CDocObj* m_movie;
    // When storing, this tells whether the movie is taking an undo snapshot. When loading it
    // starts as false and takes the stored value, if the version has one.
    bool m_snapshot;
    int m_version = kSymbolVersion;
    quint32 m_protectionPlace = kProtectionPlaceCount;
    QString m_scriptText;
};

void SymbolRecord::Serialize()
{
    m_version = m_ar.Version(kSymbolVersion);
    if (m_ar.IsStoring() && m_snapshot)
        m_object.InvalidateFrameMatrix();
    // Version 40 moved this flag to the front because Script already needs it for TextBlock.
    // Versions 18 to 39 have it after the script, where it is in time for FinishLoading.
    if (Has(40))
        m_ar.Dword(m_snapshot);
    if (Has(1))
        PlacementAndLists();
    ChooseProtectionPlace();
    Protection(kAfterPlace);
    EditorFlagsAndRefPointType();
    Protection(kAfterRefPointType);
    if (Has(6))
        m_object.m_base.color.Serialize(m_ar);
    Protection(kAfterColor);
    Settings();
    Script();
    // The read stands before the test of m_movie, so the value is consumed even without a movie
    // and the fields after it stay in step.
    if (Has(16, 16) && m_ar.ReadDword() != 0 && m_movie)
        m_movie->SetExposeSwf6Properties(true);
    if (Has(18, 39))
        m_ar.Dword(m_snapshot);
    Protection(kAfterScript);
    if (Has(19))
        Outline();
    ReshapePoint();
    if (Has(26))
        m_ar.Dword(m_object.m_transformLock);
    ScriptEditorState();
    if (Has(32))
        TransformGroup();
    if (Has(38))
        LinkageAttributes();
    if (m_ar.IsLoading())
        FinishLoading();
}

void SymbolRecord::PlacementAndLists()
{
    // The record holds the translation in pixels, the object in twips. Working on a copy leaves
    // the object's own matrix untouched when storing.
    CMatrix3 inPixels = m_object.m_base.matrix;
    inPixels.SetTranslation(inPixels.GetTranslation() / kTwipsPerPixel);
    inPixels.Serialize(m_ar);
    if (m_ar.IsLoading()) {
        inPixels.SetTranslation(inPixels.GetTranslation().Scaled(kTwipsPerPixel));
        m_object.m_base.matrix = inPixels;
    }
    m_object.m_effects.Serialize(m_ar);
    // Events are stored up to version 28 only. A later record has none, so loading one detaches
    // whatever the object holds.
    if (Has(1, 28))
        m_object.m_events.Serialize(m_ar);
    else if (m_ar.IsLoading())
        m_object.DetachEvents();
}

void SymbolRecord::ChooseProtectionPlace()
{
    // The draw is scaled to a place: 20000 * 4 / 32768 gives 2, which is kAfterColor. A snapshot
    // uses a fixed place, so that equal states give equal bytes.
    if (m_ar.IsStoring())
        m_protectionPlace = m_snapshot ? kAfterPlace : NextRandom() * kProtectionPlaceCount / kRandomRange;
    else
        m_object.m_protections = {};
    // Before version 20 there is no block. The place then keeps its initial value
    // kProtectionPlaceCount, which matches none of the four Protection calls.
    if (!Has(20))
        return;
    m_ar.Dword(m_protectionPlace);
    // With a place out of range no call would read the block, and its bytes would be taken for the
    // fields that follow.
    if (m_protectionPlace >= kProtectionPlaceCount)
        CArchive::Fail();
}

void SymbolRecord::Protection(ProtectionPlace place)
{
    if (place != m_protectionPlace)
        return;
    if (!Has(37)) {
        OldProtection();
        return;
    }
    for (const ObjAttribute attribute : kStoredRestrictions) {
        if (m_ar.IsLoading())
            m_object.StoreAttributeFlag(attribute, m_ar.ReadDword() != 0);
        else
            m_ar.WriteInt(m_object.GetAttributeFlag(attribute) ? RestrictionMark() : 0);
    }
    for (CSymbolObj::Protection& protection : m_object.m_protections) {
        if (m_ar.IsLoading())
            ReadPassword(m_ar, protection.password);
        else
            WritePassword(m_ar, protection.password);
    }
}

// Files hide which restrictions are set behind a different number each time; an undo snapshot writes the same one,
// so that a step which changed nothing gives the same bytes and is left out.
int SymbolRecord::RestrictionMark() const
{
    // Loading takes any value but 0 as set, so a draw of 0 is raised to 1.
    return m_snapshot ? 1 : std::max(NextRandom(), 1);
}

void SymbolRecord::SetFlags(std::span<const ObjAttribute> group, bool on)
{
    for (const ObjAttribute attribute : group)
        m_object.StoreAttributeFlag(attribute, on);
}

void SymbolRecord::OldProtection()
{
    if (Has(36))
        m_object.StoreAttributeFlag(ObjAttribute::ExposeAsChild, m_ar.ReadDword() != 0);
    SetFlags(kConcealGroup, m_ar.ReadDword() != 0);
    // Versions 20 to 33 end here, without passwords. Outline reads the excluded flag for them, and
    // in version 33 the read-only flag too.
    if (!Has(34))
        return;
    SetFlags(kReadOnlyGroup, m_ar.ReadDword() != 0);
    SetFlags(kExcludedGroup, m_ar.ReadDword() != 0);
    auto protection = m_object.m_protections.begin();
    // The counts are 2, 4 and 1, so entries 0 and 1 get the conceal password, 2 to 5 the read-only
    // one and 6 the excluded one. The entries run one behind kStoredRestrictions, whose first
    // member, ExposeAsChild, has no password here.
    for (const size_t count : {kConcealGroup.size(), kReadOnlyGroup.size(), kExcludedGroup.size()}) {
        CPassword password;
        ReadPassword(m_ar, password);
        protection = std::fill_n(protection, count, CSymbolObj::Protection{password});
    }
}

void SymbolRecord::EditorFlagsAndRefPointType()
{
    quint32 flags = (m_object.GetHideInEditorOwn() ? kHidden : 0U) | (m_object.GetLockOwn() ? kLocked : 0U);
    if (Has(2))
        m_ar.Dword(flags);
    // The old codes share their numbers with the new bits: 2 would read as locked and 3 as hidden
    // and locked. They must be translated before the bits are tested below. Code 1 needs no
    // change, as it equals kHidden.
    if (Has(0, 18) && flags == kOldShowAllStates) {
        flags = 0;
        if (auto* button = dynamic_cast<CButtonObj*>(&m_object))
            button->SetShowAllStates(true);
    } else if (Has(0, 18) && flags == kOldLocked) {
        flags = kLocked;
    }
    m_object.StoreAttributeFlag(ObjAttribute::HideInEditor, flags & kHidden);
    m_object.StoreAttributeFlag(ObjAttribute::Lock, flags & kLocked);

    if (Has(0, 7)) {
        // Before version 3 nothing is stored and the object counts as expanded. The value is read
        // even if the object does not allow expanding, to stay in step with the record.
        const bool expanded = !Has(3) || m_ar.ReadDword() != 0;
        if (m_object.AllowsExpand())
            m_object.StoreExpanded(expanded);
    }

    int& code = m_object.m_refPointType;
    if (Has(4))
        m_ar.Int(code);
    else
        code = kRefCenter;
    // Version 12 brought in the centre as code 5 and moved the codes from there on up by one.
    if (Has(4, 11) && code >= kRefCenter && code < std::numeric_limits<int>::max())
        ++code;
}

void SymbolRecord::Point(CDoublePoint& point)
{
    // Coordinates are whole numbers before version 24 and doubles from then on, x before y in
    // both.
    for (double* coordinate : {&point.x, &point.y}) {
        if (Has(24))
            m_ar.Double(*coordinate);
        else
            m_ar.Int(*coordinate);
    }
}

void SymbolRecord::Settings()
{
    if (Has(7))
        m_ar.Int(m_object.m_preloadMode);
    if (Has(9))
        m_ar.Dword(m_object.m_targetable);
    if (Has(15))
        m_ar.Dword(m_object.m_usesPhysics);
    if (Has(10))
        Point(m_object.m_customRefPoint);
    if (Has(11)) {
        int flags = (m_object.m_trackAsMenu ? kTrackAsMenu : 0) | (m_object.m_makeHotspot ? kMakeHotspot : 0);
        m_ar.Byte(flags);
        m_object.m_trackAsMenu = flags & kTrackAsMenu;
        m_object.m_makeHotspot = flags & kMakeHotspot;
    }
    if (Has(13))
        m_ar.Int(m_object.m_buttonState);
    // Tested outside the version check and in both directions, so a state outside None to Hit
    // fails when storing as well as when loading.
    const bool knownState = m_object.m_buttonState >= ButtonState::None && m_object.m_buttonState <= ButtonState::Hit;
    if (!knownState)
        CArchive::Fail();
}

void SymbolRecord::Script()
{
    m_scriptText = m_object.GetScriptText();
    if (Has(40))
        m_ar.TextBlock(m_scriptText, !m_snapshot);
    else if (Has(14))
        m_ar.String(m_scriptText);
}

void SymbolRecord::Outline()
{
    bool outlineOnly = m_object.GetOutlineOnlyOwn();
    m_ar.Dword(m_object.m_outlineColor);
    m_ar.Dword(outlineOnly);
    m_object.StoreAttributeFlag(ObjAttribute::OutlineOnly, outlineOnly);
    if (Has(19, 33)) {
        const bool stored = m_ar.ReadDword() != 0;
        // Versions 19 to 24 store the opposite sense: a 1 clears the excluded flag there, but sets
        // it in versions 25 to 33. From 34 on the flag is in the protection block.
        SetFlags(kExcludedGroup, Has(25) ? stored : !stored);
    }
    if (Has(33, 33))
        SetFlags(kReadOnlyGroup, m_ar.ReadDword() != 0);
}

void SymbolRecord::ReshapePoint()
{
    // Older records have no separate reshape point, so it follows the reference point. This needs
    // EditorFlagsAndRefPointType and Settings to have run.
    if (!Has(23)) {
        m_object.m_reshapeRefPointType = m_object.m_refPointType;
        m_object.m_customReshapePoint = m_object.m_customRefPoint;
        return;
    }
    m_ar.Int(m_object.m_reshapeRefPointType);
    Point(m_object.m_customReshapePoint);
    // In versions 23 to 34 the stored point is dropped unless the type says that it is used.
    if (!Has(35) && m_object.m_reshapeRefPointType != kRefCustom)
        m_object.m_customReshapePoint = {};
}

void SymbolRecord::ScriptEditorState()
{
    ScriptState& script = m_object.m_script;
    if (Has(27))
        m_ar.Int(script.position.panelPosition);
    if (Has(28)) {
        m_ar.Int(script.position.selectionStart);
        m_ar.Int(script.position.selectionEnd);
    }
    if (Has(30))
        OutlineRegions();
    if (Has(31)) {
        // The panel position comes last here but first above, where the selection was added one
        // version later. The two groups cannot share one routine without changing the format.
        m_ar.Int(script.keptPosition.selectionStart);
        m_ar.Int(script.keptPosition.selectionEnd);
        m_ar.Int(script.keptPosition.panelPosition);
    }
}

void SymbolRecord::OutlineRegions()
{
    std::set<OutlineRegion>& stored = m_object.m_script.outlineRegions;
    // Elements of a set cannot be changed in place, so the regions pass through a vector. On
    // loading, building the set again sorts them and drops equal ones.
    std::vector<OutlineRegion> regions(stored.begin(), stored.end());
    int unusedVersion = kRegionListVersion;
    qint64 count = std::ssize(regions);
    m_ar.Dword(unusedVersion);
    m_ar.Dword(count);
    if (m_ar.IsLoading())
        regions.resize(m_ar.CheckCount(count, kRegionRecordSize));
    for (OutlineRegion& region : regions) {
        m_ar.Dword(unusedVersion);
        m_ar.Int(region.start);
        m_ar.Int(region.end);
        m_ar.Dword(region.collapsed);
    }
    if (m_ar.IsLoading())
        stored = {regions.begin(), regions.end()};
}

void SymbolRecord::TransformGroup()
{
    // When loading, the stored byte replaces this answer. The group reads its object but is left
    // cleared, so the next Build gathers matrices and sizes afresh from the selection.
    bool present = CTransformGroup::BelongsTo(&m_object);
    m_ar.Byte(present);
    if (present)
        CTransformGroup::Instance().Serialize(m_ar);
}

void SymbolRecord::LinkageAttributes()
{
    Linkage& linkage = m_object.m_linkage;
    m_ar.Byte(linkage.exported);
    m_ar.String(linkage.identifier);
    m_ar.Int(linkage.exportFrame);
    if (Has(39))
        m_ar.String(linkage.className);
    m_ar.Byte(linkage.imported);
    m_ar.String(linkage.url);
    m_ar.String(linkage.importName);
}

void SymbolRecord::NormalizeEffects()
{
    for (CEffectObj* effect : m_object.Effects()) {
        if (effect->UsesStartSet())
            continue;
        // The start set is about to be reset. An instant effect whose end set is still the default
        // has its values there, so they must be copied first or they would be lost.
        if (effect->IsInstant() && effect->IsEndSetDefault())
            effect->CopyStartToEnd();
        effect->ResetStartSet();
    }
    m_object.SortEffects();
}

// An object brought back by undo may stand where another stood before: what the chain above it has worked out for
// a frame is stale, and the instances of its library symbol take the reference point it comes back with.
void SymbolRecord::RefreshAfterSnapshot()
{
    for (const CSymbolObj* object = &m_object; object && !object->IsSceneObj(); object = object->GetParentSymbol())
        object->InvalidateFrameMatrix();
    if (!m_movie)
        return;
    CSymbolObj* master = m_object.GetMasterSymbol();
    // An object without a master stands for itself if it has a name. With neither, there is
    // nothing to pass on.
    if (!master && m_object.HasName())
        master = &m_object;
    if (master)
        m_movie->PropagateRefPoint(*master, master->GetRefPointType(), master->GetCustomRefPoint(), false);
}

void SymbolRecord::FinishLoading()
{
    m_object.m_placeInfo.accumulated = m_object.m_placeInfo.atFrame = m_object.m_base;
    NormalizeEffects();
    if (m_object.HasName() && m_object.HasScriptScope())
        m_object.SetName(m_object.GetName());
    if (m_snapshot)
        RefreshAfterSnapshot();

    // Done before the branch, so both ways of keeping the text get plain line feeds. A carriage
    // return without a line feed after it stays.
    m_scriptText.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (m_object.HasEvents()) {
        // Old files store events with statements, whose text depends on where the object lies. It is built when it is
        // first needed, by which time the object has its parent.
        m_object.m_script.trailingText = m_scriptText;
        m_object.m_script.rebuildFromEvents = true;
    } else {
        m_object.SetScriptText(m_scriptText);
    }
    // A script target plays its media in a timeline of its own, where these effects could not reach it.
    if (m_object.m_targetable && (m_object.HasVolumeEffects() || m_object.HasMediaEffects()))
        m_object.m_targetable = false;
}

void CSymbolObj::Serialize(CArchive& ar)
{
    // Fields that an older version lacks are mostly left alone by the record, so they keep what
    // Init gives them rather than values from before the load.
    if (ar.IsLoading())
        Init(false);
    CZanvoObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    CDocObj* movie = GetArchiveDocObj(ar);
    if (!movie)
        movie = GetDocObj();
    SymbolRecord(*this, ar, movie).Serialize();
    if (movie && ReportsArchiveProgress())
        movie->StepArchiveProgress(ar, *this);
}

} // namespace zanvo
