/*
 * Supplies the fixed choices for three type buttons and leaves showing and dropping them to
 * TypeButton. The library button adds a third state that is not among its choices, so it sets its
 * own icon for it.
 */
#include "framework/controls/FillTypeButtons.h"

#include "platform/StringTable.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_FILL_SINGLE_IMAGE, 2861, "Single image");
ZANVO_TEXT(IDS_FILL_TILED_IMAGE, 2862, "Tiled image");
ZANVO_TEXT(IDS_FILL_LINEAR_GRADIENT, 2858, "Linear gradient");
ZANVO_TEXT(IDS_FILL_RADIAL_GRADIENT, 2859, "Radial gradient");
ZANVO_TEXT(IDS_FILL_BREAK_LINK, 3180,
           "Break the link between this object's fill and the library, leaving this object as a copy");
ZANVO_TEXT(IDS_FILL_CREATE_LINK, 3181, "Create a link between this object's fill and the library");

} // namespace

CBitmapTypeButton::CBitmapTypeButton(QWidget* parent)
    : TypeButton(
          {{kSingle, IDS_FILL_SINGLE_IMAGE, "fill-image-single"}, {kTiled, IDS_FILL_TILED_IMAGE, "fill-image-tiled"}},
          parent)
{
}

CGradientTypeButton::CGradientTypeButton(QWidget* parent)
    : TypeButton({{kLinear, IDS_FILL_LINEAR_GRADIENT, "fill-gradient-linear"},
                  {kRadial, IDS_FILL_RADIAL_GRADIENT, "fill-gradient-radial"}},
                 parent)
{
}

LibFillButton::LibFillButton(QWidget* parent)
    : TypeButton({{kCopy, IDS_FILL_BREAK_LINK, "fill-unlinked"}, {kLinked, IDS_FILL_CREATE_LINK, "fill-linked"}},
                 parent)
{
    // The base constructor has already picked the first choice, kCopy, so the starting state is
    // set over it.
    LibFillButton::SetValue(kNoLibraryChoice);
}

void LibFillButton::SetValue(int value)
{
    TypeButton::SetValue(value);
    // Without a library choice no column drops, so the mark goes too.
    SetDropdownArrow(value != kNoLibraryChoice);
    // Must follow the base call, which finds no such choice and blanks the icon.
    if (value == kNoLibraryChoice)
        SetIcon("fill-no-library");
}

} // namespace zanvo
