/*
 * Tests the script panel by comparing the script in the object, the text in the editor and the
 * statement that the assist pane edits. UpdateFromSelection brings the current object's script
 * into the editor, typing is stored back after a pause, and ApplyStatementEdit writes the edited
 * statement. Many tests also count undo steps, since each change should give one and mere viewing
 * none. Waits last a little longer than the double-click interval, so that a delayed store has
 * happened by then. Editor settings and the stored layout are shared between tests and are reset
 * by the fixture.
 */
#include "framework/script/ScriptEditorSettings.h"
#include "model/editing/UndoStep.h"
#include "model/symbol/EventList.h"
#include "panels/PanelFixture.h"
#include "panels/script/ActionPage.h"
#include "panels/script/ActionTree.h"
#include "panels/script/EventScriptDlg.h"
#include "statements/ExpressionStatements.h"
#include "statements/TimelineStatements.h"

#include <map>

namespace zanvo {
namespace {

class ScriptPanel : public PanelFixture {
protected:
    ScriptPanel()
    {
        // Reset before the panel opens, so the panel starts with the default settings.
        GetScriptEditorSettings().ResetToDefaults();
        page = &OpenPanel<CActionPage>(PanelId::Script, {500, 500});
    }
    ~ScriptPanel() override
    {
        // Layout kept in this section, such as the splitter's position, would otherwise carry over
        // into another test.
        DeleteProfileSection(u"ScriptPanel");
        GetScriptEditorSettings().ResetToDefaults();
    }

    ScriptEditCtrl& Editor() { return page->GetEditorDlg()->Editor(); }
    // Types into the editor and lets the pause after typing pass.
    void SetScript(CSymbolObj& object, const QString& text)
    {
        // Sets the script in the object directly, without the editor and its pause.
        const CDocUpdateBatch batch(&object);
        object.SetScriptText(text);
    }
    // Puts an empty selection at the offset and rebuilds the assist pane at once, so the edited
    // statement can be read right after the call. Offsets count QString units, as indexOf does.
    void PutCaret(int offset)
    {
        Editor().setFocus();
        Editor().SetSelection(offset, offset);
        page->RebuildAssistPane();
    }
    QString ScriptOf(const CSymbolObj& object) const { return object.GetScriptText(); }

