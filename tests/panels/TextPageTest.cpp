/*
 * Tests the text page of the Properties panel, its separate text entry window and the font combo.
 * The fixture opens the panel, puts a text into the scene and selects it; selecting is also what
 * makes the page read the model again after a test has changed the text or the movie directly.
 * Later checks read the stored options, the letters' formatting, the undo count and what the
 * controls show, since a control may show a neutral value while the text keeps its own. The font
 * combo tests stand apart and use a combo without a page.
 */
#include "framework/controls/CharChooser.h"
#include "framework/controls/DropdownButton.h"
#include "model/symbol/StageFixture.h"
#include "panels/PanelFixture.h"
#include "panels/color/ColorButton.h"
#include "panels/pages/FontCombo.h"
#include "panels/pages/ObjectPage.h"
#include "panels/pages/SymbolPage.h"
#include "panels/pages/TextEntryPopup.h"
#include "platform/InstalledFonts.h"
#include "player/text/DeviceFont.h"
#include "text/TextObj.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>

namespace zanvo {
namespace {

class TextPage : public PanelFixture {
protected:
    // The panel is open before any text exists, so the page for texts appears through the
    // selection made in AddText.
    TextPage() { Open(PanelId::Properties); }

    // Selecting comes last, so that the page loads the finished text. Calling this twice leaves
    // both texts in the scene, and the second one is then found at position 1.
    CTextObj& AddText(TextKind kind)
    {
        auto* text = AddNamed<CTextObj>(Scene(), "words");
        text->SetText("some words");
        text->SetKind(kind);
        Select({text});
        return *text;
    }
    bool Enabled(const QString& name) { return Find(name)->isEnabled(); }
    // The text page's entry window, once it has been opened.
    static TextEntryPopupDialog* FindEntryWindow()
    {
        // The window is found by its type among the top-level widgets, which include hidden ones.
        // The same object is therefore found again after it was closed, and the result is null
        // only before the first opening.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* popup = qobject_cast<TextEntryPopupDialog*>(window))
                return popup;
        }
        return nullptr;
    }
    bool LabelEnabled(const QString& name)
    {
        const QWidget* control = Find(name);
        // Captions have no names of their own, so the label is found as the one whose buddy is the
        // control. If there is none, a failure is recorded; returning false alone would let an
        // EXPECT_FALSE pass unnoticed.
        for (const QLabel* label : control->parentWidget()->findChildren<QLabel*>()) {
            if (label->buddy() == control)
                return label->isEnabled();
        }
        ADD_FAILURE() << "no label for " << name.toStdString();
        return false;
    }
};

TEST_F(TextPage, EachKindOfTextEnablesItsOwnControls)
{
    struct Case {
        TextKind kind;
        bool field, multiline, maxChars;
    };
    for (const Case& c : {Case{TextKind::Static, false, false, false}, Case{TextKind::Dynamic, true, false, false},
                          Case{TextKind::Input, true, true, true}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // The version is set before the text is selected, because it decides whether the variable
        // of a field can be edited.
        Movie().SetSwfVersion(6);
        AddText(c.kind);
        EXPECT_EQ(Enabled("variable"), c.field);
        EXPECT_EQ(Enabled("wordWrap"), c.field);
        EXPECT_EQ(Enabled("autoHeight"), c.field);
        EXPECT_EQ(Enabled("multiline"), c.multiline);
        EXPECT_EQ(Enabled("maxChars"), c.maxChars);
        EXPECT_EQ(Enabled("spacing"), !c.field);
        EXPECT_EQ(Enabled("margins"), !c.field);
        // A field always wraps inside its box.
        EXPECT_EQ(Find<QAbstractButton>("margins")->isChecked(), c.field);
        EXPECT_EQ(Enabled("width"), c.field);
        const auto& text = static_cast<CTextObj&>(*Movie().GetCurrentSymbol());
        // A field shows its box width plus 4 pixels, 2 on either side, while a static text shows
        // the width its letters take up. An empty number field would give -1 and fail, as the
        // width is known to be above 10.
        const double width = c.field ? text.GetStageBoxWidth() + 4 : text.GetBounds().Width() / kTwipsPerPixel;
        EXPECT_NEAR(Find<NumberEdit>("width")->TypedValue().value_or(-1), width, 0.05);
        EXPECT_GT(width, 10);
        // A static text grows with its lines; a field has a height of its own once auto-size is off.
        EXPECT_TRUE(Find<QAbstractButton>("autoHeight")->isChecked());
        EXPECT_FALSE(Enabled("height"));
        // What belongs to another kind is shown empty.
        EXPECT_EQ(Find<QLineEdit>("maxChars")->text().isEmpty(), !c.maxChars);
        if (!c.field)
            EXPECT_EQ(Find<QLineEdit>("variable")->text(), "");
    }
}

TEST_F(TextPage, AHeightThatCannotBeTypedShowsHowHighTheTextStands)
{
    for (const TextKind kind : {TextKind::Static, TextKind::Dynamic}) {
        SCOPED_TRACE(static_cast<int>(kind));
        CTextObj& text = AddText(kind);
        text.SetHeightInPixels(true);
        text.SetAutoHeight(true);
        // The height mode and the automatic height were set behind the page's back, so the text is
        // selected again to make the page read them.
        Select({&text});
        ASSERT_TRUE(Find("height")->isVisibleTo(panel));
        EXPECT_FALSE(Enabled("height"));
        // The bounds are rounded to whole twips before they are turned into pixels, and the
        // comparison allows one twip, 0.05 pixel, of difference.
        const double stands = std::round(text.GetBounds().Height()) / kTwipsPerPixel;
        EXPECT_GT(stands, 10);
        EXPECT_NEAR(Find<NumberEdit>("height")->TypedValue().value_or(-1), stands, 0.05);
    }
}

TEST_F(TextPage, BelowPlayer5AFieldIsBoundByItsNameUnlessItIsATarget)
{
    CTextObj& text = AddText(TextKind::Dynamic);
    text.SetVariable("score");
    Movie().SetSwfVersion(4);
    Select({&text});
    EXPECT_FALSE(Enabled("variable"));
    // The caption still says that a field has a variable.
    EXPECT_TRUE(LabelEnabled("variable"));
    EXPECT_EQ(Find<QLineEdit>("variable")->text(), "<use object name>");
    // Another change leaves the stored variable as it was.
    Click("border");
    auto& field = static_cast<CTextObj&>(*Scene().GetChildAt(0));
    EXPECT_EQ(field.GetVariableName(), "score");
    // Once the field is a target, its variable can be edited again even for version 4, and the
    // stored name reappears.
    field.SetTargetable(true);
    Select({&field});
    EXPECT_TRUE(Enabled("variable"));
    EXPECT_EQ(Find<QLineEdit>("variable")->text(), "score");
}

TEST_F(TextPage, OnlyAStaticTextIndentsItsFirstLineOutOfItsBox)
{
    for (const TextKind kind : {TextKind::Static, TextKind::Dynamic}) {
        SCOPED_TRACE(static_cast<int>(kind));
        CTextObj& text = AddText(kind);
        text.SetUseMargins(true);
        text.SetStageBoxWidth(200);
        Select({&text});
        // One step down from 0 asks for -1. A static text takes it, and later -30 as well; a field
        // stays at 0 both times.
        Find<NumberEdit>("indent")->stepDown();
        EXPECT_DOUBLE_EQ(static_cast<CTextObj&>(*Movie().GetCurrentSymbol()).GetStageIndent(),
                         kind == TextKind::Static ? -1 : 0);
        Enter("indent", "-30");
        const auto& changed = static_cast<CTextObj&>(*Movie().GetCurrentSymbol());
        EXPECT_DOUBLE_EQ(changed.GetStageIndent(), kind == TextKind::Static ? -30 : 0);
    }
}

TEST_F(TextPage, AStaticTextWithoutABoxTurnedIntoAFieldStartsItsFirstLineAtTheEdge)
{
    CTextObj& text = AddText(TextKind::Static);
    // The indent of 12 has to go when the text becomes a field, or its single line would start
    // away from the edge and might no longer fit the box made from its old width.
    text.SetStageIndent(12);
    const double width = text.GetBounds().Width() / kTwipsPerPixel;
    Select({&text});
    Choose("kind", 1);
    const auto& field = static_cast<CTextObj&>(*Movie().GetCurrentSymbol());
    EXPECT_EQ(field.GetKind(), TextKind::Dynamic);
    EXPECT_DOUBLE_EQ(field.GetStageIndent(), 0);
    // The words that stood on one line still fit on it, in a box no narrower than they stood.
    EXPECT_GE(field.GetStageBoxWidth(), width);
    EXPECT_EQ(field.GetLayout().GetLineCount(), 1);
}

// The page showed its height as automatic while it was static, whatever the text kept from an earlier life as a field.
TEST_F(TextPage, AStaticTextTurnedIntoAFieldGrowsWithItsLines)
{
    CTextObj& text = AddText(TextKind::Static);
    text.SetText("one\rtwo\rthree");
    // These are the leftovers of an earlier field: a fixed height of 10 pixels. The change of kind
    // must not bring them back, so the three lines have to stand more than 30 pixels high.
    text.SetAutoHeight(false);
    text.SetFieldHeight(10, true);
    Select({&text});
    ASSERT_TRUE(Find<QAbstractButton>("autoHeight")->isChecked());
    Choose("kind", 1);
    const auto& field = static_cast<CTextObj&>(*Movie().GetCurrentSymbol());
    EXPECT_TRUE(field.GetOptions().autoHeight);
    EXPECT_TRUE(Find<QAbstractButton>("autoHeight")->isChecked());
    EXPECT_GT(field.GetBounds().Height() / kTwipsPerPixel, 30);
}

// Line spacing can be typed for any text; its caption, with the box's other measures, speaks of a box.
TEST_F(TextPage, TheBoxMeasuresAreCaptionedOnlyWhileThereIsABox)
{
    CTextObj& text = AddText(TextKind::Static);
    EXPECT_TRUE(Enabled("lineSpacing"));
    EXPECT_FALSE(LabelEnabled("lineSpacing"));
    EXPECT_FALSE(LabelEnabled("width"));
    // Margins give the static text a box, which is what the two captions refer to. The line
    // spacing field itself was enabled without one.
    text.SetUseMargins(true);
    Select({&text});
    EXPECT_TRUE(LabelEnabled("lineSpacing"));
    EXPECT_TRUE(LabelEnabled("width"));
}

// A text of its parent's name shows that name, which cannot be typed in the entry window; a field shows its own.
TEST_F(TextPage, TheEntryWindowIsOfferedForAFieldOrATextOfItsOwn)
{
    struct Case {
        TextKind kind;
        bool deviceFonts, useParentName, offered;
    };
    // The second and third rows show that the parent's name alone blocks the window for a static
    // text, with or without device fonts. The last row shows that the same setting does not matter
    // for a field.
    for (const Case& c : {Case{TextKind::Static, false, false, true}, Case{TextKind::Static, false, true, false},
                          Case{TextKind::Static, true, true, false}, Case{TextKind::Dynamic, false, true, true}}) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << c.deviceFonts << c.useParentName);
        CTextObj& text = AddText(c.kind);
        text.SetUseDeviceFonts(c.deviceFonts);
        text.SetUseParentName(c.useParentName);
        Select({&text});
        EXPECT_EQ(Enabled("editText"), c.offered);
    }
}

