#include "model/symbol/ButtonObj.h"

#include "model/storage/ObjectStorage.h"
#include "platform/StringTable.h"

#include <algorithm>

namespace zanvo {

constexpr int kButtonVersion = 9;
ZANVO_SERIAL_CLASS(CButtonObj, kButtonVersion);

namespace {

ZANVO_TEXT(IDS_UP_STATE_NAME, 0, "Up State");
ZANVO_TEXT(IDS_OVER_STATE_NAME, 0, "Over State");
ZANVO_TEXT(IDS_DOWN_STATE_NAME, 0, "Down State");
ZANVO_TEXT(IDS_HIT_STATE_NAME, 0, "Hit State");

constexpr int kButtonIcon = 530;

QString NameOfState(ButtonState state)
{
    switch (state) {
    case ButtonState::Over: return IDS_OVER_STATE_NAME;
    case ButtonState::Down: return IDS_DOWN_STATE_NAME;
    case ButtonState::Hit: return IDS_HIT_STATE_NAME;
    default: return IDS_UP_STATE_NAME;
    }
}

} // namespace

bool CButtonObj::IsEqual(const CZanvoObj& other) const
{
    const auto* button = dynamic_cast<const CButtonObj*>(&other);
    return button && m_button == button->m_button && CSymbolObj::IsEqual(other);
}

void CButtonObj::Serialize(CArchive& ar)
{
    // An older archive has no value for showAllStates here, so the options return to their
    // defaults before reading; otherwise the object's previous value would survive.
    if (ar.IsLoading())
        m_button = {};
    CSymbolObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    const int version = ar.Version(kButtonVersion);
    ar.Dword(m_button.autoOver);
    ar.Dword(m_button.autoDown);
    ar.Dword(m_button.autoHit);
    ar.Dword(m_button.useBoundingBox);
    // Earlier it was one of the codes of the editor flags.
    if (version == kButtonVersion)
        ar.Dword(m_button.showAllStates);
}

QString CButtonObj::GetTypeName() const
{
    return IDS_BUTTON_TYPE_NAME;
}

int CButtonObj::GetTreeIconId() const
{
    return kButtonIcon;
}

// Answers a pointer to the member, so that reading and writing a flag share one mapping. Up has no
// flag and gives null, which keeps it from becoming automatic.
bool CButtonObj::ButtonOptions::*CButtonObj::AutoFlagOf(ButtonState state)
{
    switch (state) {
    case ButtonState::Over: return &ButtonOptions::autoOver;
    case ButtonState::Down: return &ButtonOptions::autoDown;
    case ButtonState::Hit: return &ButtonOptions::autoHit;
    default: return nullptr;
    }
}

bool CButtonObj::IsAutoState(ButtonState state) const
{
    const auto flag = AutoFlagOf(state);
    return flag && m_button.*flag;
}

CSymbolObj* CButtonObj::GetState(ButtonState state) const
{
    for (CSymbolObj* child : Symbols()) {
        if (child->IsButtonStateOf(state))
            return child;
    }
    return nullptr;
}

CSymbolObj* CButtonObj::GetEffectiveState(ButtonState state) const
{
    if (CSymbolObj* own = GetState(state); own || state == ButtonState::Up)
        return own;
    // Down tries over and then up; over and hit go straight to up. The recursion ends at up, which
    // may itself be null.
    return GetEffectiveState(state == ButtonState::Down ? ButtonState::Over : ButtonState::Up);
}

void CButtonObj::AddState(ButtonState state)
{
    const CSymbolObj* model = GetEffectiveState(state);
    auto child = model ? StaticCast<CSymbolObj>(model->CloneObject()) : std::make_unique<CSymbolObj>(this);
    child->DeselectAll();
    child->SetButtonState(state);
    child->SetName(NameOfState(state));
    // Counting the states that sort before the new one gives its position: with up and hit
    // present, down goes to 1, between them.
    const auto before = [state](const CSymbolObj* other) { return other->GetButtonState() < state; };
    InsertChildBefore(static_cast<int>(std::ranges::count_if(Symbols(), before)), std::move(child));
}

void CButtonObj::CreateStates()
{
    // Up comes first: in a button without children it is made as a new group, and the others can
    // then be copied from it.
    for (const ButtonState state : {ButtonState::Up, ButtonState::Over, ButtonState::Down, ButtonState::Hit}) {
        if (!IsAutoState(state) && !GetState(state))
            AddState(state);
    }
}

void CButtonObj::SetAutoState(ButtonState state, bool automatic)
{
    const auto flag = AutoFlagOf(state);
    if (!flag || m_button.*flag == automatic)
        return;
    m_button.*flag = automatic;
    if (automatic)
        DeleteChildAt(GetChildPosition(GetState(state)));
    else
        CreateStates();
}

bool CButtonObj::IsStateShown(const CSymbolObj& state) const
{
    if (m_button.showAllStates)
        return true;
    return HasSelection() ? IsChildSelected(&state) : state.IsButtonStateOf(ButtonState::Up);
}

void CButtonObj::OnSelectionChanged()
{
    CSymbolObj::OnSelectionChanged();
    InvalidateUnlessSuppressed();
}

} // namespace zanvo
