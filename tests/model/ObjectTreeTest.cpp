#include "model/DocumentFixture.h"

#include "effects/EffectObj.h"
#include "script/objects/ZSObjectBase.h"
#include "statements/events/EventObj.h"

namespace zanvo {
namespace {

class ObjectTreeTest : public DocumentFixture {
protected:
    // One child for each letter; the capitals are selected.
    void Fill(const QString& letters)
    {
        Scene().DetachAllChildren();
        for (const QChar letter : letters) {
            CZanvoObj* child = AddNamed(Scene(), letter);
            if (letter.isUpper())
                Scene().MakeCurrentChild(child);
        }
    }
    QString Order() { return NamesOf(Scene().GetChildren()).remove(u' '); }
};

TEST_F(ObjectTreeTest, StackingOrderMovesTheSelectionAsAWhole)
{
    const struct {
        const char* before;
        std::function<bool(CZanvoObj&)> move;
        const char* after;
    } cases[] = {
        {"aBcD", [](CZanvoObj& o) { return o.MoveSelectionForward(); }, "BaDc"},
        {"AbcD", [](CZanvoObj& o) { return o.MoveSelectionForward(5); }, "ADbc"},
        {"ABc", [](CZanvoObj& o) { return o.MoveSelectionForward(); }, "ABc"},
        {"ABcd", [](CZanvoObj& o) { return o.MoveSelectionBackward(); }, "cABd"},
        {"aBcD", [](CZanvoObj& o) { return o.MoveSelectionToFront(); }, "BDac"},
        {"AbCd", [](CZanvoObj& o) { return o.MoveSelectionToBack(); }, "bdAC"},
        {"aB", [](CZanvoObj& o) { return o.MoveSelectionToBack(); }, "aB"},
    };
    for (const auto& [before, move, after] : cases) {
        Fill(before);
        EXPECT_EQ(move(Scene()), strcmp(before, after) != 0) << before;
        EXPECT_EQ(Order(), after);
        for (int position = 0; position < Scene().GetChildCount(); ++position)
            EXPECT_EQ(Scene().GetChildPosition(Scene().GetChildAt(position)), position);
    }
}

TEST_F(ObjectTreeTest, RemovedChildrenLeaveTheSelectionAndAReplacementInheritsIt)
{
    Fill("aBCDe");
    const auto removed = Scene().RemoveChildAt(1);
    EXPECT_EQ(Scene().GetChildPosition(removed.get()), kNoPosition);
    auto replacement = std::make_unique<CSymbolObj>();
    replacement->SetName("X");
    const WeakPtr<CZanvoObj> replaced = Scene().GetChildAt(1);
    Scene().SetChildAt(1, std::move(replacement));
    EXPECT_FALSE(replaced);
    EXPECT_EQ(NamesOf(Scene().GetSelection()), "D X");
    Scene().DeleteSelectedChildren();
    EXPECT_EQ(Order(), "ae");
    EXPECT_FALSE(Scene().HasSelection());
}

TEST_F(ObjectTreeTest, ExtendingKeepsItsAnchor)
{
    Fill("abCde");
    EXPECT_FALSE(Scene().HasMultipleSelection());
    Scene().ExtendSelectionToChild(Scene().GetChildAt(4));
    Scene().ExtendSelectionToChild(Scene().GetChildAt(0));
    EXPECT_EQ(NamesOf(Scene().GetSelection()), "C b a");
    EXPECT_TRUE(Scene().HasMultipleSelection());
}

TEST_F(ObjectTreeTest, ThereIsOneSelectionInTheMovie)
{
    CSceneObj& first = Scene();
    CSymbolObj* other = AddNamed(first, "other");
    first.SelectChildObject(other);
    CSceneObj* second = Movie().AddFirstScene();
    auto* clip = AddNamed<CSpriteObj>(*second, "clip");
    CSymbolObj* inner = AddNamed(*clip, "inner");
    clip->Collapse();
    first.SelectChildObject(other);

    SelectObject(Movie(), inner);
    EXPECT_EQ(Movie().GetCurrentScene(), second);
    EXPECT_EQ(Movie().GetCurrentSymbol(), inner);
    EXPECT_EQ(Movie().FindDeepestCurrentSymbol(false), clip);
    EXPECT_EQ(Movie().GetEditingTimeline(), clip);
    EXPECT_FALSE(first.HasSelection());

    CZanvoObj* effect = clip->GetEffectList().AppendChild(std::make_unique<CEffectObj>());
    SelectObject(Movie(), effect);
    EXPECT_EQ(Movie().GetCurrentSymbol(), clip);
    EXPECT_EQ(Movie().GetCurrentTypeNameId(), 7169);
    SelectObject(Movie(), inner);
    EXPECT_FALSE(clip->HasListSelection());

    // The library has a selection of its own.
    Movie().AddToLibrary(inner->CloneObject());
    EXPECT_EQ(Movie().GetCurrentSymbol(), inner);
    clip->Collapse();
    EXPECT_EQ(Movie().GetCurrentSymbol(), clip);
    EXPECT_EQ(Movie().GetEditingTimeline(), second);
}

// An object with one child, one effect and one event.
class ObjectListsTest : public DocumentFixture {
public:
    void SetUp() override { Build(*AddNamed(Scene(), "object")); }
    void Build(CSymbolObj& built)
    {
        object = &built;
        child = AddNamed(built, "child");
        effect = built.GetEffectList().AppendChild(std::make_unique<CEffectObj>());
        event = built.GetEventList().AppendChild(std::make_unique<CEventObj>());
    }
    CEffectList& Effects() { return object->GetEffectList(); }
    CEventList& Events() { return object->GetEventList(); }
    // What is selected: the child, the effect, the event, as "cfe" with a dash for each that is not.
    std::string Selected()
    {
        return {object->IsChildSelected(child) ? 'c' : '-', Effects().IsChildSelected(effect) ? 'f' : '-',
                Events().IsChildSelected(event) ? 'e' : '-'};
    }

