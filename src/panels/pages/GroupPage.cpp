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
        m_form.Add(IDS_TRACK_AS_MENU_OPTION, &GroupValues::trackAsMenu).Tip(IDS_TIP_TRACK_AS_MENU).EnabledIf([this] {
            return GetSymbol() && GetSymbol()->HasOwnMouseEvents();
        });
        EditSymbols<CSymbolObj>(
            m_form, [](CSymbolObj& group) { return GroupValues{group.GetTrackAsMenu()}; },
            [](CSymbolObj& group, const GroupValues& values, const GroupValues&) {
                group.SetTrackAsMenu(values.trackAsMenu);
            });
    }

    bool IsEditable() const override { return CSymbolPage::IsEditable() && !GetSymbol()->IsButtonState(); }

private:
    bool AcceptsObject(const CSymbolObj& object) const override { return typeid(object) == typeid(CSymbolObj); }

    Form<GroupValues> m_form{this};
};

const bool kRegistered = RegisterObjectPage<CGroupPage, CSymbolObj>();

} // namespace

} // namespace zanvo
