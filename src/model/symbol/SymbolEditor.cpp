/*
 * Stores the symbol editor in an archive and answers for its name, background and matrix, taking
 * the matrix through its first child when that is a sprite, else from CSpriteObj.
 */
#include "model/symbol/SymbolEditor.h"

#include "model/storage/ObjectStorage.h"
#include "platform/Options.h"
#include "platform/StringTable.h"

namespace zanvo {

constexpr int kSymbolEditorVersion = 1;
ZANVO_SERIAL_CLASS(CSymbolEditor, kSymbolEditorVersion);

namespace {
ZANVO_TEXT(IDS_SYMBOL_EDITOR_NAME, 7290, "Symbol Editor");
}

void CSymbolEditor::Serialize(CArchive& ar)
{
    // The base class data precedes this class's version in the archive, so the two calls must keep
    // their order.
    CSpriteObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    ar.Version(kSymbolEditorVersion);
}

QString CSymbolEditor::GetDisplayName() const
{
    return IDS_SYMBOL_EDITOR_NAME;
}

CColor CSymbolEditor::GetBackgroundColor(bool) const
{
    return CColor(kOptionBackgroundColor.Get(), 255);
}

CMatrix3& CSymbolEditor::GetOwnMatrix()
{
    const CZanvoObj* edited = GetFirstChild();
    return edited && edited->IsSpriteObj() ? edited->FindSpriteAncestor()->GetOwnMatrix() : CSpriteObj::GetOwnMatrix();
}

} // namespace zanvo
