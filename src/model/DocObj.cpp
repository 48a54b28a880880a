/*
 * Keeps the state of a movie's root object: its scenes, its settings and the flags that say
 * whether it has changed. Scripts and setters change the properties, and changes to content end in
 * NotifyContentChanged or NoteChange, which drop the derived SWF version so that it is worked out
 * afresh. Redraw and refresh requests go out to the document's observers and do nothing for a
 * movie without a document. Scene names are compared without regard to case, both when a free name
 * is sought and when a scene is looked up.
 */
#include "model/DocObj.h"

#include "media/MediaCache.h"
#include "model/document/ZanvoDoc.h"
#include "model/editing/Snapping.h"
#include "model/movie/CopyNames.h"
#include "model/symbol/SymbolEditor.h"
#include "model/symbol/TransformGroup.h"
#include "platform/Settings.h"
#include "platform/names/ScriptText.h"
#include "script/objects/ZSObjectBase.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_NEW_SCENE_NAME, 6171, "Scene_%1!d!");
ZANVO_TEXT(IDS_MOVIE_WITHOUT_NAME, 0, "Movie");

constexpr Option<SelectToolMode> kSelectToolMode{u"Movie", u"SelectToolMode", SelectToolMode::Selection};

WeakPtr<CDocObj>& ActiveMovie()
{
    // The pointer is weak, and the destructor of CZanvoObj expires it, so GetActive gives null
    // after the active movie is destroyed instead of a dangling address.
    static WeakPtr<CDocObj> movie;
    return movie;
}

CSceneObj* FindNamedScene(const CDocObj& movie, const QString& name, const CZanvoObj* except = nullptr)
{
    // The scene passed as `except` is skipped, so that a scene being renamed does not collide with
    // itself, for example when only the case of its name changes.
    for (CSceneObj* scene : movie.ChildrenOf<CSceneObj>()) {
        if (scene != except && scene->GetName().compare(name, Qt::CaseInsensitive) == 0)
            return scene;
    }
    return nullptr;
}

} // namespace

CDocObj* CDocObj::GetActive()
{
    return ActiveMovie().Get();
}

void CDocObj::SetActive(CDocObj* movie)
{
    ActiveMovie() = movie;
}

CDocObj::CDocObj(CZanvoDoc* document)
    : m_document(document),
      m_library(this),
      m_templateParameters(this),
      m_mediaCache(std::make_unique<MediaCache>()),
      m_selectToolMode(kSelectToolMode.Get()),
      m_creator(GetProgramCreator())
{
}

void CDocObj::SetSelectToolMode(SelectToolMode mode)
{
    // The exchange stores the mode and yields the old one, so choosing the mode already in force
    // writes nothing to the settings.
    if (std::exchange(m_selectToolMode, mode) != mode)
        kSelectToolMode.Set(mode);
}

void CDocObj::SetSelectToolDefault()
{
    SetSelectToolMode(SelectToolMode::Selection);
    CTransformGroup::Instance().Clear(false);
}

CDocObj::~CDocObj()
{
    // Marking comes first because it reaches the scenes only while they are still attached.
    // Detaching them here, not in the base class, means that no scene hangs from the movie once
    // the library, the media cache and the other members are gone.
    MarkDeleting();
    DetachAllChildren();
}

void CDocObj::ResetMovie()
{
    DropSymbolEditor();
    ResetToDefaults(false);
    m_library.ResetToDefaults(false);
    m_templateParameters.ResetToDefaults(false);
    m_guides.clear();
    m_properties = {};
    m_grid = {};
    m_swf = {};
    m_sound = {};
    // An undo state brings back objects whose encoded media the cache still holds.
    if (!m_snapshot)
        m_mediaCache->Clear();
    m_gif = {};
    m_png = {};
    m_avi = {};
    m_html = {};
    m_uploads.clear();
    m_keyframeSpacing = kDefaultKeyframeSpacing;
    m_showAllImages = true;
    m_exportedNames = {};
    // The emptied movie counts as changed since its last export, but unlike SetModified this
    // leaves the document's modified flag alone.
    NoteChange();
}

CSceneObj* CDocObj::AddFirstScene()
{
    auto scene = std::make_unique<CSceneObj>(this);
    // The scene has its parent but is not yet among the children, so SetName takes the name as
    // given; MakeNewSceneName has already made sure that it is free.
    scene->SetName(MakeNewSceneName());
    CSceneObj* added = AppendChild(std::move(scene));
    SelectChildObject(added);
    return added;
}

