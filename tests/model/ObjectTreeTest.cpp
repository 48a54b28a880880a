#include "model/DocumentFixture.h"

#include "effects/EffectObj.h"
#include "script/objects/ZSObjectBase.h"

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
