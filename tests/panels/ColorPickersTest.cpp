/*
 * Drives the colour stores, the popup behind a colour button and the full picker dialog as a user
 * would, with mouse moves, clicks and typed text, and compares the colours that come out. The
 * popup tests go through PickWith, which registers what to do in the popup, clicks the button and
 * reads the button's value afterwards. The dialog tests build the dialog themselves and read its
 * colour after each step. The recent colours are shared by popup and dialog, so what a pick leaves
 * there is checked as well.
 */
#include "geometry/WebSafe.h"
#include "panels/PanelFixture.h"
#include "panels/color/ColorPalette.h"
#include "panels/color/ColorPickerDialog.h"
#include "panels/color/ColorStores.h"
#include "panels/library/LibraryPicker.h"

namespace zanvo {
namespace {

// Takes the first match in the order of findChildren. dynamic_cast works for a T without Q_OBJECT,
// and throwing instead of returning null lets callers use the result unchecked.
template <class T>
T* ChildOfType(const QWidget& root)
{
    for (QWidget* child : root.findChildren<QWidget*>()) {
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    }
    throw std::runtime_error("no such child");
}

TEST(ColorStores, NamedColoursRunRoundTheWheel)
{
    EXPECT_EQ(NamedColours().size(), 140U);
    for (const NamedColour& named : NamedColours())
        EXPECT_TRUE(QColor(named.name).isValid()) << named.name.toStdString();
    EXPECT_EQ(NamedColoursByHue().front().name, "Snow");
    // White is the last of the 140 entries, so its index is 139.
    EXPECT_EQ(FindNamedColourByValue(0xFFFFFF), 139);
    EXPECT_GE(FindNamedColourByName(u"lightgrey"), 0);
    EXPECT_EQ(FindNamedColourByName(u"LightGray"), -1);
    EXPECT_EQ(StandardColours().back().name, "Light Gray");
    // Web-safe components are multiples of 51, and each goes to the nearest: 25 falls to 0, 26
    // rises to 51, 127 gives 102, 128 gives 153 and 230 gives 255.
    EXPECT_EQ(SnapToWebSafe(CColor(25, 26, 255).GetColorRef()), CColor(0, 51, 255).GetColorRef());
    EXPECT_EQ(SnapToWebSafe(CColor(128, 127, 230).GetColorRef()), CColor(153, 102, 255).GetColorRef());
}

TEST(ColorStores, RecentColoursAreDistinctAndAtMostAHundred)
{
    // Alpha counts in the comparison, so (1, 2, 3, 9) stays beside (1, 2, 3). Adding a colour
    // again moves it to the front, and white is in the list from the start.
    for (const CColor& color : {CColor(1, 2, 3), CColor(1, 2, 3, 9), CColor(4, 5, 6), CColor(1, 2, 3)})
        AddRecentColour(color);
    EXPECT_EQ(RecentColours(), (std::vector<CColor>{{1, 2, 3}, {4, 5, 6}, {1, 2, 3, 9}, {255, 255, 255}}));
    // Four entries and 99 new blues make 103; the limit of 100 drops the three oldest and leaves
    // (1, 2, 3) last.
    for (int blue = 0; blue < 99; ++blue)
        AddRecentColour({0, 0, blue});
    EXPECT_EQ(RecentColours().size(), 100U);
    EXPECT_EQ(RecentColours().back(), CColor(1, 2, 3));
}

class ColorPickers : public PanelFixture {
protected:
    // The action has to be registered before the click that opens the popup, and the pick has to
    // be finished when click() returns, because the value is read straight after it.
    CColor PickWith(ColorUse use, std::function<void(QWidget&)> act)
    {
        CColorMenuButton button(use);
        button.SetValue(kOdd);
        ShowActive(button);
        WhenOpened(std::move(act));
        button.click();
        return button.Value();
    }

