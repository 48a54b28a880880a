/*
 * Decides whether an attribute of a symbol holds, where a password can force it to. Attributes
 * from ConcealScript on have a record in m_protections, with a password and a cached verdict on
 * whether that password is known. GetAttributeOwn combines that verdict with the plain flag, and
 * SetPassword replaces the record and refreshes what shows the object.
 */
#include "model/protection/KnownPasswords.h"
#include "model/symbol/SymbolObj.h"

namespace zanvo {

const CSymbolObj::Protection* CSymbolObj::FindProtection(ObjAttribute attribute) const
{
    const int index = static_cast<int>(attribute) - static_cast<int>(ObjAttribute::ConcealScript);
    return index >= 0 ? &m_protections[index] : nullptr;
}

bool CSymbolObj::GetAttributeOwn(ObjAttribute attribute) const
{
    // A password that is not known makes the attribute hold, whatever its flag says.
    if (!HasPassword(attribute) || IsUnlocked(attribute))
        return GetAttributeFlag(attribute);
    return true;
}

bool CSymbolObj::HasPassword(ObjAttribute restriction) const
{
    const Protection* protection = FindProtection(restriction);
    return protection && !protection->password.IsEmpty();
}

bool CSymbolObj::IsUnlocked(ObjAttribute restriction) const
{
    const Protection* protection = FindProtection(restriction);
    if (!protection)
        return true;
    EnsureKnownPasswordsLoaded();
    // The verdict stands until the generation of the known passwords changes. A record with an
    // empty password counts as unlocked.
    if (protection->generation != KnownPasswordsGeneration()) {
        protection->unlocked = !HasPassword(restriction) || IsKnownPassword(protection->password);
        EnsureKnownPasswordsLoaded();
        protection->generation = KnownPasswordsGeneration();
    }
    return protection->unlocked;
}

void CSymbolObj::SetPassword(ObjAttribute restriction, const QString& text)
{
    // The record is assigned as a whole below, so the verdict cached for the old password goes
    // with it.
    auto* protection = const_cast<Protection*>(FindProtection(restriction));
    if (!protection)
        return;
    *protection = {CPassword(text)};
    Invalidate();
    if (restriction != ObjAttribute::Excluded)
        RebuildTreesShowing();
}

const CPassword& CSymbolObj::GetPassword(ObjAttribute restriction) const
{
    // Gives the returned reference something lasting to refer to when the attribute has no record.
    static const CPassword kNone;
    const Protection* protection = FindProtection(restriction);
    return protection ? protection->password : kNone;
}

} // namespace zanvo
