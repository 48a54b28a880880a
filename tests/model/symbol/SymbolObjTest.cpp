/*
 * Pins down how placed objects in a document behave: equality of copies, restrictions kept by
 * passwords, flags that closed parents hand down, and what instances take from their library
 * symbol. The cases work on a movie, a scene and a library supplied by the fixture, and build
 * small trees of groups, clips, buttons and boxes in them. Many follow one object through a chain
 * of changes, so a later check depends on what earlier lines left set. The known passwords are
 * reached through free functions instead of the movie, so cases that use them clear the list
 * before they start.
 */
#include "model/protection/KnownPasswords.h"
#include "model/symbol/ButtonObj.h"
#include "model/symbol/StageFixture.h"
#include "swf/Swf.h"
#include "text/TextObj.h"

namespace zanvo {
namespace {

using SymbolObjTest = DocumentFixture;

// The effect list takes part in the child walk like an ordinary child. In a group without other
// children it is both first and last; a box added afterwards follows it and becomes the last.
TEST_F(SymbolObjTest, TheOutlineWalkBeginsWithTheEffectList)
{
    CSymbolObj* group = AddNamed(Scene(), "group");
    CZanvoObj* effects = &group->GetEffectList();
    EXPECT_EQ(group->GetLastChildObj(), effects);
    CGraphicObj* box = AddBox(*group, {0, 0, 100, 100});
    EXPECT_EQ(group->GetFirstChildObj(), effects);
    EXPECT_EQ(group->GetNextSibling(effects), box);
    EXPECT_EQ(group->GetPrevSibling(box), effects);
    EXPECT_EQ(group->GetLastChildObj(), box);
    EXPECT_TRUE(group->IsGroupObj());
    EXPECT_FALSE(box->IsGroupObj() || Scene().IsGroupObj());
}

TEST_F(SymbolObjTest, EffectsAndScriptsKeepAContainerFromBeingEmpty)
{
    CSymbolObj* group = AddNamed(Scene(), "group");
    // A script of blanks alone counts as no script, so the group is still empty here and it is the
    // effect added below that changes the answer.
    group->SetScriptText(" \t\n");
    EXPECT_TRUE(group->IsEmptyContainer());
    AddEffectAt(*group, 0, 1);
    EXPECT_FALSE(group->IsEmptyContainer());
}

TEST_F(SymbolObjTest, CopiesAreEqualUntilASettingDiffers)
{
    // Each entry changes one setting of a default object. The loop then asks two things: that
    // IsEqual notices the change, and that the copy constructor carries it over. A setting added
    // to the class but forgotten in either place shows up here once it has an entry.
    const std::function<void(CSymbolObj&)> changes[] = {
        [](auto& o) {
            o.SetPosition({1, 0});
        },
        [](auto& o) {
            o.SetColorTransform({128, 256, 256, 256, 0, 0, 0, 0});
        },
        [](auto& o) { o.SetLock(true); },
        [](auto& o) { o.SetExcluded(true); },
        [](auto& o) { o.SetPassword(ObjAttribute::ReadOnlyChildren, "secret"); },
        [](auto& o) { o.SetMask(true); },
        [](auto& o) { o.SetTrackAsMenu(true); },
        [](auto& o) { o.SetTargetable(true); },
        [](auto& o) { o.SetPreloadMode(kPreloadBeforeMovie); },
        [](auto& o) {
            o.SetCustomRefPointRaw({5, 5});
        },
        [](auto& o) { o.SetRefPointType(kRefCenter, false); },
    };
    for (const auto& change : changes) {
        // A fresh object for each entry keeps one change from covering for another. The number
        // printed on failure is the entry's index in the array.
        CSymbolObj changed;
        change(changed);
        EXPECT_FALSE(changed.IsEqual(CSymbolObj())) << &change - changes;
        EXPECT_TRUE(changed.IsEqual(CSymbolObj(changed, nullptr))) << &change - changes;
    }
    CSymbolObj a, b;
    a.SetRefPointType(kRefCenter, false);
    b.SetRefPointType(kRefCenter, false);
    // The raw custom point matters only while the reference type makes use of it. On a default
    // object it made a difference above; with both objects on kRefCenter, the extra (5, 5) in b
    // goes unnoticed.
    b.SetCustomRefPointRaw({5, 5});
    EXPECT_TRUE(a.IsEqual(b));
}

TEST_F(SymbolObjTest, AskingWhetherARestrictionIsUnlockedLeavesCopiesEqual)
{
    ClearKnownPasswords(false);
    AddKnownPassword("secret", {}, true);
    CSymbolObj* group = AddNamed(Scene(), "group");
    group->SetPassword(ObjAttribute::ConcealScript, "secret");
    // The copy is taken before the group is asked whether it is unlocked. If the answer were
    // remembered in the object and took part in IsEqual, the two would differ afterwards. Equality
    // is checked from both sides because each object runs its own comparison.
    std::unique_ptr<CSymbolObj> copy = group->Duplicate();
    EXPECT_TRUE(group->IsUnlocked(ObjAttribute::ConcealScript));
    EXPECT_TRUE(group->IsEqual(*copy) && copy->IsEqual(*group));
    // The library keeps one item of a name as long as what is added under it is equal.
    copy->SetName("ball");
    CSymbolObj* item = Movie().AddSymbolToLibrary(std::move(copy));
    EXPECT_EQ(item->IsUnlocked(ObjAttribute::ConcealScript), true);
    // The item was asked on the line before and its duplicate comes after that. Getting the same
    // pointer back means the library found the two equal and added no second "ball".
    EXPECT_EQ(Movie().AddSymbolToLibrary(item->Duplicate()), item);
    ClearKnownPasswords(false);
}

TEST_F(SymbolObjTest, OnlyBlanksTabsAndLineBreaksLeaveAScriptEmpty)
{
    CSymbolObj* group = AddNamed(Scene(), "group");
    group->SetScriptText(" \t\r\n");
    EXPECT_TRUE(group->IsEmptyContainer());
    // Qt's QChar::isSpace counts the no-break space as a space, so an emptiness check built on it
    // would fail here. Only blank, tab, carriage return and line feed may be skipped.
    group->SetScriptText(u"\u00a0"_qs);
    EXPECT_FALSE(group->IsEmptyContainer());
    // The script makes the container non-empty without counting as a child.
    EXPECT_FALSE(group->HasSingleChild());
}

TEST_F(SymbolObjTest, AnInstanceIsDefinedAndOpenedThroughItsSymbol)
{
    CSymbolObj* symbol = AddNamed<CSpriteObj>(Library(), "ball");
    AddBox(*symbol, {0, 0, 10, 10});
    CSpriteObj* instance = AddInstance(Scene(), "ball");
    CSymbolObj* group = AddNamed(Scene(), "group");
    EXPECT_EQ(&group->GetDefinitionSource(), group);
    EXPECT_EQ(&instance->GetDefinitionSource(), symbol);
    // A source set by hand is returned as it is. The answer is the instance itself and not the
    // library symbol that the instance is defined by.
    group->SetDefinitionSource(instance);
    EXPECT_EQ(&group->GetDefinitionSource(), instance);

    // For a group its own expansion decides both answers, and they are opposites: collapsed, its
    // timeline can be opened; expanded, it is already open for editing.
    group->Collapse();
    EXPECT_TRUE(group->CanOpenTimeline());
    EXPECT_FALSE(group->IsOpenForEdit());
    group->Expand();
    EXPECT_FALSE(group->CanOpenTimeline());
    EXPECT_TRUE(group->IsOpenForEdit());

    // The instance is never collapsed or expanded here. Its answers follow the symbol in the
    // library, so changing the symbol is enough to change them.
    symbol->Collapse();
    EXPECT_TRUE(instance->CanOpenTimeline());
    EXPECT_FALSE(instance->IsOpenForEdit());
    symbol->Expand();
    // With the symbol expanded and its timeline shown, both answers are true at once, unlike for
    // the group above. Hiding the timeline while the symbol stays expanded turns CanOpenTimeline
    // off.
    symbol->SetTimelineShown(true);
    EXPECT_TRUE(instance->IsOpenForEdit());
    EXPECT_TRUE(instance->CanOpenTimeline());
    symbol->SetTimelineShown(false);
    EXPECT_FALSE(instance->CanOpenTimeline());
}

TEST_F(SymbolObjTest, KindsAnswerTheQuestionsOfThePlacedObjectBase)
{
    CSymbolObj* group = AddNamed(Scene(), "group");
    CGraphicObj* box = AddBox(Scene(), {0, 0, 10, 10});
    CSpriteObj* clip = AddNamed<CSpriteObj>(Scene(), "clip");
    auto* text = Scene().AppendChild(std::make_unique<CTextObj>(&Scene()));
    EXPECT_TRUE(group->ReportsArchiveProgress() && clip->ReportsArchiveProgress());
    const CSymbolObj* shape = box;
    EXPECT_FALSE(shape->ReportsArchiveProgress() || text->ReportsArchiveProgress());
    EXPECT_TRUE(group->HasNoScriptScope());
    EXPECT_FALSE(box->HasNoScriptScope() || clip->HasNoScriptScope());
    // Physics alone is enough to give a group a script scope; no script has been set on it yet.
    group->SetUsesPhysics(true);
    EXPECT_FALSE(group->HasNoScriptScope());
    EXPECT_FALSE(group->HasOwnActions() || clip->HasOwnActions());
    EXPECT_FALSE(group->IsTriangle() || box->IsTriangle());
    EXPECT_FALSE(group->IsMatrixRaw());
    box->SetMatrixRaw(true);
    EXPECT_TRUE(box->IsMatrixRaw());

    EXPECT_FALSE(group->HasEventToCompile());
    group->SetScriptText(u"on (release) {\n    stop();\n}\n"_qs);
    EXPECT_TRUE(group->HasEventToCompile());

    auto* button = AddNamed<CButtonObj>(Scene(), "button");
    button->CreateStates();
    // A box inside a button state gets neither default event, while the one placed directly in the
    // scene gets both. The place in the tree decides, as both are made by the same helper.
    CGraphicObj* face = AddBox(*button->GetState(ButtonState::Up), {0, 0, 10, 10});
    EXPECT_TRUE(box->CreatesSelfEventByDefault() && box->CreatesButtonEventByDefault());
    EXPECT_FALSE(face->CreatesSelfEventByDefault() || face->CreatesButtonEventByDefault());
}

TEST_F(SymbolObjTest, OnlyAnObjectWithFramesOfItsOwnReportsThatItIsNoLongerTargetable)
{
    auto* sound = Scene().AppendChild(std::make_unique<TestSound>(&Scene()));
    CSpriteObj* clip = AddNamed<CSpriteObj>(Scene(), "clip");
    for (CSymbolObj* object : {static_cast<CSymbolObj*>(sound), static_cast<CSymbolObj*>(clip)}) {
        // A movie clip counts its own changes.
        const auto changes = [&] { return Movie().GetChangeCount() + object->GetChangeCount(); };
        // Being targetable is switched on before the count is taken, so that switching it off is a
        // real change and the only one measured. The sum of both counters catches the report
        // wherever it is counted.
        object->SetTargetable(true);
        const int before = changes();
        object->SetTargetable(false);
        EXPECT_EQ(changes() != before, object->HasFrames()) << object->GetTypeName().toStdString();
    }
}

// Counts how often an export was about to write it.
class ExportWatcher : public CSymbolObj {
public:
    using CSymbolObj::CSymbolObj;
    void OnBeforeExport() override { ++calls; }
    int calls = 0;
};

TEST_F(SymbolObjTest, EveryObjectAnExportWritesHearsOfItFirst)
{
    CSymbolObj* group = AddNamed(Scene(), "group");
    // One watcher sits a level down, to show that the walk reaches nested objects; the other sits
    // directly in the scene but is excluded.
    auto* inner = group->AppendChild(std::make_unique<ExportWatcher>(group));
    auto* excluded = Scene().AppendChild(std::make_unique<ExportWatcher>(&Scene()));
    excluded->SetExcluded(true);

    // Neither an export constructed with false as its last argument nor a null one may call the
    // watcher. The count is still 0 after both, so the single call expected below belongs to the
    // default CSwf.
    CSwf preview(Movie(), MovieScope{}, false);
    Scene().PrepareExport(&preview);
    Scene().PrepareExport(nullptr);
    EXPECT_EQ(inner->calls, 0);

    CSwf swf;
    Scene().PrepareExport(&swf);
    EXPECT_EQ(inner->calls, 1);
    EXPECT_EQ(excluded->calls, 0);
}

TEST_F(SymbolObjTest, ANonTrivialTransformIsMoreThanAMove)
{
    // A pure translation stays trivial, while scaling, rotation or a colour change is enough by
    // itself. In the last row one multiplier is 128 where 256 leaves the colour as it is, with an
    // identity matrix.
    const struct {
        CMatrix3 matrix;
        CColorTransform color;
        bool nonTrivial;
    } cases[] = {
        {{}, {}, false},
        {CMatrix3::Translation({40, -20}), {}, false},
        {CMatrix3::Scaling(2, 1), {}, true},
        {CMatrix3::Rotation(30), {}, true},
        {{}, {128, 256, 256, 256, 0, 0, 0, 0}, true},
    };
    CSymbolObj* group = AddNamed(Scene(), "group");
    CSymbolObj* child = AddNamed(*group, "child");
    for (const auto& entry : cases) {
        // Matrix and colour are both overwritten in each round, so nothing from the row before can
        // influence the result of the reused child.
        child->SetMatrix(entry.matrix);
        child->SetColorTransform(entry.color);
        EXPECT_EQ(child->HasNonTrivialTransform(), entry.nonTrivial) << &entry - cases;
        group->SelectChildObject(child);
        EXPECT_EQ(group->SelectionHasNonTrivialTransform(), entry.nonTrivial) << &entry - cases;
    }
    // The child still carries the colour change of the last row, which counts as a transform but
    // not as an effect.
    EXPECT_FALSE(group->SelectionHasEffectsOrEvents());
    AddEffectAt(*child, 0, 2);
    EXPECT_TRUE(group->SelectionHasEffectsOrEvents());
}

TEST_F(SymbolObjTest, AClosedParentHandsItsFlagsDown)
{
    CSymbolObj* group = AddNamed(Scene(), "group");
    CGraphicObj* box = AddBox(*group, {0, 0, 100, 100});
    group->SetHideInEditor(true);
    group->SetOutlineOnly(true);
    group->SetOutlineColor(0x123456);
    EXPECT_FALSE(box->IsHiddenInEditor() || box->IsLocked() || box->IsOutlineOnly());
    // While the group is open its flags stay its own. Closing it passes them on, and the box also
    // reports being locked although SetLock was not called on either object.
    group->Collapse();
    EXPECT_TRUE(box->IsHiddenInEditor() && box->IsLocked() && box->IsOutlineOnly());
    EXPECT_EQ(box->GetOutlineColor(), 0x123456U);

    // Selecting a child opens its closed parent again.
    group->SelectChildObject(box);
    EXPECT_TRUE(group->IsExpanded());
}

TEST_F(SymbolObjTest, ThePreloadModeIsInheritedFromSceneAndMovie)
{
    CGraphicObj* box = AddBox(Scene(), {0, 0, 1, 1});
    // The settings are edited in a local copy, so they take effect only once SetSwfSettings hands
    // them back.
    SwfExportSettings settings = Movie().GetSwfSettings();
    settings.preloadMode = kPreloadAtFrame;
    Movie().SetSwfSettings(settings);
    EXPECT_EQ(box->GetPreloadMode(), kPreloadAtFrame);
    Scene().SetPreloadMode(kPreloadBeforeScene);
    EXPECT_EQ(box->GetPreloadMode(), kPreloadBeforeScene);
    // The nearest level that has a mode wins: box, then scene, then movie. Disabled is a mode of
    // its own and overrides the scene instead of falling back to it.
    box->SetPreloadMode(kPreloadDisabled);
    EXPECT_EQ(box->GetPreloadMode(), kPreloadDisabled);
}

TEST_F(SymbolObjTest, APasswordEnforcesItsRestrictionUntilItIsKnown)
{
    ClearKnownPasswords(false);
    CSymbolObj* group = AddNamed(Scene(), "group");
    // Concealing the script makes it read-only as well but leaves the children visible.
    group->SetPassword(ObjAttribute::ConcealScript, "a,b");
    EXPECT_TRUE(group->IsScriptConcealed() && group->IsScriptReadOnly());
    EXPECT_FALSE(group->AreChildrenConcealed());

    AddKnownPassword("A_B", {}, true);
    EXPECT_TRUE(group->IsScriptConcealed());
    // The known password "a_b" opens what was set as "a,b", so comma and underscore match each
    // other here. "A_B" did not, so case counts.
    AddKnownPassword("a_b", {}, true);
    EXPECT_FALSE(group->IsScriptConcealed());
    // Forgetting the known password brings the restriction back, since the object still holds its
    // own. Setting an empty password is what removes it for good.
    ClearKnownPasswords(true);
    EXPECT_TRUE(group->IsScriptConcealed());
    EXPECT_TRUE(group->HasPassword(ObjAttribute::ConcealScript));
    group->SetPassword(ObjAttribute::ConcealScript, {});
    EXPECT_FALSE(group->HasPassword(ObjAttribute::ConcealScript));
    EXPECT_FALSE(group->IsScriptConcealed());
}

TEST_F(SymbolObjTest, WithoutAPasswordOrOnceUnlockedTheStoredFlagRules)
{
    ClearKnownPasswords(false);
    CSymbolObj* group = AddNamed(Scene(), "group");
    for (const bool stored : {false, true}) {
        group->SetAttribute(ObjAttribute::Excluded, stored);
        // The second round begins with "secret" still set from the first, so the password has to
        // be removed before the stored flag can be read on its own.
        group->SetPassword(ObjAttribute::Excluded, {});
        EXPECT_FALSE(group->HasPassword(ObjAttribute::Excluded));
        EXPECT_TRUE(group->IsUnlocked(ObjAttribute::Excluded));
        EXPECT_EQ(group->GetExcludedOwn(), stored);

        group->SetPassword(ObjAttribute::Excluded, "secret");
        EXPECT_FALSE(group->IsUnlocked(ObjAttribute::Excluded));
        // An unknown password enforces the restriction even when the stored flag is false.
        // GetAttributeFlag shows that the stored value itself was left alone, which is why it
        // rules again after unlocking.
        EXPECT_TRUE(group->GetExcludedOwn());
        EXPECT_EQ(group->GetAttributeFlag(ObjAttribute::Excluded), stored);

        AddKnownPassword("secret", {}, false);
        EXPECT_TRUE(group->IsUnlocked(ObjAttribute::Excluded));
        EXPECT_EQ(group->GetExcludedOwn(), stored);
        ClearKnownPasswords(false);
    }
}

TEST_F(SymbolObjTest, InstancesShareOutlineModeAndReferencePointWithTheirSymbol)
{
    CSymbolObj* symbol = AddNamed(Library(), "ball");
    AddBox(*symbol, {0, 0, 200, 100});
    CSpriteObj* first = AddInstance(Scene(), "ball");
    CSpriteObj* second = AddInstance(Scene(), "ball");
    EXPECT_EQ(first->GetMasterSymbol(), symbol);
    // Sharing the name is not enough to be linked: a group called "ball" in the scene has no
    // master.
    EXPECT_EQ(AddNamed(Scene(), "ball")->GetMasterSymbol(), nullptr);
    EXPECT_EQ(first->GetDisplayName(), "Instance of ball");

    first->SetOutlineOnly(true);
    EXPECT_TRUE(symbol->GetOutlineOnlyOwn() && second->GetOutlineOnlyOwn());

    second->SetPosition({1000, 0});
    const CDoubleRect before = second->GetBoundsInParent();
    // The position is where the reference point lies. Moving that point to the bottom right
    // therefore has to move the position to that corner of the old bounds, or the object would
    // jump. The change is made on the first instance and checked on the second, which stands
    // elsewhere.
    first->SetRefPointType(kRefBottomRight, true);
    EXPECT_EQ(symbol->GetRefPointType(), kRefBottomRight);
    EXPECT_EQ(second->GetPosition(), before.GetBottomRight());
    EXPECT_EQ(second->GetBoundsInParent(), before);

    // Resetting the symbol, as reading it back does, leaves its instances as they are shown.
    symbol->Init(false);
    EXPECT_FALSE(symbol->GetOutlineOnlyOwn());
    EXPECT_TRUE(first->GetOutlineOnlyOwn() && second->GetOutlineOnlyOwn());
}

TEST_F(SymbolObjTest, ButtonStatesComeAndGoWithTheirAutomaticFlags)
{
    CButtonObj* button = AddNamed<CButtonObj>(Scene(), "button");
    button->CreateStates();
    CSymbolObj* up = button->GetState(ButtonState::Up);
    AddBox(*up, {0, 0, 100, 100}, "face");
    EXPECT_EQ(button->GetEffectiveState(ButtonState::Down), up);

    // A state that stops being automatic becomes a child of the button. The list follows the order
    // of the states and not that of their making: Hit was made first but comes last.
    button->SetAutoHitState(false);
    button->SetAutoOverState(false);
    EXPECT_EQ(NamesOf(button->Symbols()), "Up State Over State Hit State");
    CSymbolObj* over = button->GetState(ButtonState::Over);
    EXPECT_EQ(NamesOf(over->Symbols()), "face");
    // Down is still automatic and takes the nearest state before it that exists: Up at first, Over
    // now. Over already holds a "face", although the box was added to Up alone.
    EXPECT_EQ(button->GetEffectiveState(ButtonState::Down), over);
    EXPECT_FALSE(over->CanHaveEffects() || over->SupportsEvents() || over->GetSymbolAtPosition(0)->CanHaveEffects());

    EXPECT_TRUE(over->GetFirstChild()->IsHiddenInEditor());
    // Only the selected state is shown until all states are asked for, so selecting Over hides Up.
    button->SelectChildObject(over);
    EXPECT_FALSE(over->IsHiddenInEditor());
    EXPECT_TRUE(up->IsHiddenInEditor());
    button->SetShowAllStates(true);
    EXPECT_FALSE(up->IsHiddenInEditor());
    EXPECT_TRUE(button->Duplicate()->IsEqual(*button));

    button->SetAutoOverState(true);
    EXPECT_EQ(NamesOf(button->Symbols()), "Up State Hit State");
}

TEST_F(SymbolObjTest, NewObjectsGoIntoTheInnermostContainerThatTakesThem)
{
    CSymbolObj* group = AddNamed(Scene(), "group");
    group->SelectChildObject(AddBox(*group, {0, 0, 1, 1}));
    EXPECT_EQ(GetTimelineOwner(Movie()), group);
    // With its children read-only the group no longer takes new objects, and the search moves
    // outward to the scene although the selection has not changed.
    group->SetReadOnlyChildren(true);
    EXPECT_EQ(GetTimelineOwner(Movie()), &Scene());
    // A selected button is passed over as a container, so the scene remains the owner.
    Scene().SelectChildObject(AddNamed<CButtonObj>(Scene(), "button"));
    EXPECT_EQ(GetTimelineOwner(Movie()), &Scene());
}

} // namespace
} // namespace zanvo