// The reference point stays where it stands on the stage. With Preview Frame on, the change reaches the text's own
// placement, and the effect that has settled at the shown frame keeps its end.
TEST_F(TextPage, AChangeKeepsTheReferencePointOfTheTextWhereItStands)
{
    // Each of these changes alters the size of the text, which would shift a centred reference
    // point if nothing corrected the placement.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"kind", [this] { Choose("kind", 1); }},
        {"size", [this] { Enter("size", "40"); }},
        {"margins", [this] { Click("margins"); }},
    };
    for (const auto& [name, change] : changes) {
        // The change is made both with and without the frame preview. With it, the text is shown
        // where its effect has carried it, and that shift must not find its way into the
        // placement.
        for (const bool previewFrame : {false, true}) {
            Movie().SetEditMode(false);
            CTextObj& text = AddText(TextKind::Static);
            text.SetRefPointType(kRefCenter, false);
            text.MoveRefPointTo({120, 80});
            // The move runs from frame 0 for 5 frames, so at frame 10 it has settled and the text
            // stands 3000 twips, or 150 pixels, to the side. The end of the effect is noted before
            // the change for comparison.
            const CDoublePoint end = AddMoveTo(text, 0, 5, {3000, 0})->GetEndMatrix().GetTranslation();
            Movie().SetEditMode(previewFrame);
            Scene().SetCurrentFrame(10, false);
            change();
            const auto& changed = static_cast<CTextObj&>(*Movie().GetCurrentSymbol());
            EXPECT_EQ(Scene().GetCurrentFrame(), 10);
            EXPECT_EQ(changed.GetEffectAt(0)->GetEndMatrix().GetTranslation(), end) << name << previewFrame;
            // Leaving the frame takes the effect out of the picture, so the reference point is
            // measured on the text's own placement.
            Scene().SetCurrentFrame(kNoFrame, false);
            EXPECT_EQ(changed.GetRefPointTransformed(), CDoublePoint(120, 80)) << name << previewFrame;
            // The next round expects a scene without the changed text, and the preview has to be
            // off when the new one is placed; the loop switches it off at its start.
            Scene().DeleteChildAt(Scene().GetChildPosition(&changed));
        }
    }
}

// A change reaches every selected text as one step, and each keeps what it did not change; the movie's default text,
// which new texts copy, takes the style too.
TEST_F(TextPage, AChangeReachesEverySelectedTextAndTheStyleOfNewTexts)
{
    std::vector<CZanvoObj*> texts;
    for (int i = 0; i < 3; ++i) {
        auto* text = AddNamed<CTextObj>(Scene(), QString("text%1").arg(i));
        text->SetText("abc");
        // The sizes 10, 20 and 30 differ, so a change of colour that also wrote the shown size
        // would be caught.
        text->SetFontSizeInRange({0, 3}, 10 * (i + 1));
        texts.push_back(text);
    }
    // The text in the middle is selected first. Its name appears in the undo text, and its size of
    // 20 is the one that the default text takes over.
    Select({texts[1], texts[0], texts[2]});
    const int undos = UndoCount();
    WillPickColor("ff0000");
    Click("color");
    EXPECT_EQ(UndoCount(), undos + 1);
    EXPECT_EQ(UndoText(), "Changes to text1");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Child<CTextObj>(i).GetColorInRange({0, 3}), CColor(255, 0, 0)) << i;
        EXPECT_EQ(Child<CTextObj>(i).GetFontSizeInRange({0, 3}), 10 * (i + 1)) << i;
    }

    Click("bold");
    const CTextObj& model = Movie().GetScratchTextObj();
    EXPECT_EQ(model.GetSelectionBold(), 1);
    EXPECT_EQ(model.GetSelectionColor(), CColor(255, 0, 0));
    EXPECT_EQ(model.GetSelectionFontSize(), 20);

    // Two undos take back bold and then the colour, in all three texts at once.
    document.Undo();
    document.Undo();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(Child<CTextObj>(i).GetColorInRange({0, 3}), CColor(255, 0, 0)) << i;
        EXPECT_EQ(Child<CTextObj>(i).GetBoldInRange({0, 3}), 0) << i;
    }
}