    // Whole-number hue, saturation and brightness cannot express it, nor a whole per cent its alpha.
    const CColor kOdd{201, 37, 119, 100};
};

TEST_F(ColorPickers, ThePopupPreviewsUntilACellIsClicked)
{
    const CColor picked = PickWith(ColorUse::WithAlpha, [this](QWidget& popup) {
        auto* palette = ChildOfType<CColorPaletteButton>(popup);
        const auto* preview = ChildOfType<XColorButton>(popup);
        const QPoint teal = palette->CellRectOf({0, 153, 153}).center();
        MoveMouse(palette, teal);
        // A hovered cell lends its red, green and blue; the alpha of 100 stays that of the current
        // value.
        EXPECT_EQ(preview->GetColor(), CColor(0, 153, 153, 100));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(palette, &leave);
        EXPECT_EQ(preview->GetColor(), kOdd);

        // With Shift the click picks red but keeps the popup open, so that more can be set.
        QTest::mouseClick(palette, Qt::LeftButton, Qt::ShiftModifier, palette->CellRectOf({255, 0, 0}).center());
        EXPECT_TRUE(popup.isVisible());
        // 150 per cent is held at 100, which is why the pick equals a colour given without alpha.
        TypeInto(ControlOf<QComboBox>(popup, "alpha")->lineEdit(), "150");
        QTest::mouseClick(palette, Qt::LeftButton, {}, teal);
    });
    EXPECT_EQ(picked, CColor(0, 153, 153));
    // The red of the Shift click is not recorded; the final pick is.
    EXPECT_EQ(RecentColours(), (std::vector{picked, CColor(255, 255, 255)}));
    EXPECT_EQ(PickWith(ColorUse::WithAlpha, [](QWidget& popup) { TypeInto(ControlOf(popup, "code"), "123"); }), kOdd);
}

TEST_F(ColorPickers, OnlyMovieColoursBecomeWebSafe)
{
    SetOptionForceWebSafe(true);
    // The code reads as 26, 25, 128 and full alpha. Snapping gives 51, 0, 153, while an interface
    // colour keeps its components.
    const auto typeCode = [](QWidget& popup) { EnterInto(ControlOf(popup, "code"), "1a1980ff"); };
    EXPECT_EQ(PickWith(ColorUse::Opaque, typeCode), CColor(51, 0, 153));
    EXPECT_EQ(PickWith(ColorUse::Interface, typeCode), CColor(26, 25, 128));
}

TEST_F(ColorPickers, TheFullPickerLeavesAnUntouchedColourAlone)
{
    const CColor picked = PickWith(ColorUse::WithAlpha, [](QWidget& popup) {
        // The dialog opens from inside the popup's action, so its own action is registered there,
        // before the click on "more".
        WhenOpened<ModalColourPickerDialog>([](ModalColourPickerDialog& dialog) {
            ControlOf<QAbstractButton>(dialog, "Hue:")->click();
            dialog.accept();
        });
        ControlOf<QAbstractButton>(popup, "more")->click();
    });
    EXPECT_EQ(picked, kOdd);
    EXPECT_EQ(RecentColours().front(), kOdd);
    EXPECT_EQ(GetProfileInt(u"MColPicker", u"Mode"), 3);
}

TEST_F(ColorPickers, EveryModeMapsTheFieldAndTheBar)
{
    struct Case {
        const char* mode;
        CColor atBarTopAndFieldTopLeft;
        CColor atBarTopAndFieldBottomRight;
    };
    const Case cases[] = {{"Red:", {255, 0, 255}, {255, 255, 0}},  {"Green:", {0, 255, 255}, {255, 255, 0}},
                          {"Blue:", {0, 255, 255}, {255, 0, 255}}, {"Hue:", {255, 255, 255}, {0, 0, 0}},
                          {"Saturation:", {255, 0, 0}, {0, 0, 0}}, {"Brightness:", {255, 0, 0}, {255, 255, 255}}};
    // Each mode starts from a fresh dialog on kOdd, so nothing carries over. Points outside the
    // controls count as their nearest edge: -5 is the top or left, 900 the bottom right. For
    // "Red:" the bar's top sets red to 255, and between the two corners blue falls from 255 to 0
    // while green rises from 0 to 255.
    for (const Case& each : cases) {
        ModalColourPickerDialog dialog(kOdd, ColorUse::Opaque);
        ShowActive(dialog);
        ControlOf<QAbstractButton>(dialog, each.mode)->click();
        MoveMouse(ChildOfType<GradientSlider1D>(dialog), {5, -5}, Qt::LeftButton);
        MoveMouse(ChildOfType<GradientSlider2D>(dialog), {-5, -5}, Qt::LeftButton);
        EXPECT_EQ(dialog.GetColor(), each.atBarTopAndFieldTopLeft) << each.mode;
        MoveMouse(ChildOfType<GradientSlider2D>(dialog), {900, 900}, Qt::LeftButton);
        EXPECT_EQ(dialog.GetColor(), each.atBarTopAndFieldBottomRight) << each.mode;
    }
}

TEST_F(ColorPickers, NumbersNamesAndTheLibraryFollowEachOther)
{
    ModalColourPickerDialog dialog({255, 0, 0}, ColorUse::WithAlpha);
    ShowActive(dialog);
    // The field holds the hue: 240 degrees at full saturation and brightness turns red into blue.
    TypeInto(ControlOf(dialog, "component3"), "240");
    EXPECT_EQ(ControlOf<QLineEdit>(dialog, "code")->text(), "0000FF");
    EXPECT_EQ(ChildOfType<ColourListCtrl>(dialog)->currentItem()->text(), "Blue");
    // A short code is read as a number, not as doubled digits: FFF is 000FFF, which is 0, 15, 255.
    TypeInto(ControlOf(dialog, "code"), "FFF");
    EXPECT_EQ(dialog.GetColor(), CColor(0, 15, 255));
    EXPECT_TRUE(ChildOfType<ColourListCtrl>(dialog)->selectedItems().isEmpty());

    WhenOpened<CXDialog>([](CXDialog& naming) {
        TypeInto(ControlOf(naming, "Name:"), "sky");
        naming.accept();
    });
    ControlOf<QAbstractButton>(dialog, "libraryButton")->click();
    EXPECT_EQ(Movie().FindLibraryColor("sky")->GetColor(), CColor(0, 15, 255));
    // The colour is in the library by now, so the same button removes it instead of asking for a
    // name.
    ControlOf<QAbstractButton>(dialog, "libraryButton")->click();
    EXPECT_EQ(UndoText(), "Delete color sky");
    EXPECT_EQ(ChildOfType<LibraryPicker>(dialog)->GetSelectedItem(), nullptr);

    // A click near the top left corner of the preview brings back the colour the dialog was opened
    // with.
    QTest::mouseClick(ChildOfType<XColorButton>(dialog), Qt::LeftButton, {}, {3, 3});
    EXPECT_EQ(dialog.GetColor(), CColor(255, 0, 0));
}

} // namespace
} // namespace zanvo