    CActionPage* page = nullptr;
};

TEST_F(ScriptPanel, AStatementEditReplacesOnlyWhatChangedInOneUndoStep)
{
    // A handler that runs in the object itself needs no scene in its goto.
    CSymbolObj* button = AddRectangle(u"a"_qs);
    // In UTF-8 the two letters take two bytes each and the emoji four, but in a QString one unit
    // each and two. Behind the comment a byte offset is therefore 4 larger than a text offset, and
    // mixing them up would replace the wrong characters.
    const QString script = u"onSelfEvent (press) {\n    // Größe 😀\n    gotoAndPlay(5);\n}"_qs;
    SetScript(*button, script);
    Select({button});
    page->SetAssistShown(true);
    page->UpdateFromSelection();
    ASSERT_EQ(Editor().Text(), script);
    const int five = static_cast<int>(script.indexOf(u'5'));
    PutCaret(five);
    auto* statement = dynamic_cast<CActionGotoFrame*>(page->GetEditedStatement());
    ASSERT_NE(statement, nullptr);
    EXPECT_EQ(page->GetStatementRange().start, script.indexOf(u"goto"));
    // The statement's range starts at its name and stops before the semicolon.
    EXPECT_EQ(page->GetStatementRange().end, script.indexOf(u';'));

    const int undoSteps = UndoCount();
    statement->SetFrameText(u"7"_qs);
    page->ApplyStatementEdit(true);
    EXPECT_EQ(ScriptOf(*button), QString(script).replace(u'5', u'7'));
    EXPECT_EQ(Editor().Text(), ScriptOf(*button));
    EXPECT_EQ(UndoCount(), undoSteps + 1);
    EXPECT_EQ(UndoText(), u"Change statement Goes to a specific frame number\nGoto Frame Number"_qs);
    // The edit also changed the editor's text. After the pause this must not have been stored a
    // second time as typing.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    EXPECT_EQ(UndoCount(), undoSteps + 1);

    document.Undo();
    page->UpdateFromSelection();
    EXPECT_EQ(Editor().Text(), script);
}

TEST_F(ScriptPanel, AStatementEditAfterTypingIsUndoneAndRedoneFirst)
{
    // The scene's goto gains its scene, so the text grows and the folds move.
    Editor().setFocus();
    // The keys include no indent. The editor adds four spaces after the open brace and takes them
    // back for the closing one, as the text expected below shows.
    QTest::keyClicks(&Editor(), u"onFrame (1) {"_qs);
    QTest::keyClick(&Editor(), Qt::Key_Return);
    QTest::keyClicks(&Editor(), u"gotoAndPlay(5);"_qs);
    QTest::keyClick(&Editor(), Qt::Key_Return);
    QTest::keyClicks(&Editor(), u"}"_qs);
    // The typing has to be stored as a step of its own before the undo steps are counted.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QString typed = ScriptOf(Scene());
    ASSERT_EQ(typed, u"onFrame (1) {\n    gotoAndPlay(5);\n}"_qs);
    const int undoSteps = UndoCount();

    page->SetAssistShown(true);
    PutCaret(static_cast<int>(typed.indexOf(u'5')));
    auto* statement = dynamic_cast<CActionGotoFrame*>(page->GetEditedStatement());
    ASSERT_NE(statement, nullptr);
    statement->SetFrameText(u"7"_qs);
    page->ApplyStatementEdit(true);
    const QString changed = ScriptOf(Scene());
    // The goto also gains its scene, so only the new frame number at its end is checked, not the
    // whole text.
    ASSERT_TRUE(changed.contains(u"7)"_qs)) << changed.toStdString();
    EXPECT_EQ(UndoCount(), undoSteps + 1);

    // Undo stores what the panels hold before it undoes.
    workspace.CommitPanelEdits();
    // The statement edit has already been stored, so committing the panels adds no step that the
    // undo would take back instead.
    EXPECT_EQ(UndoCount(), undoSteps + 1);
    document.Undo();
    // Handles any queued events before the editor is compared with the object.
    QCoreApplication::processEvents();
    EXPECT_EQ(ScriptOf(Scene()), typed);
    EXPECT_EQ(Editor().Text(), typed);
    document.Redo();
    QCoreApplication::processEvents();
    EXPECT_EQ(ScriptOf(Scene()), changed);
    EXPECT_EQ(Editor().Text(), changed);
}

TEST_F(ScriptPanel, AScriptChangedElsewhereAfterTypingIsUndoneFirst)
{
    Editor().setFocus();
    QTest::keyClicks(&Editor(), u"onFrame (1) {"_qs);
    QTest::keyClick(&Editor(), Qt::Key_Return);
    QTest::keyClicks(&Editor(), u"play();"_qs);
    QTest::keyClick(&Editor(), Qt::Key_Return);
    QTest::keyClicks(&Editor(), u"}"_qs);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QString typed = ScriptOf(Scene());
    // A folded block, which the changed text no longer has where it was.
    Editor().SendScintilla(QsciScintillaBase::SCI_TOGGLEFOLD, 0);
    // Stores the fold with the object, so it belongs to the state that the undo returns to.
    page->ApplyChange();
    // The list holds the blocks that can be folded, each with a flag, not just the folded ones.
    ASSERT_TRUE(Editor().GetCollapsedBlocks().at(0).collapsed);
    {
        // The step ends with this block, before the undo that is to take it back.
        const UndoStep step(*document.GetDocObj(), u"Elsewhere"_qs);
        Scene().SetScriptText(u"onFrame (12) {\n    play();\n}"_qs);
    }
    ASSERT_EQ(Editor().Text(), ScriptOf(Scene()));
    document.Undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(ScriptOf(Scene()), typed);
    EXPECT_EQ(Editor().Text(), typed);
}

TEST_F(ScriptPanel, MovingTheCaretNeverChangesTheText)
{
    const QString script =
        u"on (press) {\n    if (a == 1) {\n        stop();\n    } else {\n        x = \"ü\";\n    }\n}\n// end"_qs;
    SetScript(Scene(), script);
    page->SetAssistShown(true);
    page->UpdateFromSelection();
    const int undoSteps = UndoCount();
    // The caret visits every offset, including the one behind the last character. On its way it
    // passes a handler's header, an if with else, a string with a non-ASCII letter, and a comment,
    // and the assist pane is rebuilt at each stop.
    for (int caret = 0; caret <= script.size(); ++caret) {
        PutCaret(caret);
        ASSERT_EQ(Editor().Text(), script) << caret;
    }
    // A change that was only scheduled would be stored during this wait and show up as an undo
    // step.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    EXPECT_EQ(ScriptOf(Scene()), script);
    EXPECT_EQ(UndoCount(), undoSteps);
}

TEST_F(ScriptPanel, AnEmptyLineGetsAFreeStatementAndAHeaderNone)
{
    const QString script = u"on (press) {\n\n}"_qs;
    SetScript(Scene(), script);
    page->SetAssistShown(true);
    page->UpdateFromSelection();
    // The first line has 12 characters and its line break is at offset 12, so 13 is the start of
    // the empty line.
    PutCaret(13);
    auto* free = dynamic_cast<CActionStatement*>(page->GetEditedStatement());
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->GetScriptText().trimmed(), u"");
    free->SetName(u"stop()"_qs);
    page->ApplyStatementEdit(true);
    // The free statement was given without a semicolon, and the panel added it. The line gets no
    // indent, as it had none.
    EXPECT_EQ(ScriptOf(Scene()), u"on (press) {\nstop();\n}");