TEST_F(TextPage, SwitchesReachTheTextAsOneStepEach)
{
    AddText(TextKind::Static);
    // The entries of this list are static at 0, dynamic at 1 and input at 2; the other tests use
    // the same positions.
    Choose("kind", 2);
    EXPECT_TRUE(Movie().GetCurrentSymbol()->IsTextObj());
    auto& input = static_cast<CTextObj&>(*Scene().GetChildAt(0));
    EXPECT_TRUE(input.IsInputText());
    EXPECT_TRUE(Enabled("maxChars"));
    Enter("maxChars", "12");
    EXPECT_EQ(input.GetOptions().maxChars, 12);
    // Only an input field shows its limit, and a change of kind keeps it.
    Choose("kind", 1);
    EXPECT_EQ(Find<QLineEdit>("maxChars")->text(), "");
    Choose("kind", 2);
    EXPECT_EQ(Find<QLineEdit>("maxChars")->text(), "12");
    // Automatic height is on at first. Switching it off is what makes a height of the field's own
    // possible.
    Click("autoHeight");
    // The height is given in lines or in pixels.
    Choose("heightMode", 1);
    ASSERT_TRUE(Find("lines")->isVisible());
    EXPECT_FALSE(Find("height")->isVisible());
    // Entering a number of lines is what turns the stored height to lines; the pixel entry below
    // turns it back.
    Enter("lines", "3");
    EXPECT_EQ(input.GetOptions().visibleLines, 3);
    EXPECT_FALSE(input.GetOptions().heightInPixels);
    Choose("heightMode", 0);
    ASSERT_TRUE(Find("height")->isVisible());
    Enter("height", "80");
    EXPECT_TRUE(input.GetOptions().heightInPixels);
    EXPECT_DOUBLE_EQ(input.GetStageFieldHeight(), 80);
    // The seven steps are three changes of kind, the limit, the automatic height, the lines and
    // the height. Choosing how the height is given adds none of its own, otherwise the limit of 12
    // would still stand after seven undos.
    for (int step = 0; step < 7; ++step)
        document.Undo();
    EXPECT_EQ(static_cast<CTextObj&>(*Scene().GetChildAt(0)).GetOptions().maxChars, 0);
}

TEST_F(TextPage, HtmlTakesAwayBoldItalicAndJustification)
{
    Movie().SetSwfVersion(6);
    CTextObj& text = AddText(TextKind::Dynamic);
    ASSERT_TRUE(Enabled("html"));
    EXPECT_TRUE(Enabled("bold"));
    // HTML carries its own formatting, so the page takes away bold, italic and justification. It
    // also shows device fonts as switched on and does not let them be switched off.
    Click("html");
    EXPECT_FALSE(Enabled("bold"));
    EXPECT_FALSE(Enabled("italic"));
    EXPECT_FALSE(Enabled("justify"));
    EXPECT_TRUE(Find<QAbstractButton>("deviceFonts")->isChecked());
    EXPECT_FALSE(Enabled("deviceFonts"));
    // A player without HTML shows the field plain, in the device font that the switch still asks for.
    Movie().SetSwfVersion(4);
    Select({&text});
    EXPECT_FALSE(Enabled("html"));
    EXPECT_FALSE(Find<QAbstractButton>("html")->isChecked());
    // The switch is still on, and still takes away what HTML would set.
    EXPECT_FALSE(Enabled("bold"));
    EXPECT_FALSE(Enabled("italic"));
    EXPECT_FALSE(Enabled("justify"));
    EXPECT_TRUE(Find<QAbstractButton>("deviceFonts")->isChecked());
    EXPECT_FALSE(Enabled("deviceFonts"));
}

TEST_F(TextPage, TheCharacterMapShowsNoCharacterInTheStyleOfTheSelectedLetters)
{
    CTextObj& text = AddText(TextKind::Static);
    text.SetBoldInRange({0, 10}, true);
    text.SetItalicInRange({0, 10}, true);
    Select({&text});
    // The whole text is bold and italic, so the font of the map has to be both as well.
    const QFont& bold = Find<CCursorCharButton>("characterMap")->GetCharFont();
    EXPECT_TRUE(bold.bold());
    EXPECT_TRUE(bold.italic());
    // Letters of both styles show plain ones, and a character chosen for another text is not shown for this one.
    Find<CCursorCharButton>("characterMap")->SetValue('A');
    auto* both = AddNamed<CTextObj>(Scene(), "both");
    both->SetText("some words");
    both->SetBoldInRange({0, 4}, true);
    both->SetItalicInRange({0, 4}, true);
    Select({both});
    const QFont& mixed = Find<CCursorCharButton>("characterMap")->GetCharFont();
    EXPECT_FALSE(mixed.bold());
    EXPECT_FALSE(mixed.italic());
    EXPECT_EQ(Find<CCursorCharButton>("characterMap")->Value(), ' ');

    // At a bare caret the map shows the text's letters there, not the style that will be typed next.
    text.SelectRange(3, 3);
    // The style for the next typed letter is set against the letters around the caret. Only when
    // the two disagree can the check tell which of them the map follows.
    Movie().GetScratchTextObj().SetSelectionBold(false);
    Select({&text});
    ASSERT_TRUE(text.HasBareCaret());
    ASSERT_EQ(Movie().GetScratchTextObj().GetSelectionBold(), 0);
    EXPECT_TRUE(Find<CCursorCharButton>("characterMap")->GetCharFont().bold());
}

TEST_F(TextPage, AFaceThatThePlayerChoosesForcesDeviceFonts)
{
    AddText(TextKind::Dynamic);
    EXPECT_TRUE(Enabled("deviceFonts"));
    EXPECT_TRUE(Enabled("fontType"));
    auto* font = Find<CFontCombo>("font");
    // _sans is one of the generic names that a player replaces with a font of its own. Such a face
    // cannot be embedded, so device fonts are forced on and the rendering type has nothing to
    // choose.
    Choose("font", font->findText("_sans"));
    const auto& text = static_cast<CTextObj&>(*Scene().GetChildAt(0));
    EXPECT_EQ(text.GetFontNameInRange({0, 10}), "_sans");
    EXPECT_TRUE(text.IsDeviceText());
    EXPECT_TRUE(Find<QAbstractButton>("deviceFonts")->isChecked());
    EXPECT_FALSE(Enabled("deviceFonts"));
    EXPECT_FALSE(Enabled("fontType"));
    EXPECT_EQ(font->GetSelectedFontName(), "_sans");
    // A face of the system's own gives the choice back.
    Choose("font", font->findText(GetInstalledFonts().front()));
    EXPECT_FALSE(text.GetOptions().genericDeviceFace);
    EXPECT_FALSE(text.IsDeviceText());
    EXPECT_TRUE(Enabled("deviceFonts"));
    EXPECT_TRUE(Enabled("fontType"));
}

