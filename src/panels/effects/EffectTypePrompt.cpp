#include "effects/EffectKinds.h"
#include "effects/EffectPresets.h"
#include "effects/letters/Effect3dWave.h"
#include "framework/dialogs/Dialog.h"
#include "framework/form/Form.h"

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_EFFECT_TYPE_TITLE, 0, "Effect Type");
ZANVO_TEXT(IDS_EFFECT_TYPE_NOTE, 0,
           "The selected file looks like an effect file of version 2.0, whose type cannot be determined.\n\nPlease "
           "select the type of effect from the list.");
ZANVO_TEXT(IDS_EFFECT_TYPE_LIST, 0, "Type:");
ZANVO_TEXT(IDS_EFFECT_TYPE_LIST_TIP, 0, "Select the type of effect");

// None until the user picks one, so that OK without a choice names no type.
struct TypeChoice {
    int type = -1;

    bool operator==(const TypeChoice&) const = default;
};

// Files of that version knew every type but the 3-D wave.
QStringList OfferedTypes()
{
    QStringList names = GetEffectTypeNames();
    names.removeAll(CEffect3dWave().GetTypeName());
    return names;
}

// The type of a preset file that does not name its own; empty when the user cancels.
QString AskForEffectType()
{
    const QStringList names = OfferedTypes();
    TypeChoice choice;
    CXDialog dialog(IDS_EFFECT_TYPE_TITLE);
    Form<TypeChoice> form(&dialog);
    form.AddNote(IDS_EFFECT_TYPE_NOTE);
    form.AddChoice(IDS_EFFECT_TYPE_LIST, &TypeChoice::type, ByPosition(names))
        .Name("type")
        .Tip(IDS_EFFECT_TYPE_LIST_TIP);
    form.Edit(choice);
    dialog.SetResizable();
    return dialog.DoModal() ? names.value(choice.type) : QString();
}

[[maybe_unused]] const bool kInstalled = (SetEffectTypePrompt(AskForEffectType), true);

} // namespace
} // namespace zanvo