    // On a handler's header the dialog is that of the selected event.
    {
        const CDocUpdateBatch batch(&Scene());
        Scene().GetEventList().SelectChildObject(Scene().GetEventAt(0));
    }
    // Offset 3 lies in the header, at the bracket. No statement is edited there, yet a dialog is
    // shown for the event selected above.
    PutCaret(3);
    EXPECT_EQ(page->GetEditedStatement(), nullptr);
    ASSERT_NE(FindDialogFor(*Scene().GetEventAt(0)), nullptr);
    EXPECT_NE(page->GetCurrentSubDialog(), nullptr);
    EXPECT_EQ(ScriptOf(Scene()), u"on (press) {\nstop();\n}");
}

TEST_F(ScriptPanel, TheSameKindOfStatementKeepsItsDialog)
{
    CSymbolObj* clip = AddRectangle(u"a"_qs);
    const QString script = u"onSelfEvent (press) {\n    stop();\n    play();\n    stop();\n    x = 1;\n}"_qs;
    SetScript(*clip, script);
    Select({clip});
    page->SetAssistShown(true);
    page->UpdateFromSelection();
    PutCaret(static_cast<int>(script.indexOf(u"stop")));
    // A QPointer turns null when its dialog is deleted, so a new dialog that happens to get the
    // same address is not mistaken for the old one.
    const QPointer<CActionSubDlg> first = page->GetCurrentSubDialog();
    ASSERT_NE(first, nullptr);
    // stop and play share one dialog, which stays when the caret moves between them; the
    // assignment further down needs another.
    PutCaret(static_cast<int>(script.indexOf(u"play")));
    EXPECT_EQ(page->GetCurrentSubDialog(), first);
    PutCaret(static_cast<int>(script.lastIndexOf(u"stop")));
    EXPECT_EQ(page->GetCurrentSubDialog(), first);
    PutCaret(static_cast<int>(script.indexOf(u"x =")));
    EXPECT_NE(page->GetCurrentSubDialog(), first);
    EXPECT_FALSE(page->GetCaption().isEmpty());
}

TEST_F(ScriptPanel, AMovieThatForbidsScriptEditsLeavesNoDialogAndNoErrorSwitch)
{
    CSymbolObj* clip = AddRectangle(u"a"_qs);
    const QString script = u"onSelfEvent (press) {\n    stop();\n}"_qs;
    SetScript(*clip, script);
    Select({clip});
    page->SetAssistShown(true);
    // Looks the button up again on each call, so no pointer is kept while the panel changes.
    const auto errorSwitch = [this] { return page->findChild<QToolButton*>(u"Highlight script errors"_qs); };
    // The object's state is loaded first and the caret placed afterwards, since the pane is
    // rebuilt for the caret.
    const auto caretOnStop = [&] {
        page->UpdateFromSelection();
        PutCaret(static_cast<int>(script.indexOf(u"stop")));
    };
    caretOnStop();
    ASSERT_NE(page->GetCurrentSubDialog(), nullptr);
    EXPECT_TRUE(errorSwitch()->isEnabled());

    // Locked properties of the current object lock its script too.
    clip->SetReadOnlyProperties(true);
    caretOnStop();
    EXPECT_EQ(page->GetCurrentSubDialog(), nullptr);
    EXPECT_FALSE(errorSwitch()->isEnabled());
    EXPECT_TRUE(Editor().isReadOnly());
    // Unlocking must bring back the dialog, the switch and the editor's write access, without
    // selecting the object anew.
    clip->SetReadOnlyProperties(false);
    caretOnStop();
    EXPECT_NE(page->GetCurrentSubDialog(), nullptr);
    EXPECT_TRUE(errorSwitch()->isEnabled());
    EXPECT_FALSE(Editor().isReadOnly());
}

TEST_F(ScriptPanel, SelectingAnEventMovesTheCaretToIt)
{
    const QString script = u"onFrame (1) {\n    a();\n}\nonFrame (2) {\n    b();\n}"_qs;
    SetScript(Scene(), script);
    page->UpdateFromSelection();
    CEventObj* second = Scene().GetEventAt(1);
    ASSERT_NE(second, nullptr);
    {
        // The event is selected in the object's list, not in the editor; the update below carries
        // the choice over to the caret.
        const CDocUpdateBatch batch(&Scene());
        Scene().GetEventList().SelectChildObject(second);
    }
    page->UpdateFromSelection();
    const int header = static_cast<int>(script.indexOf(u"onFrame (2)"));
    // The caret stands at the start of the header with nothing selected.
    EXPECT_EQ(Editor().GetSelection(), (EditorRange{header, header}));
    EXPECT_EQ(Editor().Text(), script);
}

TEST_F(ScriptPanel, TypingIsStoredAfterAPauseAsOneUndoStep)
{
    Editor().setFocus();
    QTest::keyClicks(&Editor(), u"onFrame (2) {"_qs);
    QTest::keyClick(&Editor(), Qt::Key_Return);
    QTest::keyClicks(&Editor(), u"play();"_qs);
    QTest::keyClick(&Editor(), Qt::Key_Return);
    QTest::keyClicks(&Editor(), u"}"_qs);
    // Counted after the last key but before the pause, while the typing is not yet stored. All of
    // the keys together then make one step.
    const int undoSteps = UndoCount();
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    EXPECT_EQ(ScriptOf(Scene()), u"onFrame (2) {\n    play();\n}");
    EXPECT_EQ(UndoCount(), undoSteps + 1);
    EXPECT_TRUE(UndoText().startsWith(u"Event script for "));
    // The stored text has been parsed into events, one for its single handler.
    EXPECT_EQ(Scene().GetEventList().GetChildCount(), 1);
}

// The main window's key routing passes every form of the line-break key on to the editor.
TEST_F(ScriptPanel, EachLineBreakKeyBreaksTheLineInThePanel)
{
    // Each case gives the key, its modifiers and the text that must result in both the editor and
    // the scene.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* typed;
    } cases[] = {
        {Qt::Key_Return, Qt::NoModifier, "onFrame (1) {\n    play();\n}"},
        {Qt::Key_Enter, Qt::KeypadModifier, "onFrame (1) {\n    play();\n}"},
        // Shift leaves the kit's own line break, which keeps the line's indent without adding one.
        {Qt::Key_Return, Qt::ShiftModifier, "onFrame (1) {\nplay();\n}"},
    };
    for (const auto& test : cases) {
        // The cases share one scene, so the editor is emptied before the next one is typed.
        Editor().SetText({});
        Editor().setFocus();
        QTest::keyClicks(&Editor(), u"onFrame (1) {"_qs);
        QTest::keyClick(&Editor(), test.key, test.modifiers);
        QTest::keyClicks(&Editor(), u"play();"_qs);
        QTest::keyClick(&Editor(), test.key, test.modifiers);
        QTest::keyClicks(&Editor(), u"}"_qs);
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        EXPECT_EQ(Editor().Text(), test.typed) << test.key << " " << test.modifiers.toInt();
        EXPECT_EQ(ScriptOf(Scene()), test.typed) << test.key << " " << test.modifiers.toInt();
    }
}