TEST_F(TextPage, EachPickerDropsTheValuesItOffersWithTheFocusOnTheCurrentOne)
{
    struct Case {
        TextKind kind;
        int size;
        const char* picker;
        int offered;
    };
    // The counts depend on the text: at size 2000 only two of the four rendering types remain, and
    // a field offers three of the six justifications.
    const Case cases[] = {
        {TextKind::Static, 20, "fontType", 4}, {TextKind::Static, 2000, "fontType", 2},
        {TextKind::Static, 20, "justify", 6},  {TextKind::Dynamic, 20, "justify", 3},
        {TextKind::Static, 20, "flow", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picker << " " << c.size << " " << int(c.kind));
        Scene().DetachAllChildren();
        CTextObj& text = AddText(c.kind);
        text.SetSelectionFontSize(c.size);
        // Centre is not the first entry, so focus on the current value can be told from focus that
        // simply lands on the first button.
        text.SetSelectionAlignment(kAlignCenter);
        Select({&text});
        int shown = 0;
        bool focusOnCurrent = false;
        // The popup is examined by a handler registered before the click. It closes the popup
        // itself, leaving the value as it was.
        WhenOpened([&](QWidget& popup) {
            const QList<QAbstractButton*> buttons = popup.findChildren<QAbstractButton*>();
            shown = int(buttons.size());
            // The value of a picker doubles as the position of its button. The comparison with the
            // count keeps the lookup inside the list if the value is not offered.
            const int current = Find<TypeButton>(c.picker)->Value();
            focusOnCurrent = current < shown && buttons[current]->hasFocus();
            popup.close();
        });
        QTest::mouseClick(Find(c.picker), Qt::LeftButton);
        EXPECT_EQ(shown, c.offered);
        EXPECT_TRUE(focusOnCurrent);
    }
}

TEST_F(TextPage, DeviceFontsTakeTheAlphaOutOfTheColourPicker)
{
    for (const bool deviceFonts : {false, true}) {
        SCOPED_TRACE(deviceFonts);
        CTextObj& text = AddText(TextKind::Dynamic);
        // The player draws device text without transparency, so the picker drops its alpha control
        // in the second round.
        text.SetUseDeviceFonts(deviceFonts);
        Select({&text});
        bool offersAlpha = false;
        WhenOpened([&](QWidget& popup) {
            offersAlpha = ControlOf<QComboBox>(popup, "alpha")->isVisibleTo(&popup);
            popup.close();
        });
        Find<CColorMenuButton>("color")->click();
        EXPECT_EQ(offersAlpha, !deviceFonts);
    }
}

TEST_F(TextPage, ASizeThatIsNotAWholeNumberCannotBeTyped)
{
    const CTextObj& text = AddText(TextKind::Static);
    const int size = text.GetFontSizeInRange({0, 1});
    // The letter is not accepted, so the entry counts as 12. The last check of the test confirms
    // that the size was something else before, so the 12 really came from here.
    Enter("size", "12a");
    EXPECT_EQ(static_cast<CTextObj&>(*Scene().GetChildAt(0)).GetFontSizeInRange({0, 1}), 12);
    // A number is written as it reads back.
    for (const char* typed : {"---", "012", "-", "1 2"}) {
        SCOPED_TRACE(typed);
        Enter("size", typed);
        EXPECT_EQ(static_cast<CTextObj&>(*Scene().GetChildAt(0)).GetFontSizeInRange({0, 1}), 12);
    }
    EXPECT_NE(size, 12);
}

TEST_F(TextPage, AValueThatDiffersAcrossTheSelectionShowsTheMixedMarkUntilItIsChanged)
{
    CTextObj& added = AddText(TextKind::Static);
    added.SetText("some\rwords");
    // Positions 0 to 4 cover only the word some, the first of two paragraphs. That makes the
    // values of letters and of paragraphs differ within the one text.
    added.SetCharSpacingInRange({0, 4}, 3);
    added.SetLineSpacingInRange({0, 4}, 5);
    added.SetAlignmentInRange({0, 4}, kAlignCenter);
    added.SetBoldInRange({0, 4}, true);
    added.SetFontSizeInRange({0, 4}, 30);
    Select({&added});
    // The text is looked up in the scene on each call, so the checks read the object that stands
    // there now.
    const auto text = [&]() -> CTextObj& { return static_cast<CTextObj&>(*Scene().GetChildAt(0)); };
    EXPECT_EQ(TextOf("spacing"), "---");
    EXPECT_EQ(TextOf("lineSpacing"), "---");
    EXPECT_EQ(Find<TypeButton>("justify")->Value(), kMixedAlignment);
    EXPECT_EQ(Find<CMixedCheck>("bold")->Value(), CMixedCheck::kMixedCheck);

    // Leaving the mark where it is changes nothing; a step from it counts from 0.
    const int undos = document.GetUndoList().GetUndoCount();
    EXPECT_EQ(Find<QComboBox>("size")->currentText(), "---");
    // Entering the mark itself must not be taken for a number or a change: no undo step is
    // recorded for either field.
    Enter("spacing", "---");
    Enter("size", "---");
    EXPECT_EQ(document.GetUndoList().GetUndoCount(), undos);
    Find<NumberEdit>("lineSpacing")->stepUp();
    EXPECT_DOUBLE_EQ(text().GetLineSpacingInRange({0, 10}), 1);
    Find<NumberEdit>("spacing")->stepDown();
    EXPECT_DOUBLE_EQ(text().GetCharSpacingInRange({0, 10}), -1);

    // Left is a choice of its own for paragraphs that differ.
    WhenOpened([](QWidget& popup) { popup.findChildren<QAbstractButton*>()[kAlignLeft]->click(); });
    QTest::mouseClick(Find("justify"), Qt::LeftButton);
    EXPECT_EQ(text().GetAlignmentInRange({0, 10}), kAlignLeft);
    // From the mixed state the first click sets bold for all letters rather than clearing it.
    Click("bold");
    EXPECT_EQ(text().GetBoldInRange({0, 10}), 1);
    EXPECT_EQ(Find<CMixedCheck>("bold")->Value(), 1);
}