QString CDocObj::MakeNewSceneName() const
{
    // Counting starts after the number of scenes, and gaps are not filled: with Scene_1 and
    // Scene_3 the first try is Scene_3, which is taken, and the result is Scene_4.
    for (int number = GetChildCount() + 1;; ++number) {
        const QString name = SanitizeLabelName(IDS_NEW_SCENE_NAME(number));
        if (!FindNamedScene(*this, name))
            return name;
    }
}

QString CDocObj::MakeChildName(const CZanvoObj& child, const QString& wanted) const
{
    // An empty name never counts as taken, so several scenes may go without a name.
    return MakeFreeName(wanted, true,
                        [&](const QString& name) { return !name.isEmpty() && FindNamedScene(*this, name, &child); });
}

bool CDocObj::IsEmptyMovie() const
{
    // Library items and guides count as content, while settings such as size or frame rate do not.
    // A single scene with nothing in it still leaves the movie empty.
    if (m_library.HasChildren() || !m_guides.empty() || GetChildCount() > 1)
        return false;
    return !HasChildren() || GetFirstChild()->IsEmptyContainer();
}

CZanvoObj* CDocObj::FindObjectById(const UObjectId& id)
{
    CZanvoObj* found = nullptr;
    // The walk cannot be stopped from inside, so the test of `found` keeps the first match and
    // lets the rest pass.
    ForEachObject([&](CZanvoObj& object) {
        if (!found && object.GetId() == id)
            found = &object;
    });
    return found;
}

QString CDocObj::GetDisplayName() const
{
    return HasName() ? GetName() : IDS_MOVIE_WITHOUT_NAME;
}

std::vector<CZanvoObj*> CDocObj::GetOwnedLists() const
{
    auto& self = const_cast<CDocObj&>(*this);
    // These objects have the movie as parent without being its children, so walks that must reach
    // them have to ask for them besides ChildrenOf. The symbol editor is among them only while it
    // is open.
    std::vector<CZanvoObj*> lists{&self.m_library, &self.m_templateParameters};
    if (m_symbolEditor)
        lists.push_back(m_symbolEditor.get());
    return lists;
}

bool CDocObj::GetNamedProperty(const QString& name, CZSValue& value)
{
    // The movie's own names come first, then those of every object, then the page parameters. The
    // colour is read as a signed number with its alpha on top, so opaque white, 0xFFFFFFFF, reads
    // as -1.
    if (name == u"width")
        value = m_properties.size.x;
    else if (name == u"height")
        value = m_properties.size.y;
    else if (name == u"frameRate")
        value = m_properties.frameRate;
    else if (name == u"backgroundColor")
        value = static_cast<int>(m_properties.background.GetArgb());
    else if (name == u"stopAtEnd")
        value = m_properties.stopAtEnd;
    else if (name == u"library")
        value = m_library.GetScriptObject();
    else // "menu", "quality", "wmode", "base" and their kin are parameters of the page.
        return CZanvoObj::GetNamedProperty(name, value) ||
               m_templateParameters.GetParameterValues()->GetProperty(name, value);
    return true;
}

bool CDocObj::SetNamedProperty(const QString& name, const CZSValue& value)
{
    // A script's colour is made opaque whatever its top byte holds: 0x00FF0000 is stored as
    // 0xFFFF0000. The result tells whether the name was known, not whether the value changed
    // anything.
    if (name == u"width")
        SetMovieSize(value.ToNumber(), m_properties.size.y);
    else if (name == u"height")
        SetMovieSize(m_properties.size.x, value.ToNumber());
    else if (name == u"frameRate")
        SetFrameRate(value.ToNumber());
    else if (name == u"backgroundColor")
        SetBackgroundColor(CColor::FromArgb(static_cast<quint32>(value.ToInt()) | 0xFF000000U));
    else if (name == u"stopAtEnd")
        SetStopAtEnd(value.ToBool());
    else
        return CZanvoObj::SetNamedProperty(name, value) ||
               m_templateParameters.GetParameterValues()->SetProperty(name, value, true);
    return true;
}