TEST_F(ScriptPanel, WhatWasJustTypedIsKeptWhenTheSelectionChanges)
{
    CSymbolObj* a = AddRectangle(u"a"_qs);
    CSymbolObj* b = AddRectangle(u"b"_qs);
    Select({a});
    page->UpdateFromSelection();
    Editor().setFocus();
    QTest::keyClicks(&Editor(), u"onSelfEvent (load) {"_qs);
    // There is no wait before the selection changes, so the typing is still pending. It has to go
    // to the object it was typed for, even though the handler is unfinished, and not to the newly
    // selected one.
    Select({b});
    page->UpdateFromSelection();
    EXPECT_EQ(ScriptOf(*a), u"onSelfEvent (load) {");
    EXPECT_EQ(Editor().Text(), u"");
}

TEST_F(ScriptPanel, FoldsAndCaretComeBackAfterSwitchingObjects)
{
    CSymbolObj* a = AddRectangle(u"a"_qs);
    CSymbolObj* b = AddRectangle(u"b"_qs);
    const QString script = u"on (press) {\n    a();\n}\non (release) {\n    b();\n}"_qs;
    SetScript(*a, script);
    SetScript(*b, u"on (press) {\n}"_qs);
    Select({a});
    page->UpdateFromSelection();
    ASSERT_EQ(Editor().Text(), script);
    Editor().setFocus();
    Editor().SendScintilla(QsciScintillaBase::SCI_TOGGLEFOLD, 3);
    // The selection lies in the first handler, outside the folded block, so both can be restored
    // independently.
    Editor().SetSelection(6, 8);
    // Stores the folds and the selection with the object before another one takes over the editor.
    page->ApplyChange();

    Select({b});
    page->UpdateFromSelection();
    EXPECT_EQ(Editor().Text(), ScriptOf(*b));
    Select({a});
    page->UpdateFromSelection();
    EXPECT_EQ(Editor().Text(), script);
    EXPECT_EQ(Editor().GetSelection(), (EditorRange{6, 8}));
    const std::vector<EditorBlock> blocks = Editor().GetCollapsedBlocks();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_FALSE(blocks[0].collapsed);
    EXPECT_TRUE(blocks[1].collapsed);

    // And after the movie has been saved and opened again.
    ASSERT_TRUE(document.OnSaveDocument(TestPath("script.zvo")));
    ASSERT_TRUE(document.OnOpenDocument(TestPath("script.zvo")));
    // Loading builds the movie's objects anew, so the object is fetched by its index and the old
    // pointer is no longer used.
    Select({&Child(0)});
    page->UpdateFromSelection();
    ASSERT_EQ(Editor().Text(), script);
    EXPECT_EQ(Editor().GetSelection(), (EditorRange{6, 8}));
    EXPECT_EQ(Editor().GetCollapsedBlocks(), blocks);
}