TEST_F(TextPage, SwitchesAreIconButtonsThatStayDownAndIndentAndLineSpacingAreMarkedByIcons)
{
    AddText(TextKind::Input);
    struct Case {
        const char* name;
        const char* tip;
        bool staysDown;
    };
    // The tips are compared through the accessible description because the buttons carry no text.
    // Only the last one opens a dialog instead of staying down.
    const Case cases[] = {{"bold", "Bold", true},
                          {"italic", "Italic", true},
                          {"autoKern", "Auto Kern (using kerning information in font)", true},
                          {"margins", "Enable Margins and Indent", true},
                          {"wordWrap", "Wrap text at word-breaks", true},
                          {"autoHeight", "Auto-size height", true},
                          {"deviceFonts", "Use Device Fonts", true},
                          {"selectable", "Text is selectable", true},
                          {"password", "Password text (text appears as asterisks)", true},
                          {"multiline", "Multiline text (accepts enter key)", true},
                          {"border", "Black border with white background", true},
                          {"html", "Render text as HTML", true},
                          {"characterOptions", "Character Options", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* button = dynamic_cast<const CFlatButton*>(Find(c.name));
        ASSERT_TRUE(button);
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_TRUE(button->text().isEmpty());
        EXPECT_EQ(button->accessibleDescription(), c.tip);
        EXPECT_EQ(button->isCheckable(), c.staysDown);
        // The switches are framed only under the pointer; the button that opens a dialog always.
        EXPECT_EQ(button->autoRaise(), c.staysDown);
    }
    EXPECT_EQ(Find<CMixedCheck>("bold")->Value(), 0);
    for (const char* name : {"lineSpacing", "indent"}) {
        SCOPED_TRACE(name);
        const QLabel* label = nullptr;
        // The caption is an icon, so it cannot be found by its text; the buddy link leads to it.
        // An empty tool tip would leave the icon without any explanation.
        for (const QLabel* candidate : Find(name)->parentWidget()->findChildren<QLabel*>())
            label = candidate->buddy() == Find(name) ? candidate : label;
        ASSERT_TRUE(label);
        EXPECT_TRUE(label->text().isEmpty());
        EXPECT_FALSE(label->pixmap().isNull());
        EXPECT_FALSE(label->toolTip().isEmpty());
    }
}

TEST_F(TextPage, ASwitchThatDoesNotApplyShowsItsNeutralValue)
{
    Movie().SetSwfVersion(4);
    CTextObj& added = AddText(TextKind::Dynamic);
    // HTML, kerning and a spacing of 4 are stored in the text, but none of them applies to this
    // field at version 4. The page has to show them as off or 0 without changing what is stored.
    added.SetHtml(true);
    added.SelectAllText();
    added.SetSelectionAutoKern(true);
    added.SetSelectionCharSpacing(4);
    Select({&added});
    // Below player 5 there is no HTML to show; a field is neither kerned nor spaced by the page.
    EXPECT_FALSE(Find<QAbstractButton>("html")->isChecked());
    EXPECT_FALSE(Enabled("html"));
    EXPECT_FALSE(Find<QAbstractButton>("autoKern")->isChecked());
    EXPECT_EQ(TextOf("spacing"), "0");
    EXPECT_EQ(Find<QLineEdit>("maxChars")->text(), "");
    // The text itself was not touched, so raising the version and selecting it again is enough to
    // bring the stored HTML switch back.
    Movie().SetSwfVersion(6);
    Select({&added});
    EXPECT_TRUE(Find<QAbstractButton>("html")->isChecked());
    EXPECT_TRUE(Find<QAbstractButton>("deviceFonts")->isChecked());
    EXPECT_FALSE(Enabled("deviceFonts"));
}

TEST_F(TextPage, CharacterOptionsChooseWhatAFieldEmbeds)
{
    AddText(TextKind::Static);
    EXPECT_FALSE(Enabled("characterOptions"));
    AddText(TextKind::Dynamic);
    // The dynamic text is the second one in the scene, hence position 1.
    const auto text = [&] { return static_cast<CTextObj&>(*Scene().GetChildAt(1)).GetOptions(); };
    ASSERT_EQ(text().embedCharFlags, kEmbedEverything);

    // Only digits, with characters typed although their box is not ticked: the characters are kept all the same.
    WhenOpened<QDialog>([&](QDialog& dialog) {
        // It opens beside the button, as a drop-down does, the window's frame aside.
        const QWidget* button = Find<QAbstractButton>("characterOptions");
        const QRect anchor(button->mapToGlobal(QPoint()), button->size());
        const QRect placed = dialog.frameGeometry();
        // The height of the frame is the tolerance, since a window system may count the title bar
        // differently. For a button from 100 to 119 the dialog below starts at 120, and 120 - 119
        // - 1 = 0. The second condition is the same sum for a dialog placed above.
        const int frame = placed.height() - dialog.height();
        EXPECT_EQ(placed.left(), anchor.left());
        EXPECT_TRUE(std::abs(placed.top() - anchor.bottom() - 1) <= frame ||
                    std::abs(placed.bottom() - anchor.top() + 1) <= frame);
        EXPECT_FALSE(ControlOf(dialog, "digits")->isEnabled());
        EXPECT_FALSE(ControlOf(dialog, "characters")->isEnabled());
        qobject_cast<QAbstractButton*>(ControlOf(dialog, "only"))->click();
        EXPECT_TRUE(ControlOf(dialog, "digits")->isEnabled());
        EXPECT_FALSE(ControlOf(dialog, "characters")->isEnabled());
        // All characters has every group ticked.
        for (const char* group : {"upper", "lower", "punctuation"}) {
            EXPECT_TRUE(qobject_cast<QAbstractButton*>(ControlOf(dialog, group))->isChecked());
            qobject_cast<QAbstractButton*>(ControlOf(dialog, group))->click();
        }
        // The box is ticked so that characters can be typed, and unticked again afterwards. Only
        // the field is disabled by that; its content survives in the stored options.
        qobject_cast<QAbstractButton*>(ControlOf(dialog, "listed"))->click();
        TypeInto(ControlOf(dialog, "characters"), "+-");
        qobject_cast<QAbstractButton*>(ControlOf(dialog, "listed"))->click();
        EXPECT_FALSE(ControlOf(dialog, "characters")->isEnabled());
        dialog.accept();
    });
    Click("characterOptions");
    EXPECT_EQ(text().embedCharFlags, kEmbedDigits);
    EXPECT_EQ(text().embedChars, "+-");

    // Back to all characters: the listed ones stay for another time; Cancel changes nothing.
    WhenOpened<QDialog>([](QDialog& dialog) {
        EXPECT_TRUE(qobject_cast<QAbstractButton*>(ControlOf(dialog, "only"))->isChecked());
        qobject_cast<QAbstractButton*>(ControlOf(dialog, "all"))->click();
        dialog.accept();
    });
    Click("characterOptions");
    EXPECT_EQ(text().embedCharFlags, kEmbedEverything);
    EXPECT_EQ(text().embedChars, "+-");
    WhenOpened<QDialog>([](QDialog& dialog) {
        // The choice is changed before the dialog is rejected, so an edit that reached the text
        // too early would show up in the flags.
        qobject_cast<QAbstractButton*>(ControlOf(dialog, "only"))->click();
        dialog.reject();
    });
    Click("characterOptions");
    EXPECT_EQ(text().embedCharFlags, kEmbedEverything);
}

TEST_F(TextPage, TheEntryWindowTypesParagraphsIntoTheText)
{
    CTextObj& added = AddText(TextKind::Static);
    added.SetText("some\r\nwords");
    Select({&added});
    const auto text = [&] { return static_cast<CTextObj&>(*Scene().GetChildAt(0)).GetText(); };
    Click("editText");
    TextEntryPopupDialog* popup = FindEntryWindow();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isVisible());
    // While the window is open, the button that opens it is disabled; it returns when the window
    // closes.
    EXPECT_FALSE(Enabled("editText"));
    auto* edit = ControlOf<QPlainTextEdit>(*popup, "text");
    // A pair of a carriage return and a line feed is one line break.
    EXPECT_EQ(edit->toPlainText(), "some\nwords");

    // The texts applied from the window are one step until the page loads again, as undo and saving make it do.
    const int undos = document.GetUndoList().GetUndoCount();
    const auto apply = [&](const QString& typed) {
        edit->setPlainText(typed);
        ControlOf<QAbstractButton>(*popup, "apply")->click();
    };
    // Two applied texts make one undo step. The line feed typed in the window is stored as a
    // carriage return.
    apply("first");
    apply("first\nsecond");
    EXPECT_EQ(text(), "first\rsecond");
    EXPECT_EQ(document.GetUndoList().GetUndoCount(), undos + 1);
    // The undo returns the original text, including its pair of characters, and loads the window
    // again. That ends the run, so the next text applied starts a new step.
    document.Undo();
    EXPECT_EQ(text(), "some\r\nwords");
    EXPECT_EQ(edit->toPlainText(), "some\nwords");
    apply("first\nsecond");
    EXPECT_EQ(document.GetUndoList().GetUndoCount(), undos + 1);
    // Saving ends the run too: the third text counts as a second step and marks the document as
    // modified again.
    ASSERT_TRUE(document.OnSaveDocument(TestPath("popup.zvo")));
    apply("third");
    EXPECT_EQ(document.GetUndoList().GetUndoCount(), undos + 2);
    EXPECT_TRUE(document.IsModified());
    apply("first\nsecond");

    // With auto update the stage follows shortly after the typing, and Apply has nothing to do.
    ControlOf<QAbstractButton>(*popup, "autoUpdate")->click();
    EXPECT_FALSE(ControlOf(*popup, "apply")->isEnabled());
    edit->setPlainText("third");
    // Straight after the change the stage still shows the old text, since the update follows a
    // short delay. The wait below is needed for that reason.
    EXPECT_EQ(text(), "first\rsecond");
    EXPECT_TRUE(QTest::qWaitFor([&] { return text() == "third"; }));
    ControlOf<QAbstractButton>(*popup, "autoUpdate")->click();

    // Closing hands the text over first.
    edit->setPlainText("last");
    popup->close();
    EXPECT_EQ(text(), "last");
    EXPECT_TRUE(Enabled("editText"));
}