bool CDocObj::SetMovieSize(double width, double height)
{
    const CDoublePoint size(width, height);
    // Infinite and NaN sizes are refused. False means that the size stands as it was, and true
    // leaves any notification to the caller.
    if (!std::isfinite(width) || !std::isfinite(height) || size == m_properties.size)
        return false;
    m_properties.size = size;
    return true;
}

void CDocObj::SetFrameRate(double rate)
{
    // The comparison is written so that NaN fails it and ends at the minimum rate, like any rate
    // that is too low.
    rate = rate > MovieProperties::kMinFrameRate ? std::min(rate, MovieProperties::kMaxFrameRate)
                                                 : MovieProperties::kMinFrameRate;
    // Notifying discards the movie's cached audio, so setting the same rate again must not do it.
    if (std::exchange(m_properties.frameRate, rate) != rate)
        NotifyContentChanged();
}

void CDocObj::SetGridSettings(const GridSettings& settings)
{
    m_grid = settings;
    InvalidateStageView();
}

void CDocObj::NotifyContentChanged()
{
    m_derivedSwfVersion.reset();
    CZanvoObj::NotifyContentChanged();
}

void CDocObj::NoteChange()
{
    m_changedSinceExport = true;
    m_derivedSwfVersion.reset();
}

void CDocObj::DiscardLastUndoState()
{
    if (m_document)
        m_document->DropLastUndoState();
}

void CDocObj::SetModified()
{
    NoteChange();
    if (m_document)
        m_document->SetModifiedFlag(true);
}

void CDocObj::InvalidateView(const CZanvoObj& object, bool deep)
{
    // While the movie plays, is exported or is serialized, requests to redraw single objects are
    // dropped, not kept for later.
    if (!m_activity.playing && !m_exporting && !m_serializing)
        NotifyObservers([&](DocumentObserver& observer) { observer.OnInvalidateObject(object, deep); });
}

void CDocObj::InvalidateArea(const QRect& windowArea)
{
    NotifyObservers([&](DocumentObserver& observer) { observer.OnInvalidateArea(windowArea); });
}

void CDocObj::InvalidateStageView()
{
    NotifyObservers(&DocumentObserver::OnInvalidateStage);
}

void CDocObj::UpdateDocumentViews(ViewHint hint)
{
    NotifyObservers([hint](DocumentObserver& observer) { observer.OnUpdateViews(hint); });
}

void CDocObj::RefreshLive()
{
    NotifyObservers([](DocumentObserver& observer) {
        observer.OnRefreshPanel(DocumentPanel::Transform);
        observer.OnFlushStageRedraw(true);
    });
}

void CDocObj::RefreshDocument()
{
    if (m_document && !m_loading)
        m_document->RefreshAllPanels();
}

CSceneObj* FindSceneByName(const CZanvoObj& from, const QString& name)
{
    const CDocObj* movie = from.GetDocObj();
    if (!movie)
        return nullptr;
    // Null when `from` lies outside the scenes, in the library for instance.
    CSceneObj* current = from.FindSceneAncestor();
    const auto is = [&](QStringView placeholder) { return name.compare(placeholder, Qt::CaseInsensitive) == 0; };
    if (is(u"<current scene>"))
        return current;
    // The casts here rely on AcceptsChild, which lets nothing but scenes become children of a
    // movie.
    if (is(u"<first scene>"))
        return static_cast<CSceneObj*>(movie->GetFirstChild());
    if (is(u"<last scene>"))
        return static_cast<CSceneObj*>(movie->GetLastChild());
    if (is(u"<previous scene>"))
        return static_cast<CSceneObj*>(movie->GetPrevSibling(current));
    if (is(u"<next scene>"))
        return static_cast<CSceneObj*>(movie->GetNextSibling(current));
    if (CSceneObj* scene = FindNamedScene(*movie, name))
        return scene;
    // Real names were tried first, so an exact match wins over an earlier scene whose name merely
    // turns into the same identifier. Both sides go through the same replacement, which lets a
    // name already in its script form find its scene.
    const QString scriptName = ReplaceNonIdentifierCharacters(name);
    for (CSceneObj* scene : movie->ChildrenOf<CSceneObj>()) {
        if (scene->GetIdentifierName().compare(scriptName, Qt::CaseInsensitive) == 0)
            return scene;
    }
    return nullptr;
}

} // namespace zanvo