TEST_F(ScriptPanel, ReloadingInANarrowEditorLeavesTheLineStartsInView)
{
    CSymbolObj* a = AddRectangle(u"a"_qs);
    CSymbolObj* b = AddRectangle(u"b"_qs);
    const QString script = u"onSelfEvent (load) {\n    trace(\"a long enough line to scroll\");\n}"_qs;
    SetScript(*a, script);
    Select({a});
    page->UpdateFromSelection();
    Editor().setFocus();
    // The first line and its break take 21 characters, so offset 52 is column 31 of the second
    // line, far enough right to need sideways scrolling in a narrow editor.
    Editor().SetSelection(52, 52);
    page->ApplyChange();
    Select({b});
    page->UpdateFromSelection();
    // The panel is narrowed while the other object is shown, so the long line is loaded into an
    // editor that is already narrow.
    page->resize(120, 500);
    QCoreApplication::processEvents();
    Select({a});
    page->UpdateFromSelection();
    // Kept only for the failure messages; the offset while narrow is not checked.
    const long narrowOffset = Editor().SendScintilla(QsciScintillaBase::SCI_GETXOFFSET);
    page->resize(700, 500);
    QCoreApplication::processEvents();
    const long wideOffset = Editor().SendScintilla(QsciScintillaBase::SCI_GETXOFFSET);
    // Takes the caret to the start of its line, where the view has to be scrolled fully left. The
    // offset before this must be 0 as well, or the wide editor would still hide the line starts.
    Editor().SendScintilla(QsciScintillaBase::SCI_VCHOME);
    const long homeOffset = Editor().SendScintilla(QsciScintillaBase::SCI_GETXOFFSET);
    EXPECT_EQ(homeOffset, 0) << narrowOffset << " " << wideOffset;
    EXPECT_EQ(wideOffset, 0) << narrowOffset;
}

