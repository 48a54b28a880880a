/*
 * Checks how one set of attribute values is applied to the selected objects when a password guards
 * some attributes. The fixture selects two objects, the second with its script locked by a
 * password that is not among the known ones. The tests apply values through
 * ApplyObjectAttributesToSelection, first without that password and then with it, and look at
 * flags, passwords and the return value.
 */
#include "model/editing/ObjectAttributeEdit.h"
#include "model/DocumentFixture.h"
#include "model/protection/KnownPasswords.h"

namespace zanvo {
namespace {

class ObjectAttributeEdit : public DocumentFixture {
protected:
    ObjectAttributeEdit()
    {
        // Loading and then clearing leaves the list of known passwords empty, so the lock on the
        // second object holds at the start of each test.
        LoadKnownPasswords();
        ClearKnownPasswords(false);
        first = AddNamed(Scene(), "first");
        second = AddNamed(Scene(), "second");
        // Someone else's password locks the second object's script.
        second->SetPassword(ObjAttribute::ReadOnlyScript, "theirs");
        second->SetAttribute(ObjAttribute::ReadOnlyScript, true);
        const CDocUpdateBatch batch(&document);
        SelectObjectList(std::vector<CZanvoObj*>{first, second});
    }
    // The list outlives the fixture, so a password added by a test must not reach the next one.
    ~ObjectAttributeEdit() override { ClearKnownPasswords(false); }

    CSymbolObj* first;
    CSymbolObj* second;
};

TEST_F(ObjectAttributeEdit, ASelectionTakesTheValuesExceptWhatIsLockedOnEachObject)
{
    // Starting from the first object's own values means that only the fields set below differ from
    // it.
    ObjectAttributeValues values = ObjectAttributeValues::Of(*first);
    values.flags[size_t(ObjAttribute::Lock)] = true;
    values.flags[size_t(ObjAttribute::ReadOnlyScript)] = false;
    values.flags[size_t(ObjAttribute::Excluded)] = true;
    values.newPasswords[size_t(ObjAttribute::Excluded)] = "mine";
    values.newPasswords[size_t(ObjAttribute::ReadOnlyScript)] = "mine";
    ASSERT_TRUE(ApplyObjectAttributesToSelection(*first, values, false));
    // The step is named after the object passed in, although both objects change.
    EXPECT_EQ(document.GetUndoList().GetUndoDescription(), "Edit attributes for first");

    for (CSymbolObj* object : {first, second}) {
        EXPECT_TRUE(object->GetLockOwn());
        EXPECT_TRUE(object->GetAttributeFlag(ObjAttribute::Excluded));
        EXPECT_EQ(object->GetPassword(ObjAttribute::Excluded), CPassword("mine"));
    }
    EXPECT_EQ(first->GetPassword(ObjAttribute::ReadOnlyScript), CPassword("mine"));
    // The lock works per attribute: the second object took Lock and Excluded from the same call
    // but keeps its script flag and password.
    EXPECT_EQ(second->GetPassword(ObjAttribute::ReadOnlyScript), CPassword("theirs"));
    EXPECT_TRUE(second->GetAttributeFlag(ObjAttribute::ReadOnlyScript));
    EXPECT_TRUE(second->IsScriptReadOnly());
    // Applying the first object's present values again changes nothing and returns false, even
    // though the second still differs in the locked attribute.
    EXPECT_FALSE(ApplyObjectAttributesToSelection(*first, ObjectAttributeValues::Of(*first), false));
}

TEST_F(ObjectAttributeEdit, TheRightPasswordLetsARestrictionBeCleared)
{
    const CDocUpdateBatch batch(&document);
    SelectObjectList(std::vector<CZanvoObj*>{second});
    ObjectAttributeValues values = ObjectAttributeValues::Of(*second);
    values.flags[size_t(ObjAttribute::ReadOnlyScript)] = false;
    EXPECT_FALSE(CanChangeAttribute(*second, ObjAttribute::ReadOnlyScript));
    // Without the password the call leaves the restriction in place; the same values succeed once
    // the password is known.
    ApplyObjectAttributesToSelection(*second, values, true);
    EXPECT_TRUE(second->GetAttributeFlag(ObjAttribute::ReadOnlyScript));

    // Knowing the password is enough to lift the lock; the object itself has not changed.
    AddKnownPassword("theirs", "from a friend", false);
    EXPECT_TRUE(CanChangeAttribute(*second, ObjAttribute::ReadOnlyScript));
    values.newPasswords[size_t(ObjAttribute::ReadOnlyScript)] = "";
    values.name = "renamed";
    ASSERT_TRUE(ApplyObjectAttributesToSelection(*second, values, true));
    EXPECT_FALSE(second->GetAttributeFlag(ObjAttribute::ReadOnlyScript));
    EXPECT_TRUE(second->GetPassword(ObjAttribute::ReadOnlyScript).IsEmpty());
    EXPECT_EQ(second->GetName(), "renamed");
    EXPECT_FALSE(second->IsScriptReadOnly());
}

} // namespace
} // namespace zanvo