TEST_F(TextPage, TheEntryWindowOpensWhereItWasUnlessThatLeavesTheWorkArea)
{
    // The window keeps its place as four edges in the settings. Right and bottom are the inclusive
    // edges of a QRect, so building a rectangle from the two corners gives back the same width and
    // height.
    constexpr Option<int> kPlace[] = {
        {u"TextPopup", u"L", 0}, {u"TextPopup", u"T", 0}, {u"TextPopup", u"R", 0}, {u"TextPopup", u"B", 0}};
    const auto store = [&](const QRect& place) {
        for (const auto& [option, value] : {std::pair{kPlace[0], place.left()},
                                            {kPlace[1], place.top()},
                                            {kPlace[2], place.right()},
                                            {kPlace[3], place.bottom()}})
            option.Set(value);
    };
    const auto stored = [&] {
        return QRect(QPoint(kPlace[0].Get(), kPlace[1].Get()), QPoint(kPlace[2].Get(), kPlace[3].Get()));
    };
    const auto open = [&] {
        Click("editText");
        return FindEntryWindow();
    };
    AddText(TextKind::Static);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();

    // This place begins about 100 pixels before the right edge of the work area and is 400 wide,
    // so roughly 300 pixels would hang outside. The window has to open elsewhere and store the
    // place it really took.
    const QRect across(screen.right() - 100, screen.top() + 10, 400, 300);
    store(across);
    TextEntryPopupDialog* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(popup->geometry(), across);
    EXPECT_EQ(stored(), popup->geometry());
    // The typing starts at the beginning, with nothing selected.
    auto* edit = ControlOf<QPlainTextEdit>(*popup, "text");
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
    EXPECT_EQ(edit->textCursor().position(), 0);
    EXPECT_FALSE(edit->textCursor().hasSelection());
    popup->close();

    // The size is taken from the window itself with something added, so it is not below what the
    // window needs, and it differs from the size it has now.
    const QRect inside(screen.left() + 20, screen.top() + 30, popup->width() + 40, popup->height() + 20);
    store(inside);
    ASSERT_EQ(open(), popup);
    EXPECT_EQ(popup->geometry(), inside);
    // A new size is stored as soon as the window changes, not only when it is closed.
    popup->resize(popup->width() + 10, popup->height());
    EXPECT_EQ(stored().width(), inside.width() + 10);
    popup->close();
}

TEST_F(TextPage, TheEntryWindowHandsItsTextOverWhenTheFocusLeavesIt)
{
    CTextObj& added = AddText(TextKind::Static);
    Click("editText");
    TextEntryPopupDialog* popup = FindEntryWindow();
    ASSERT_NE(popup, nullptr);
    // Activation is carried out by the window system and may come later, so the helper waits for
    // it and reports whether it happened.
    const auto activate = [](QWidget* widget) {
        widget->activateWindow();
        return QTest::qWaitFor([widget] { return widget->isActiveWindow(); });
    };
    ASSERT_TRUE(activate(popup));
    auto* edit = ControlOf<QPlainTextEdit>(*popup, "text");
    edit->setFocus();
    edit->setPlainText("typed");
    // Moving the focus within the window does not hand the text over; it happens only when the
    // focus goes to another window.
    ControlOf(*popup, "autoUpdate")->setFocus();
    EXPECT_EQ(added.GetText(), "some words");
    edit->setFocus();
    QWidget* font = Find("font");
    ASSERT_TRUE(activate(font));
    font->setFocus();
    EXPECT_EQ(added.GetText(), "typed");
    popup->close();
}

// Without a window manager to do it, nothing else would activate a window again, and the shortcuts of the main
// window would wait for a click.
TEST_F(TextPage, ClosingTheEntryWindowHandsTheKeysBackToTheWindowThatOwnsIt)
{
    AddText(TextKind::Static);
    Click("editText");
    TextEntryPopupDialog* popup = FindEntryWindow();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->parentWidget(), nullptr);
    // The parent may be a widget inside the main window, so its top-level window is the one
    // expected to become active.
    QWidget* owner = popup->parentWidget()->window();
    popup->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([popup] { return popup->isActiveWindow(); }));
    popup->close();
    EXPECT_TRUE(QTest::qWaitFor([owner] { return owner->isActiveWindow(); }));

    // A window that had already lost the keys to another leaves them there.
    Click("editText");
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.isActiveWindow(); }));
    popup->close();
    // A window activated by mistake might come forward a little later, so the check waits for a
    // moment before it looks.
    QTest::qWait(50);
    EXPECT_TRUE(other.isActiveWindow());
}

// Detached from a text it cannot edit, the window offers nothing to type into; closed then, it can still be opened
// again once an editable text is chosen.
TEST_F(TextPage, TheEntryWindowWaitsWithoutATextToEditAndOpensAgainAfterClosing)
{
    CTextObj& editable = AddText(TextKind::Static);
    Click("editText");
    TextEntryPopupDialog* popup = FindEntryWindow();
    ASSERT_NE(popup, nullptr);
    const auto enabled = [&] {
        return std::array{ControlOf(*popup, "text")->isEnabled(), ControlOf(*popup, "autoUpdate")->isEnabled(),
                          ControlOf(*popup, "apply")->isEnabled()};
    };
    EXPECT_EQ(enabled(), (std::array{true, true, true}));

    CTextObj& named = AddText(TextKind::Static);
    // A static text that shows its parent's name cannot be edited in the window. It is selected
    // again so that the open window notices the change and disables its controls.
    named.SetUseParentName(true);
    Select({&named});
    EXPECT_EQ(enabled(), (std::array{false, false, false}));
    // Setting the text from code works even on a disabled editor. Closing the window would
    // normally hand it over, but here there is no text to take it, and named keeps its words.
    ControlOf<QPlainTextEdit>(*popup, "text")->setPlainText("lost");
    popup->close();
    EXPECT_EQ(named.GetText(), "some words");

    Select({&editable});
    ASSERT_TRUE(Enabled("editText"));
    Click("editText");
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(enabled(), (std::array{true, true, true}));
    EXPECT_EQ(ControlOf<QPlainTextEdit>(*popup, "text")->toPlainText(), "some words");
    popup->close();
}

TEST_F(TextPage, ThePanelMenuSwitchesTheHitAreaAndTheParentsName)
{
    const auto item = [&](const QString& text) {
        // A fresh menu is built on each call, because the page fills it with the state of that
        // moment; a kept one would show old check marks. The menu belongs to the panel, which
        // deletes it.
        auto* menu = new QMenu(panel);
        static_cast<CObjectPage*>(panel)->CurrentPage()->OnPanelMenu(*menu);
        for (QAction* action : menu->actions()) {
            if (action->text() == text)
                return action;
        }
        ADD_FAILURE() << "no item " << text.toStdString();
        return menu->addAction(text);
    };
    AddText(TextKind::Static);
    const auto options = [&] { return static_cast<CTextObj&>(*Scene().GetChildAt(0)).GetOptions(); };
    ASSERT_TRUE(item("Use Parent")->isEnabled());
    EXPECT_FALSE(item("Use Parent")->isChecked());
    item("Use Parent")->trigger();
    EXPECT_TRUE(options().useParentName);
    EXPECT_TRUE(item("Use Parent")->isChecked());
    EXPECT_TRUE(item("Use Bounding Box")->isChecked());
    // The entry is checked to begin with, so triggering it switches the option off.
    item("Use Bounding Box")->trigger();
    EXPECT_FALSE(options().useBoundsForHitRect);

    // A field shows its own text, whatever its parent is called.
    AddText(TextKind::Dynamic);
    EXPECT_FALSE(item("Use Parent")->isEnabled());

    // Each item has a caption of its own in every language, apart from its prompt on the status line.
    SetLanguage(Language::Chinese);
    EXPECT_EQ(item(QString::fromUtf8("按键状态下使用范围框"))->statusTip(), "Use bounding box");
    EXPECT_EQ(item(QString::fromUtf8("作为文本使用上级名称"))->statusTip(),
              "Use the name of the parent object as the text");
    // The language is shared by the whole program, so it is set back for the tests that search by
    // English captions.
    SetLanguage(Language::English);
}