    CSymbolObj* object = nullptr;
    CZanvoObj* child = nullptr;
    CEffectObj* effect = nullptr;
    CEventObj* event = nullptr;
};

TEST_F(ObjectListsTest, SelectingInOnePlaceLetsTheOthersGo)
{
    Effects().SelectChildObject(effect);
    EXPECT_EQ(Selected(), "-f-");
    EXPECT_TRUE(Scene().IsChildSelected(object));
    Events().SelectChildObject(event);
    EXPECT_EQ(Selected(), "--e");
    object->SelectChildObject(child);
    EXPECT_EQ(Selected(), "c--");
    Effects().MakeCurrentChild(effect);
    EXPECT_EQ(Selected(), "-f-");
}

TEST_F(ObjectListsTest, ClearingAndDeselectingReachTheLists)
{
    const struct {
        const char* step;
        bool inEvents;
        std::function<void(ObjectListsTest&)> run;
        const char* after;
    } cases[] = {
        {"deselect all", false, [](ObjectListsTest& t) { t.object->DeselectAll(); }, "---"},
        {"deselect all", true, [](ObjectListsTest& t) { t.object->DeselectAll(); }, "---"},
        {"deselect the effect list", false, [](ObjectListsTest& t) { t.object->DeselectChild(&t.Effects()); }, "---"},
        {"deselect the event list", true, [](ObjectListsTest& t) { t.object->DeselectChild(&t.Events()); }, "---"},
        {"deselect the other list", false, [](ObjectListsTest& t) { t.object->DeselectChild(&t.Events()); }, "-f-"},
        {"deselect an unselected child", true, [](ObjectListsTest& t) { t.object->DeselectChild(t.child); }, "--e"},
        {"clear the lists", false, [](ObjectListsTest& t) { t.object->ClearListSelections(); }, "---"},
        {"clear the lists", true, [](ObjectListsTest& t) { t.object->ClearListSelections(); }, "---"},
        {"reset the positions", false, [](ObjectListsTest& t) { t.object->ResetListPositions(); }, "---"},
        {"reset the positions", true, [](ObjectListsTest& t) { t.object->ResetListPositions(); }, "---"},
    };
    for (const auto& [step, inEvents, run, after] : cases) {
        if (inEvents)
            Events().SelectChildObject(event);
        else
            Effects().SelectChildObject(effect);
        run(*this);
        EXPECT_EQ(Selected(), after) << step << (inEvents ? " with the event selected" : " with the effect selected");
        EXPECT_TRUE(Scene().IsChildSelected(object)) << step;
    }
    Effects().SelectChildObject(effect);
    object->ResetListPositions();
    EXPECT_EQ(object->GetCurrentEffect(), nullptr);
    EXPECT_EQ(object->GetCurrentEffectPosition(), kNoPosition);
    EXPECT_EQ(object->GetCurrentEvent(), nullptr);
}

// Stands for a file that holds a selection the editor never makes: its lists stay selected beside its children.
class CKeepsListsObj : public CSymbolObj {
public:
    using CSymbolObj::CSymbolObj;
    void OnChildSelected(const CZanvoObj*) override {}
};

TEST_F(ObjectListsTest, SynchronisingBringsTheSelectionBackInLine)
{
    Build(*AddNamed<CKeepsListsObj>(Scene(), "keeps"));
    Effects().SelectChildObject(effect);
    object->MakeCurrentChild(child);
    ASSERT_EQ(Selected(), "cf-");
    Scene().SyncSelectionState();
    EXPECT_EQ(Selected(), "c--");

    // Without a selection among the children, the lists keep theirs.
    object->DeselectChild(child);
    Events().SelectChildObject(event);
    Scene().SyncSelectionState();
    EXPECT_EQ(Selected(), "--e");

    // An object that is not selected keeps nothing selected inside.
    object->SelectChildObject(child);
    Scene().SelectChildObject(Scene().GetFirstChild());
    ASSERT_FALSE(Scene().IsChildSelected(object));
    std::unique_ptr<CZanvoObj> taken = Scene().RemoveChildAt(Scene().GetChildPosition(object));
    taken->SelectChildObject(child);
    Scene().AppendChild(std::move(taken));
    ASSERT_EQ(Selected(), "c--");
    Scene().SyncSelectionState();
    EXPECT_EQ(Selected(), "---");
}

TEST_F(ObjectListsTest, AMovieComesBackFromUndoWithItsSelectionInLine)
{
    object->SelectChildObject(child);
    Scene().MakeCurrentChild(AddNamed(Scene(), "other"));
    Scene().DeselectChild(object);
    // Taken out and put back, the object keeps what was selected inside it.
    std::unique_ptr<CZanvoObj> taken = Scene().RemoveChildAt(Scene().GetChildPosition(object));
    taken->SelectChildObject(child);
    const UObjectId id = Scene().AppendChild(std::move(taken))->GetId();
    ASSERT_TRUE(object->HasSelection());
    Movie().RecordDocumentUndo("Edit");
    AddNamed(Scene(), "later");
    document.Undo();
    const CZanvoObj* restored = Movie().FindObjectById(id);
    ASSERT_TRUE(restored);
    EXPECT_FALSE(restored->HasSelection());
    EXPECT_EQ(NamesOf(Scene().GetSelection()), "other");
}

// Records the selection each time it is about to change.
class CWatchedObj : public CSymbolObj {
public:
    using CSymbolObj::CSymbolObj;
    void OnSelectionChanging() override
    {
        before.push_back(NamesOf(GetSelection()));
        CSymbolObj::OnSelectionChanging();
    }
    QStringList before;
};

TEST_F(ObjectTreeTest, TheSelectionIsAnnouncedBeforeItChanges)
{
    auto* watched = AddNamed<CWatchedObj>(Scene(), "watched");
    CSymbolObj* a = AddNamed(*watched, "a");
    CSymbolObj* b = AddNamed(*watched, "b");
    watched->SelectChildObject(a);
    watched->MakeCurrentChild(b);
    watched->SelectChildObject(a);
    watched->DeselectChild(a);
    watched->DeselectChild(a);
    watched->SelectChildObject(b);
    watched->GetEffectList().SelectChildObject(watched->GetEffectList().AppendChild(std::make_unique<CEffectObj>()));
    EXPECT_EQ(watched->before, QStringList({"", "a", "b a", "a", "", "b"}));
}

TEST_F(ObjectTreeTest, RestrictionsReachWhatTheyProtect)
{
    CSymbolObj* group = AddNamed(Scene(), "group");
    CSymbolObj* inner = AddNamed(*group, "inner");
    group->SetConcealScript(true);
    EXPECT_TRUE(group->GetEventList().IsScriptReadOnly());
    EXPECT_FALSE(inner->IsScriptConcealed());

    group->SetConcealChildren(true);
    EXPECT_FALSE(group->IsExpanded());
    EXPECT_EQ(inner->FindConcealingAncestor(), group);
    EXPECT_TRUE(inner->ArePropertiesLockedHere());
    inner->SetExposeAsChild(true);
    EXPECT_TRUE(group->AllowsExpand());
    EXPECT_FALSE(inner->ArePropertiesLockedHere());

    group->SetExcluded(true);
    EXPECT_TRUE(inner->IsExcludedIndirectly(&Scene()));
    EXPECT_FALSE(inner->IsExcludedIndirectly(group));
}

TEST_F(ObjectTreeTest, TargetPathsAndSceneNames)
{
    CSceneObj& first = Scene();
    auto* outer = AddNamed<CSpriteObj>(first, "outer");
    auto* inner = AddNamed<CSpriteObj>(*AddNamed(*outer, "group"), "inner");
    const std::pair<const char*, const CZanvoObj*> paths[] = {{"this", inner},
                                                              {"inner", inner},
                                                              {"..", outer},
                                                              {"_parent._parent", &first},
                                                              {"/outer/inner", inner},
                                                              {"_root.OUTER", outer},
                                                              {"_root.missing.inner", nullptr}};
    for (const auto& [path, expected] : paths)
        EXPECT_EQ(inner->FindByTargetPath(path), expected) << path;
    EXPECT_EQ(inner->GetPathName(), "Scene_1/outer/group/inner");

    CSceneObj* second = Movie().AddFirstScene();
    EXPECT_EQ(FindSceneByName(*inner, "<next scene>"), second);
    EXPECT_EQ(FindSceneByName(*inner, "<previous scene>"), nullptr);
    EXPECT_EQ(FindSceneByName(*inner, "scene_2"), second);
    second->SetName("scene_1");
    EXPECT_EQ(second->GetName(), "Copy_of_scene_1");
}

TEST_F(ObjectTreeTest, ACloneIsEqualButAnotherObject)
{
    CSymbolObj* group = AddNamed(Scene(), "group");
    AddNamed(*group, "inner")->GetParameterValues()->SetProperty("speed", 3);
    const auto clone = group->CloneObject();
    EXPECT_TRUE(clone->IsEqual(*group));
    EXPECT_FALSE(clone->GetFirstChild()->GetId() == group->GetFirstChild()->GetId());
    clone->GetFirstChild()->GetParameterValues()->SetProperty("speed", 4);
    EXPECT_FALSE(clone->IsEqual(*group));
}

TEST_F(ObjectTreeTest, ComponentScriptsMirrorParametersAndProperties)
{
    CSymbolObj* component = AddNamed(Scene(), "component");
    CSymbolObj* knob = AddNamed(*component, "knob");
    component->GetComponent().parameters = {{.name = "open", .assocProperty = "knob.expanded;a remark"}};
    component->GetComponent().applyAfterScript = "name = parameters.open ? 'wide' : 'shut';";

    component->GetParameterValues()->SetProperty("open", false);
    Movie().ResetScriptState();
    EXPECT_FALSE(knob->IsExpanded());
    EXPECT_EQ(component->GetName(), "shut");

    knob->SetExpanded(true);
    Movie().BuildScriptScope();
    EXPECT_EQ(component->GetParameterValues()->Get("open"), CZSValue(true));
}

TEST_F(ObjectTreeTest, AScriptObjectOutlivesItsObjectSafely)
{
    const ScriptObjectHandle handle = AddNamed(Scene(), "doomed")->GetScriptObject();
    EXPECT_EQ(handle->Get("name").ToString(), "doomed");
    Scene().DeleteChildAt(0);
    EXPECT_TRUE(handle->Get("name").IsUndefined());
    EXPECT_FALSE(handle->SetProperty("name", u"late"));
    EXPECT_EQ(CZanvoObj::FromScriptObject(handle.get()), nullptr);
}

} // namespace
} // namespace zanvo
