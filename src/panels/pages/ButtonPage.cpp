/*
 * Builds the property page of a button from a form bound to the fields of ButtonValues. Read fills
 * such a value from a button and Write stores one back; EditSymbols connects both to the form. The
 * page registers itself for CButtonObj when the program's static objects are initialised.
 */
#include "model/symbol/ButtonObj.h"
#include "panels/pages/SymbolPage.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_BUTTON_PAGE_TITLE, 5044, "Button");
ZANVO_TEXT(IDS_SEPARATE_OVER_STATE, 0, "Has separate over state");
ZANVO_TEXT(IDS_SEPARATE_DOWN_STATE, 0, "Has separate down state");
ZANVO_TEXT(IDS_SEPARATE_HIT_STATE, 0, "Has separate hit state");
ZANVO_TEXT(IDS_BUTTON_USES_BOX, 0, "Use bounding box");
ZANVO_TEXT(IDS_TIP_BUTTON_USES_BOX, 1125, "Use the bounding box as the hit area, otherwise use the shape or letters");
ZANVO_TEXT(IDS_BUTTON_SHOWS_ALL_STATES, 0, "Show all states");

// A new field also needs a place in Read, which fills the fields by position, and a line in Write.
// The comparison covers it by itself.
struct ButtonValues {
    bool separateOver = false;
    bool separateDown = false;
    bool separateHit = false;
    bool useBoundingBox = false;
    bool showAllStates = false;
    bool trackAsMenu = false;

    bool operator==(const ButtonValues&) const = default;
};

// The button stores whether a state is automatic, the page asks whether it is separate, so the
// first three values are inverted: an automatic over state gives an unticked box. Write inverts
// them back.
ButtonValues Read(CButtonObj& button)
{
    return {!button.IsAutoState(ButtonState::Over),
            !button.IsAutoState(ButtonState::Down),
            !button.IsAutoState(ButtonState::Hit),
            button.GetUseBoundingBox(),
            button.GetShowAllStates(),
            button.GetTrackAsMenu()};
}

void Write(CButtonObj& button, const ButtonValues& values, const ButtonValues&)
{
    button.SetAutoOverState(!values.separateOver);
    button.SetAutoDownState(!values.separateDown);
    button.SetAutoHitState(!values.separateHit);
    button.SetUseBoundingBox(values.useBoundingBox);
    button.SetShowAllStates(values.showAllStates);
    button.SetTrackAsMenu(values.trackAsMenu);
}

// The page of a button.
class CButtonPage : public CSymbolPage {
public:
    CButtonPage() : CSymbolPage(IDS_BUTTON_PAGE_TITLE)
    {
        m_form.Add(IDS_SEPARATE_OVER_STATE, &ButtonValues::separateOver);
        m_form.Add(IDS_SEPARATE_DOWN_STATE, &ButtonValues::separateDown);
        m_form.Add(IDS_SEPARATE_HIT_STATE, &ButtonValues::separateHit);
        m_form.Indent();
        // Offered only while there is no separate hit state.
        m_form.Add(IDS_BUTTON_USES_BOX, &ButtonValues::useBoundingBox)
            .Tip(IDS_TIP_BUTTON_USES_BOX)
            .VisibleIf([](const ButtonValues& v) { return !v.separateHit; });
        // This condition depends on the symbol rather than on the values, so it has to allow for
        // there being none.
        m_form.Add(IDS_BUTTON_SHOWS_ALL_STATES, &ButtonValues::showAllStates).VisibleIf([this] {
            return GetSymbol() && !GetSymbol()->IsHiddenInEditor();
        });
        m_form.Add(IDS_TRACK_AS_MENU_OPTION, &ButtonValues::trackAsMenu).Tip(IDS_TIP_TRACK_AS_MENU);
        EditSymbols<CButtonObj>(m_form, Read, Write);
    }

private:
    bool AcceptsObject(const CSymbolObj& object) const override { return object.IsButtonObj(); }

    Form<ButtonValues> m_form{this};
};

const bool kRegistered = RegisterObjectPage<CButtonPage, CButtonObj>();

} // namespace

} // namespace zanvo
