/*
 * Runs the statement dialogs inside the real script panel, where caret, dialog, script text and
 * undo list have to stay in step. A test gives a clip its script and selects it, then puts the
 * caret into a statement, and the panel answers with the dialog for that statement. The clip must
 * be selected before the caret is placed, because the offset refers to the script then shown.
 * Edits made in the dialog are checked in the clip's text and, for undo, in the editor as well.
 */
#include "framework/script/ScriptEdit.h"
#include "framework/script/ScriptEditCtrl.h"
#include "model/MovieBuilding.h"
#include "model/symbol/SpriteObj.h"
#include "panels/PanelFixture.h"
#include "panels/script/ActionPage.h"
#include "panels/script/EventScriptDlg.h"
#include "panels/script/dialogs/ActionSubDlg.h"
#include "panels/script/dialogs/DialogKit.h"
#include "statements/TimelineStatements.h"

namespace zanvo {
namespace {

// The dialogs inside the script panel, which parses the statement under the caret and takes back its text.
class AssistPane : public PanelFixture {
protected:
    AssistPane() { Open(PanelId::Script); }

    CActionPage& Page() const { return *static_cast<CActionPage*>(panel); }

    CSpriteObj& ClipWithScript(const QString& script)
    {
        auto* clip = AddNamed<CSpriteObj>(Scene(), "clip");
        clip->SetScriptText(script);
        Select({clip});
        return *clip;
    }

    // The offset counts QString characters in the shown script. Equal ends make a plain caret, and
    // the events are processed so that the panel can react before a test asks for the dialog.
    void PutCaret(int offset)
    {
        Page().SetEditorSelection(offset, offset, true);
        Page().SetAssistShown(true);
        QCoreApplication::processEvents();
    }
};

TEST_F(AssistPane, AFrameSetInTheDialogReplacesOnlyItsTextInOneStep)
{
    // The comment ahead of the statement holds characters of several bytes. In UTF-8 they take 5
    // bytes more than their count in the QString, so a mix-up of bytes and characters would
    // replace the wrong text.
    const QString script = "onFrame (1) {\n    // café, 注释\n    gotoAndPlay(5);\n}\n";
    CSpriteObj& clip = ClipWithScript(script);
    PutCaret(static_cast<int>(script.indexOf("gotoAndPlay") + 3));
    const QString before = clip.GetScriptText();

    auto* dialog = Page().GetCurrentSubDialog();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dynamic_cast<CActionGotoFrame*>(dialog->GetStatement()));
    EXPECT_EQ(clip.GetScriptText(), before) << "moving the caret changes nothing";
    // Counted after the caret has moved, so the single step expected below belongs to the dialog's
    // edit alone.
    const int steps = document.GetUndoList().GetUndoCount();

    auto* frame = dialog->findChild<MarkedEdit*>();
    ASSERT_TRUE(frame);
    TypeInto(&frame->Edit(), "7");
    dialog->ApplyAndUpdate();

    EXPECT_EQ(clip.GetScriptText(), QString(before).replace("(5)", "(7)"));
    EXPECT_EQ(document.GetUndoList().GetUndoCount(), steps + 1);
    EXPECT_TRUE(document.GetUndoList().GetUndoDescription().startsWith("Change statement "));
    EXPECT_EQ(frame->Value().text, "7");

    document.Undo();
    QCoreApplication::processEvents();
    // The clip is fetched from the scene again, so the check does not depend on the undo keeping
    // the object that the earlier reference names.
    auto& restored = dynamic_cast<CSpriteObj&>(*Scene().GetChildAt(Scene().GetChildCount() - 1));
    EXPECT_EQ(restored.GetScriptText(), before);
    EXPECT_EQ(Page().GetEditorDlg()->Editor().Text(), before);
}

TEST_F(AssistPane, TheSameClassKeepsItsDialogAndAnotherReplacesIt)
{
    const QString script = "onFrame (1) {\n    stop();\n    play();\n    x = 1;\n}\n";
    ClipWithScript(script);
    PutCaret(static_cast<int>(script.indexOf("stop")));
    // A QPointer turns null if the panel deletes the dialog, so the comparisons below never use a
    // dangling address. stop and play must share one dialog, while the assignment needs another.
    const QPointer<CActionSubDlg> first = Page().GetCurrentSubDialog();
    ASSERT_TRUE(first);
    PutCaret(static_cast<int>(script.indexOf("play")));
    EXPECT_EQ(Page().GetCurrentSubDialog(), first.data());
    PutCaret(static_cast<int>(script.indexOf("x = 1")));
    QCoreApplication::processEvents();
    EXPECT_NE(Page().GetCurrentSubDialog(), first.data());
}

TEST_F(AssistPane, TypingAStatementOnAnEmptyLineReplacesTheDialogThatWroteIt)
{
    const QString script = "onFrame (1) {\n    \n}\n";
    CSpriteObj& clip = ClipWithScript(script);
    // The match starts at the line break, so 5 skips it and the four spaces: 13 + 5 = 18, the end
    // of the indentation. The applied text must keep those spaces and gain a semicolon.
    PutCaret(static_cast<int>(script.indexOf("\n    \n") + 5));
    QPointer<CActionSubDlg> dialog = Page().GetCurrentSubDialog();
    ASSERT_TRUE(dialog);
    auto* text = dialog->findChild<CXNoColourEditForScript*>();
    ASSERT_TRUE(text);
    TypeInto(text, "stop()");
    QTest::keyClick(text, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(clip.GetScriptText(), "onFrame (1) {\n    stop();\n}\n");
}

} // namespace
} // namespace zanvo