TEST_F(ScriptPanel, TheSplitterKeepsItsShareAndPanesSwitchOffWhenCramped)
{
    page->resize(400, 500);
    page->SetOutlineShown(true);
    // Positions count in parts of 16384, so 8192 is one half.
    page->MoveSplitter(8192);
    EXPECT_DOUBLE_EQ(page->GetSplitterFraction(), 0.5);
    // The editor would be too narrow.
    page->MoveSplitter(15000);
    EXPECT_DOUBLE_EQ(page->GetSplitterFraction(), 0.5);

    page->resize(180, 500);
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->IsOutlineShown());

    page->SetAssistShown(true);
    page->resize(400, 500);
    // The layout is in the profile once the workspace has shut down, so this comes before the
    // reads. The splitter's share is still 8192, although the outline was switched off.
    workspace.ShutDown();
    EXPECT_EQ(GetProfileInt(u"ScriptPanel", u"SplitterExpertVertical"), 8192);
    EXPECT_EQ(GetProfileInt(u"ScriptPanel", u"ExpertSplitterMode"), 0);
    EXPECT_EQ(GetProfileInt(u"ScriptPanel", u"MuggleMode"), 1);
}

TEST_F(ScriptPanel, TheOutlineMarksTheEventThatHoldsTheError)
{
    CSymbolObj* withEvents = AddRectangle(u"a"_qs);
    CSymbolObj* plain = AddRectangle(u"b"_qs);
    // The second handler has a syntax error in its call, the first has none.
    SetScript(*withEvents, u"on (press) {\n    a();\n}\non (release) {\n    b(;\n}"_qs);
    GetScriptEditorSettings().checkWhileTyping = true;
    ASSERT_FALSE(withEvents->IsScriptValid());
    const CEventObj* first = withEvents->GetEventAt(0);
    const CEventObj* second = withEvents->GetEventAt(1);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(CActionTree::IsMarkedForError(const_cast<CEventObj&>(*first)));
    EXPECT_TRUE(CActionTree::IsMarkedForError(const_cast<CEventObj&>(*second)));
    // Only the event is marked, not the object that holds it.
    EXPECT_FALSE(CActionTree::IsMarkedForError(*withEvents));
    EXPECT_FALSE(CActionTree::IsMarkedForError(*plain));

    // The script is still wrong, but without checking while typing no mark is shown.
    GetScriptEditorSettings().checkWhileTyping = false;
    EXPECT_FALSE(CActionTree::IsMarkedForError(const_cast<CEventObj&>(*second)));

    // A click on empty space offers the current object's menu without the commands for a clicked item.
    Select({plain});
    std::map<QString, bool> enabled;
    // Registered before the menu opens. Each action is stored under its text without the ampersand
    // and without the shortcut behind the tab, with whether it is enabled.
    WhenOpened<QMenu>([&enabled](QMenu& menu) {
        for (const QAction* action : menu.actions())
            enabled[action->text().remove(u'&').section(u'\t', 0, 0)] = action->isEnabled();
    });
    // Five pixels above the lower edge, below the rows of the tree.
    OpenContextMenu(page->GetTree()->viewport(), {5, page->GetTree()->viewport()->height() - 5});
    for (const QString& name : {u"Copy Object"_qs, u"Cut Object"_qs, u"Delete Object"_qs}) {
        ASSERT_TRUE(enabled.contains(name)) << name.toStdString();
        EXPECT_FALSE(enabled[name]) << name.toStdString();
    }
    EXPECT_TRUE(enabled.contains(u"Script"_qs));

    // Delete in the outline deletes nothing.
    Select({plain});
    page->GetTree()->setFocus();
    QTest::keyClick(page->GetTree(), Qt::Key_Delete);
    // Both rectangles are still in the scene.
    EXPECT_EQ(Scene().GetChildCount(), 2);
}

} // namespace
} // namespace zanvo