TEST_F(TextPage, AnotherTextPageTakesOverWhatThisOneShowsWithItsRecentFaces)
{
    Movie().SetSwfVersion(6);
    AddText(TextKind::Dynamic);
    Enter("size", "31");
    auto* faces = Find<CFontCombo>("font");
    // Two generic faces are made recent, so the other page has a list to take over that a new
    // combo would not have by itself.
    for (const QString& face : GetGenericFaceNames().mid(0, 2))
        faces->PromoteToRecent(face);
    const CSubDlg& shown = *static_cast<CObjectPage*>(panel)->CurrentPage();
    // FindObjectPage returns a factory, and the second call makes the page. This page is not
    // opened in the panel, so what it shows further down has to come from CopyStateFrom.
    const std::unique_ptr<CSubDlg> other(FindObjectPage()());
    other->CopyStateFrom(shown);
    const auto* copied = ControlOf<CFontCombo>(*other, "font");
    EXPECT_EQ(copied->GetRecentFonts(), faces->GetRecentFonts());
    EXPECT_EQ(copied->itemText(0), faces->GetRecentFonts().front());
    EXPECT_EQ(copied->GetSelectedFontName(), "Arial");
    EXPECT_EQ(ControlOf<QComboBox>(*other, "size")->currentText(), "31");
    EXPECT_EQ(ControlOf<QComboBox>(*other, "kind")->currentIndex(), 1);
    EXPECT_TRUE(ControlOf<QWidget>(*other, "variable")->isEnabled());
    EXPECT_TRUE(ControlOf<QWidget>(*other, "wordWrap")->isEnabled());
    EXPECT_FALSE(ControlOf<QWidget>(*other, "margins")->isEnabled());
}

TEST_F(TextPage, TheRenderingAndFlowPickersOfferWhatTheTextAllows)
{
    // Opens a picker, counts its buttons and clicks the one at the given position, which is also
    // its value. A position past the end, such as 99 below, only counts.
    const auto offered = [&](const QString& picker, int choose) {
        int count = 0;
        WhenOpened([&count, choose](QWidget& popup) {
            const QList<QAbstractButton*> buttons = popup.findChildren<QAbstractButton*>();
            count = static_cast<int>(buttons.size());
            if (choose < count)
                buttons[choose]->click();
        });
        QTest::mouseClick(Find(picker), Qt::LeftButton);
        return count;
    };
    const auto text = [&]() -> CTextObj& { return static_cast<CTextObj&>(*Scene().GetChildAt(0)); };
    AddText(TextKind::Static);
    EXPECT_EQ(offered("fontType", kSharpPixelFont), 4);
    EXPECT_EQ(text().GetFontTypeInRange({0, 1}), kSharpPixelFont);
    EXPECT_EQ(offered("justify", kAlignFullEveryLine), 6);
    EXPECT_EQ(text().GetSelectionAlignment(), kAlignFullEveryLine);
    EXPECT_EQ(offered("flow", kFlowColumnsLeftwards), 4);
    EXPECT_EQ(text().GetOptions().flow, kFlowColumnsLeftwards);
    // The picker's tip says what it chooses; those of its panel's buttons name each value.
    EXPECT_EQ(Find<QWidget>("justify")->toolTip(), "Text Justification");

    // Letters too large for pixel fonts, and a field, which flows left to right only.
    text().SetFontSizeInRange({0, 10}, 1100);
    Select({Scene().GetChildAt(0)});
    EXPECT_EQ(offered("fontType", 99), 2);
    Choose("kind", 1);
    EXPECT_FALSE(Enabled("flow"));
    // A field flows left to right whatever the text kept from when it was static.
    EXPECT_EQ(Find<TypeButton>("flow")->Value(), kFlowLeftToRight);
    // The picker shows left to right for a field, but the text keeps its own flow, which would
    // apply again if it became static.
    EXPECT_EQ(text().GetOptions().flow, kFlowColumnsLeftwards);
    // The player justifies a field at the left, the centre or the right; a fuller justification shows as left.
    EXPECT_EQ(Find<TypeButton>("justify")->Value(), kAlignLeft);
    EXPECT_EQ(offered("justify", kAlignRight), 3);
    EXPECT_EQ(text().GetSelectionAlignment(), kAlignRight);
    EXPECT_TRUE(Enabled("fontType"));
    Click("deviceFonts");
    EXPECT_FALSE(Enabled("fontType"));
}

TEST_F(TextPage, APickerOpensOnItsValueAndKeepsItWhenDismissed)
{
    CTextObj& added = AddText(TextKind::Static);
    added.SelectAllText();
    added.SetSelectionAlignment(kAlignFullEveryLine);
    added.SetSelectionFontType(kFlashTypeFont);
    Select({&added});
    QString focused;
    WhenOpened([&](QWidget& popup) {
        // The focused button is identified by its tool tip, as the buttons are told apart by that.
        // The test for null covers the case in which nothing has the focus.
        focused = QApplication::focusWidget() ? QApplication::focusWidget()->toolTip() : QString();
        popup.close();
    });
    QTest::mouseClick(Find("justify"), Qt::LeftButton);
    EXPECT_EQ(focused, "Full justify all lines");
    EXPECT_EQ(Find<TypeButton>("justify")->Value(), kAlignFullEveryLine);

    // A type that its panel does not offer is shown until another is chosen.
    const auto text = [&] { return static_cast<CTextObj&>(*Scene().GetChildAt(0)).GetFontTypeInRange({0, 1}); };
    EXPECT_EQ(Find<TypeButton>("fontType")->Value(), kFlashTypeFont);
    int offered = 0;
    WhenOpened([&](QWidget& popup) {
        const QList<QAbstractButton*> buttons = popup.findChildren<QAbstractButton*>();
        offered = int(buttons.size());
        // The stored type has no button in this panel, so none may appear checked. Opening the
        // panel does not change the type; only the click does.
        EXPECT_TRUE(std::ranges::none_of(buttons, &QAbstractButton::isChecked));
        buttons[kAlignedVectorFont]->click();
    });
    QTest::mouseClick(Find("fontType"), Qt::LeftButton);
    EXPECT_EQ(offered, 4);
    EXPECT_EQ(text(), kAlignedVectorFont);
}

TEST(FontCombo, ListsEachFaceOnceWithTheKindOfItsFonts)
{
    CFontCombo combo;
    QStringList listed;
    for (int index = 0; index < combo.count(); ++index)
        listed << combo.itemText(index);
    // removeDuplicates returns how many entries it removed, so 0 means that no face is listed
    // twice.
    EXPECT_EQ(listed.removeDuplicates(), 0);
    for (const QString& face : GetGenericFaceNames()) {
        ASSERT_NE(combo.FindFontObj(face), nullptr) << face.toStdString();
        EXPECT_EQ(combo.FindFontObj(face)->kind, CFontObj::kGenericFace);
    }
    for (const QString& face : GetInstalledFonts()) {
        const CFontObj* font = combo.FindFontObj(face);
        ASSERT_NE(font, nullptr) << face.toStdString();
        EXPECT_EQ(font->kind, GetInstalledFontFormat(face) == FontFormat::TrueType ? CFontObj::kTrueTypeFace
                                                                                   : CFontObj::kOtherOutlineFace);
    }
    // Names that begin with @ are the variants for vertical writing that Windows lists beside the
    // normal faces; the combo leaves them out.
    EXPECT_TRUE(std::ranges::none_of(listed, [](const QString& face) { return face.startsWith(u'@'); }));
    // The list is sorted as the system's combo boxes sort, without regard to case.
    QStringList sorted = listed;
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(listed, sorted);
    EXPECT_GT(combo.GetDroppedWidth(), combo.fontMetrics().horizontalAdvance(listed.front()));
}

