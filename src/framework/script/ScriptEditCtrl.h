#pragma once

#include "framework/commands/CommandMap.h"
#include "framework/commands/CommandRegistry.h"

#include <Qsci/qsciscintilla.h>

#include <functional>
#include <vector>

namespace zanvo {

class ScriptColouring;
struct ScriptEditorSettings;

ZANVO_COMMAND(ID_SCRIPT_SHOW_OUTLINING, 33599, "Show or hide the outlining of blocks\nShow Outlining\nShow &Outlining");
ZANVO_COMMAND(ID_SCRIPT_COLLAPSE_ALL, 33601, "Collapse every block\nCollapse All\n&Collapse All");
ZANVO_COMMAND(ID_SCRIPT_EXPAND_ALL, 33602, "Expand every block\nExpand All\n&Expand All");
ZANVO_COMMAND(ID_SCRIPT_SHOW_LINE_NUMBERS, 33604,
              "Show or hide the line numbers\nShow Line Numbers\nShow &Line Numbers");
ZANVO_COMMAND(
    ID_SCRIPT_EDITOR_PREFERENCES, 33610,
    "Change the colours, font and indentation of the script editor\nScript Editor Preferences\n&Preferences...");
ZANVO_COMMAND(ID_SCRIPT_REFORMAT, 33619, "Indent the whole script by its braces\nReformat Script\nRe&format");
ZANVO_COMMAND(ID_SCRIPT_ADD_KEYWORD, 33666,
              "Colour the word at the caret as a keyword\nAdd to Custom Keywords\n&Add to Custom Keywords");
ZANVO_COMMAND(ID_SCRIPT_REMOVE_KEYWORD, 33667,
              "Stop colouring the word at the caret as a keyword\nRemove from Custom Keywords\n&Remove from Custom "
              "Keywords");

// A stretch of the text in UTF-16 offsets: from `start` up to, not including, `end`.
struct EditorRange {
    int start = 0;
    int end = 0;

    bool operator==(const EditorRange&) const = default;
};

// A block that the editor can fold, in UTF-16 offsets.
struct EditorBlock {
    int start = 0;
    int end = 0;
    bool collapsed = false;

    bool operator==(const EditorBlock&) const = default;
};

// What a syntax check has found. The offset is that of the first error, or -1.
struct ScriptCheckResult {
    bool valid = true;
    QString message;
    int offset = -1;
};

// The editor of object scripts. It colours the text with the script lexer, marks the line of the first syntax error
// while the author types, matches brackets, indents by braces and folds blocks. Every position that it answers or
// takes is a UTF-16 offset into Text(), whatever the control keeps inside. Undo belongs to the document: the
// editor records none of its own, and passes Undo and Redo on.
class ScriptEditCtrl : public QsciScintilla {
    Q_OBJECT

public:
    // How a text without a bound object is checked.
    enum class CheckMode { None, Object, Statements, Expression };

    explicit ScriptEditCtrl(QWidget* parent = nullptr);
    ~ScriptEditCtrl() override;

    QString Text() const;
    // Replaces everything without telling the host.
    void SetText(const QString& text);
    int OffsetToPosition(int offset) const;
    int PositionToOffset(int position) const;
    int Length() const;

    // Ordered; a caret gives two equal ends.
    EditorRange GetSelection() const;
    // An end before the start becomes the start.
    void SetSelection(int start, int end);
    int GetCaret() const;
    // The range is selected and replaced in one step. Answers where the new text begins.
    int ReplaceRange(int start, int end, const QString& text);
    // Scrolls just enough, then puts the caret at the start.
    void ScrollRangeIntoView(int start, int end);
    int GetFirstVisibleLine() const;
    void SetFirstVisibleLine(int line);

    std::vector<EditorBlock> GetCollapsedBlocks() const;
    // Applies a list only while its blocks are those of the text; false when they are not.
    bool RestoreCollapsedBlocks(const std::vector<EditorBlock>& blocks);

    // The range of the statement under the caret; -1, -1 for none.
    void SetStatementRange(int start, int end);
    EditorRange GetStatementRange() const { return m_statementRange; }

    // Check.
    void SetCheckMode(CheckMode mode) { m_checkMode = mode; }
    // In object mode the bound object checks its own script; `recheck` asks it to forget its last result.
    void SetObjectCheck(std::function<ScriptCheckResult(bool recheck)> check);
    void CheckSyntax();
    void RecheckSyntax();
    bool HasErrorMark() const { return m_errorLine >= 0; }
    int GetErrorLine() const { return m_errorLine; }

    // Settings.
    void ApplySettings();
    void ApplyFont();
    void SetEditable(bool editable);
    bool IsEditable() const { return m_editable; }
    void SetDisabledLook(bool on);
    // Whether words are coloured at all; read by the colouring.
    bool ColoursWords() const;

    // Editing.
    void ReformatText(bool reindent);
    void InsertSnippet(const QString& caption);
    // Moves to the partner of the bracket at or just before the caret.
    void GoToMatchingBracket();
    // The word that the keyword commands act on: the selection when it is all letters and digits, else the word at
    // the caret.
    QString GetKeywordCandidate() const;
    int GetMatchedBracket() const { return m_matchedBracket; }

signals:
    // The author has changed the text.
    void Edited();
    void FocusGained();
    void FocusLost();
    void Scrolled();
    void CaretMoved(int line, int column, bool overwrite);
    // Asks the host to store what has been typed, before an undo or redo.
    void StoreRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // The colours that the user has not chosen follow a change of the desktop's colours.
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void AddCommands();
    void ApplyColours();
    // The face alone, as a disabled script shows.
    void ApplyDisabledColours();
    void ApplyMargins();
    void SetOutlining(bool on);
    void ShowCurrentLine();
    void MarkError(const ScriptCheckResult& result);
    void RemoveErrorMark();
    void HighlightBracket(int offset);
    void ClearBracketHighlight();
    void OnTextChanged();
    void OnCaretMoved();
    void ReportCaret();
    void SetAllFolds(bool collapsed);
    void ToggleFold(int line);
    bool AnyFold(bool collapsed) const;
    // Shows the lines that no collapsed block holds any more: deleting a block's end leaves them hidden, where
    // nothing could show them again and painting them fails.
    void ShowStrayHiddenLines();
    void SelectBackquoteBlock(bool extend);
    void ChangeUserKeyword(bool add);
    bool HandleIndentKey(QKeyEvent& event);
    bool IndentSelectionInLine(bool outdent);
    void Replace(const struct TextReplacement& replacement);

    CommandMap m_commands{this};
    std::unique_ptr<ScriptColouring> m_colouring;
    CheckMode m_checkMode = CheckMode::None;
    std::function<ScriptCheckResult(bool recheck)> m_objectCheck;
    EditorRange m_statementRange{-1, -1};
    int m_errorLine = -1;
    int m_currentLine = -1;
    int m_matchedBracket = -1;
    int m_selectionAnchor = -1;
    bool m_editable = true;
    bool m_disabledLook = false;
    bool m_settingText = false;
    bool m_lastErrorState = false;
};

} // namespace zanvo
