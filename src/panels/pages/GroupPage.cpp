/*
 * Offers a properties page for plain groups with one option, whether the group tracks as a menu.
 * The form reads the option from the edited symbols into GroupValues and writes a changed value
 * back to the symbols that are not locked.
 */
#include "panels/pages/SymbolPage.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_GROUP_PAGE_TITLE, 5099, "Group");

struct GroupValues {
    bool trackAsMenu = false;

    bool operator==(const GroupValues&) const = default;
};

// The page of a group, and of a button's state.
class CGroupPage : public CSymbolPage {
public:
    CGroupPage() : CSymbolPage(IDS_GROUP_PAGE_TITLE)
    {
        m_form.Add(IDS_TRACK_AS_MENU_OPTION, &GroupValues::trackAsMenu).Tip(IDS_TIP_TRACK_AS_MENU).EnabledIf([] {
            const CSymbolObj* edited = GetEditedObject();
            return edited && !edited->HasLinkName() && !edited->ArePropertiesLocked() && edited->CanTrackAsMenu();
        });
        EditSymbols<CSymbolObj>(
            m_form, [](CSymbolObj& group) { return GroupValues{group.GetTrackAsMenu()}; },
            [](CSymbolObj& group, const GroupValues& values, const GroupValues&) {
                // Locked groups of the selection are passed over without a word.
                if (!group.ArePropertiesLocked() && group.GetTrackAsMenu() != values.trackAsMenu)
                    group.SetTrackAsMenu(values.trackAsMenu);
            });
    }

    // The base check comes first, so GetSymbol() is dereferenced only once that check has passed.
    bool IsEditable() const override { return CSymbolPage::IsEditable() && !GetSymbol()->IsButtonState(); }

private:
    // The exact type is compared, so an object of a class derived from CSymbolObj is turned down
    // here.
    bool AcceptsObject(const CSymbolObj& object) const override { return typeid(object) == typeid(CSymbolObj); }

    Form<GroupValues> m_form{this};
};

const bool kRegistered = RegisterObjectPage<CGroupPage, CSymbolObj>();

} // namespace

} // namespace zanvo