TEST(FontCombo, KeepsTheSixFacesChosenLastOnTopNewestFirst)
{
    CFontCombo combo;
    const int listed = combo.count();
    const auto recentItems = [&] {
        QStringList items;
        // Recent faces stand at the top and are marked through their item data, so counting stops
        // at the first entry of the ordinary list.
        for (int index = 0; combo.itemData(index).toInt() == CFontCombo::kRecentItem; ++index)
            items << combo.itemText(index);
        return items;
    };
    QStringList faces = GetGenericFaceNames();
    faces << GetInstalledFonts().front();
    // Six generic faces and one installed face make seven, one more than the list of recent faces
    // holds. The first one promoted has to drop out.
    ASSERT_EQ(faces.size(), 7);
    for (const QString& face : faces)
        combo.PromoteToRecent(face);
    const QStringList newestFirst = {faces[6], faces[5], faces[4], faces[3], faces[2], faces[1]};
    EXPECT_EQ(combo.GetRecentFonts(), newestFirst);
    EXPECT_EQ(recentItems(), newestFirst);
    // The recent entries are added to the ordinary list, not moved out of it, so the count grows
    // by six and then stays there.
    EXPECT_EQ(combo.count(), listed + 6);
    EXPECT_FALSE(combo.FindFontObj(faces[0])->inRecent);
    EXPECT_EQ(combo.GetSelectedFontName(), faces[6]);

    // Chosen again, a recent face moves to the top and is not listed twice among the recent ones.
    combo.PromoteToRecent(faces[3]);
    EXPECT_EQ(recentItems(), QStringList({faces[3], faces[6], faces[5], faces[4], faces[2], faces[1]}));
    EXPECT_EQ(combo.count(), listed + 6);
    // A name that the combo does not know is ignored and leaves the order as it was.
    combo.PromoteToRecent("No Such Face Anywhere");
    EXPECT_EQ(combo.GetRecentFonts().front(), faces[3]);

    // Choosing from the open list makes the face recent and commits it once.
    int commits = 0;
    QObject::connect(&combo, &CFontCombo::Committed, [&] { ++commits; });
    combo.show();
    combo.showPopup();
    // The first face is no longer among the recent ones, so the search finds its row in the
    // ordinary list.
    const int row = combo.findText(faces[0]);
    combo.view()->setCurrentIndex(combo.model()->index(row, 0));
    QTest::keyClick(combo.view(), Qt::Key_Return);
    EXPECT_FALSE(combo.view()->isVisible());
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(combo.GetSelectedFontName(), faces[0]);
    // The face moves to the top only after the list has closed, so the test waits for it. The
    // selection has to follow it to row 0 without a second commit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return combo.GetRecentFonts().front() == faces[0]; }));
    EXPECT_EQ(combo.GetSelectedFontName(), faces[0]);
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(combo.GetRecentFonts().size(), CFontCombo::kMaxRecent);
}

TEST(FontCombo, OnlyAListThatWasOpenClosesUpIntoTheRecentFaces)
{
    CFontCombo combo;
    const QString face = GetInstalledFonts().front();
    combo.SelectFontByName(face);
    // A page that is left hides its combo, whose list was never open.
    combo.show();
    combo.hide();
    combo.show();
    // A promotion is carried out later, through the event loop. Without this call the list would
    // look empty even if hiding the combo had started one.
    QCoreApplication::processEvents();
    EXPECT_TRUE(combo.GetRecentFonts().isEmpty());
    // A list closed without a choice still puts the shown face on top.
    combo.showPopup();
    combo.hidePopup();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !combo.GetRecentFonts().isEmpty(); }));
    EXPECT_EQ(combo.GetRecentFonts(), QStringList{face});
}

TEST(FontCombo, SelectsAFaceByNameOrTheDefaultFace)
{
    CFontCombo combo;
    const QString face = GetInstalledFonts().front();
    // The face is found regardless of case, and the combo reports it in its listed spelling.
    combo.SelectFontByName(face.toUpper());
    EXPECT_EQ(combo.GetSelectedFontName(), face);
    // An empty name stands for letters of several faces: nothing is selected, and the mixed mark
    // appears as the placeholder.
    combo.SelectFontByName({});
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.GetSelectedFontName(), "");
    EXPECT_EQ(combo.placeholderText(), "---");
    // Another face is chosen first, so that Arial afterwards comes from the fallback and is not
    // simply left over.
    combo.SelectFontByName("_typewriter");
    combo.SelectFontByName("No Such Face Anywhere");
    if (combo.findText("Arial") >= 0) {
        EXPECT_EQ(combo.GetSelectedFontName(), "Arial");
    } else {
        // Without the default face the missing one is named, with nothing chosen.
        EXPECT_EQ(combo.GetSelectedFontName(), "");
        EXPECT_EQ(combo.placeholderText(), "No Such Face Anywhere");
    }
}

TEST(FontCombo, ShowsTheSampleOfTheHighlightedFaceBesideTheListOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const bool atRightEdge : {false, true}) {
        SCOPED_TRACE(atRightEdge);
        CFontCombo combo;
        combo.resize(200, combo.sizeHint().height());
        // The combo is placed once near the left edge and once against the right edge, so the
        // sample has to change sides to stay on the screen.
        combo.move(atRightEdge ? screen.right() - 200 : screen.left() + 10, screen.top() + 10);
        combo.show();
        combo.showPopup();
        ASSERT_TRUE(combo.view()->isVisible());
        const QWidget* list = combo.view()->window();
        const QRect dropped(list->mapToGlobal(QPoint()), list->size());
        // As wide as its widest face, but no further than the edge of the work area.
        if (atRightEdge)
            EXPECT_LE(dropped.right(), screen.right());
        else
            EXPECT_GE(dropped.width(), combo.GetDroppedWidth());
        const CTipWnd& sample = *combo.GetSampleWnd();
        // Moves the highlight and waits, since the sample window may appear with a delay. It also
        // checks the face shown, or the sample of the previous face would pass.
        const auto highlight = [&](const QString& face) {
            combo.view()->setCurrentIndex(combo.model()->index(combo.findText(face), 0));
            return QTest::qWaitFor([&] { return sample.isVisible() && sample.GetShownFace() == face; });
        };
        ASSERT_TRUE(highlight("_serif"));
        EXPECT_EQ(sample.GetSampleFont().family(), MapDeviceFontName("_serif"));
        EXPECT_EQ(sample.GetSampleFont().pixelSize(), 18);
        EXPECT_TRUE(screen.contains(sample.geometry())) << sample.x();
        EXPECT_FALSE(sample.geometry().intersects(dropped));
        EXPECT_EQ(sample.x() < dropped.left(), atRightEdge);
        const QRect first = sample.geometry();
        ASSERT_TRUE(highlight("_typewriter"));
        // The sample follows the highlighted row, so another face has to put it at another height.
        EXPECT_NE(sample.geometry().top(), first.top());
        combo.hidePopup();
        EXPECT_FALSE(sample.isVisible());
        // Opened again on the same face, the sample comes back.
        combo.showPopup();
        ASSERT_TRUE(highlight(combo.GetSelectedFontName()));
        combo.hidePopup();
    }
}

} // namespace
} // namespace zanvo
