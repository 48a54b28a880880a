/*
 * Runs one sequence of box and password changes over a table of restrictions and checks after the
 * steps whether each restriction holds. A row pairs an attribute with a predicate that tries or
 * queries what the attribute forbids, so the test body knows nothing of the single restrictions.
 * The rows take turns on the same clip, and the known passwords live outside the fixture, so both
 * must be put back between uses.
 */
#include "model/editing/LinkCommands.h"
#include "model/editing/ObjectAttributeEdit.h"
#include "model/output/ExportFixture.h"
#include "model/protection/KnownPasswords.h"
#include "model/symbol/SpriteObj.h"
#include "statements/events/EventObj.h"

namespace zanvo {
namespace {

// A clip with a square inside, alone on the stage and selected.
class Restrictions : public ExportFixture {
public:
    using DocumentFixture::Movie;
    using ExportFixture::Export;

protected:
    Restrictions()
    {
        LoadKnownPasswords();
        ClearKnownPasswords(false);
        clip = AddNamed<CSpriteObj>(Scene(), "clip");
        square = AddSquare(*clip, {50, 50});
        clip->SetExpanded(true);
        const CDocUpdateBatch batch(&document);
        // SetBox applies its values to the selection, so the clip has to be selected before a test
        // body runs.
        SelectObjectList(std::vector<CZanvoObj*>{clip});
    }
    // The known passwords outlive the fixture; one left here would unlock restrictions in a later
    // test.
    ~Restrictions() override { ClearKnownPasswords(false); }

    // Clears or sets the box as the attributes dialog would.
    void SetBox(ObjAttribute attribute, bool on)
    {
        // Starting from the clip's present values keeps the other flags as they are, so one call
        // changes one box.
        ObjectAttributeValues values = ObjectAttributeValues::Of(*clip);
        values.flags[size_t(attribute)] = on;
        ApplyObjectAttributesToSelection(*clip, values, false);
    }

    CSpriteObj* clip;
    CGraphicObj* square;
};

struct Row {
    ObjAttribute attribute;
    const char* name;
    // Whether what the restriction forbids is refused where the program asks.
    bool (*inForce)(Restrictions& fixture, CSpriteObj& clip, CGraphicObj& square);
};

const Row kRows[] = {
    {ObjAttribute::ConcealScript, "conceal script",
     [](Restrictions&, CSpriteObj& clip, CGraphicObj&) { return clip.IsScriptConcealed() && clip.IsScriptReadOnly(); }},
    {ObjAttribute::ConcealChildren, "conceal children",
     [](Restrictions&, CSpriteObj& clip, CGraphicObj&) { return !clip.AllowsExpand(); }},
    {ObjAttribute::ReadOnlyScript, "script read-only",
     [](Restrictions&, CSpriteObj& clip, CGraphicObj&) {
         // This asks by trying: while the script is not restricted the call goes through, and
         // kNoPosition marks a refusal.
         std::vector<std::unique_ptr<CEventObj>> events;
         events.push_back(std::make_unique<CEventObj>());
         return clip.AddEvents(std::move(events)) == kNoPosition;
     }},
    {ObjAttribute::ReadOnlyChildren, "children read-only",
     [](Restrictions&, CSpriteObj& clip, CGraphicObj& square) {
         return clip.AreChildrenReadOnly() && square.ArePropertiesLockedHere();
     }},
    {ObjAttribute::ReadOnlyProperties, "properties read-only",
     [](Restrictions& fixture, CSpriteObj&, CGraphicObj&) { return !CanAddCurrentToLibrary(fixture.Movie()); }},
    {ObjAttribute::ReadOnlyParameters, "parameters read-only",
     [](Restrictions&, CSpriteObj& clip, CGraphicObj&) { return clip.AreParametersReadOnly(); }},
    {ObjAttribute::Excluded, "excluded from export",
     [](Restrictions& fixture, CSpriteObj&, CGraphicObj&) {
         // The clip is the scene's only object, so no sprite definition remains once it is left
         // out.
         return CountTags(fixture.Export(), TagCode::DefineSprite) == 0;
     }},
};

TEST_F(Restrictions, EachHoldsWhileItsPasswordIsUnknownAndTheRightOneLetsItsBoxBeCleared)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        const auto inForce = [&] { return row.inForce(*this, *clip, *square); };
        // Stops the whole test if an earlier row left its restriction on the shared clip.
        ASSERT_FALSE(inForce());
        SetBox(row.attribute, true);
        EXPECT_TRUE(inForce());
        SetBox(row.attribute, false);
        EXPECT_FALSE(inForce());

        // Someone else's password holds the restriction even with its box off, and keeps the box as it is.
        clip->SetPassword(row.attribute, "theirs");
        EXPECT_TRUE(inForce());
        EXPECT_FALSE(CanChangeAttribute(*clip, row.attribute));
        AddKnownPassword("theirs", {}, false);
        EXPECT_FALSE(inForce());
        SetBox(row.attribute, true);
        ClearKnownPasswords(false);
        // With the password unknown again this change is dropped, so the flag set just before
        // stays true.
        SetBox(row.attribute, false);
        EXPECT_TRUE(clip->GetAttributeFlag(row.attribute));

        // The right password lets the box be cleared, and the restriction goes with it.
        AddKnownPassword("theirs", {}, false);
        ASSERT_TRUE(CanChangeAttribute(*clip, row.attribute));
        SetBox(row.attribute, false);
        EXPECT_FALSE(clip->GetAttributeFlag(row.attribute));
        EXPECT_FALSE(inForce());
        ClearKnownPasswords(false);
        EXPECT_TRUE(inForce());
        // An empty password lifts the restriction, leaving the clip free for the next row.
        clip->SetPassword(row.attribute, {});
        EXPECT_FALSE(inForce());
    }
}

} // namespace
} // namespace zanvo
