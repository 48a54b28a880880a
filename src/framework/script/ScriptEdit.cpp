/*
 * Gives short script texts their fixed font, their indenting, their validity check and, in the
 * coloured classes, a text colour that shows the result. In the edit field a change restarts a
 * timer; when it runs out, CheckNow parses the text in the current mode, reports to the status bar
 * and calls the virtual UpdateColour. Keys go first to the word movement, then to the indenting
 * rules and last to the base class. The combo box shares the font, the colours and the checks but
 * has no timer: it checks again with each change of its text or its modes.
 */
#include "framework/script/ScriptEdit.h"

#include "framework/commands/EditCommandIds.h"
#include "framework/look/Look.h"
#include "framework/script/ScriptEditorSettings.h"
#include "framework/script/ScriptFormatting.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTextBlock>

namespace zanvo {

namespace {

// Only the active and inactive groups are set, so a disabled widget keeps its usual grey. An
// invalid colour assigns an untouched palette, which takes back a colour set earlier.
void SetTextColour(QWidget& widget, const QColor& colour)
{
    QPalette palette;
    if (colour.isValid()) {
        palette.setColor(QPalette::Active, QPalette::Text, colour);
        palette.setColor(QPalette::Inactive, QPalette::Text, colour);
    }
    widget.setPalette(palette);
}

constexpr int kScriptEditPointSize = 10;

} // namespace

QFont ScriptEditFont()
{
    QFont font(IDS_SCRIPT_EDITOR_FONT.Text(), kScriptEditPointSize);
    font.setStyleHint(QFont::TypeWriter);
    // QFontInfo describes the font that was really matched. If the named font is missing and a
    // proportional one stands in for it, columns would not line up, so the system's fixed font is
    // taken.
    if (QFontInfo(font).fixedPitch())
        return font;
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(kScriptEditPointSize);
    return font;
}

CXNoColourEditForScript::CXNoColourEditForScript(int lines, QWidget* parent) : CXEditWithContextHandler(lines, parent)
{
    setLineWrapMode(NoWrap);
    SetForwardContextMenu(true);
    SetScriptFont(true);
    AddEditCommands();
    // Single shot, so a burst of typing ends in one check: each change restarts the pause.
    m_checkTimer.setSingleShot(true);
    connect(&m_checkTimer, &QTimer::timeout, this, &CXNoColourEditForScript::CheckNow);
    connect(this, &QPlainTextEdit::textChanged, this, &CXNoColourEditForScript::OnTextChanged);
}

void CXNoColourEditForScript::AddEditCommands()
{
    const auto hasSelection = [this] { return textCursor().hasSelection(); };
    const auto writable = [this] { return !isReadOnly(); };
    m_commands.Add(ID_EDIT_CUT, [this] { cut(); }).EnabledIf(hasSelection).EnabledIf(writable);
    m_commands.Add(ID_EDIT_COPY, [this] { copy(); }).EnabledIf(hasSelection);
    m_commands.Add(ID_EDIT_PASTE, [this] { paste(); }).EnabledIf([this] { return canPaste(); });
    m_commands.Add(ID_EDIT_CLEAR, [this] { textCursor().removeSelectedText(); })
        .EnabledIf(hasSelection)
        .EnabledIf(writable);
    m_commands.Add(ID_EDIT_SELECT_ALL, [this] { selectAll(); });
    m_commands.Add(ID_EDIT_DESELECT_ALL, [this] {
        // textCursor() returns a copy; without setTextCursor the field would keep its selection.
        QTextCursor cursor = textCursor();
        cursor.clearSelection();
        setTextCursor(cursor);
    });
}

void CXNoColourEditForScript::SetScriptFont(bool on)
{
    if (std::exchange(m_scriptFont, on) == on)
        return;
    setFont(on ? ScriptEditFont() : QFont());
    UpdateColour();
}

void CXNoColourEditForScript::SetMode(bool expressions, bool statements, bool eventScript)
{
    const bool changed =
        expressions != m_acceptExpressions || statements != m_acceptStatements || eventScript != m_eventScript;
    m_acceptExpressions = expressions;
    m_acceptStatements = statements;
    m_eventScript = eventScript;
    // Only an event script keeps Tab for itself.
    setTabChangesFocus(!eventScript);
    // The same text may be valid in one mode and not in another, so a change of mode calls for a
    // new check.
    if (changed)
        OnTextChanged();
}

void CXNoColourEditForScript::SetCheckContext(const ScriptCheckContext* context)
{
    m_checkContext = context;
    OnTextChanged();
}

void CXNoColourEditForScript::EnableChecking(bool on)
{
    if (std::exchange(m_checkingEnabled, on) != on)
        OnTextChanged();
}

// Takes out carriage returns and turns a tab into one space: "a\tb\r\n" becomes "a b\n".
void CXNoColourEditForScript::SetValue(const QString& text)
{
    CXEditWithContextHandler::SetValue(QString(text).remove(u'\r').replace(u'\t', u' '));
}

// An emptied field loses its error colour at once; other texts wait until no change has come for
// the length of a double click.
void CXNoColourEditForScript::OnTextChanged()
{
    if (document()->isEmpty())
        CheckNow();
    else
        m_checkTimer.start(QApplication::doubleClickInterval());
}

// In event script mode the context must not be null. CheckNow sees to that, as it calls this only
// after the context has given an object. With both kinds accepted, or neither, an expression or
// statements will do.
QString CXNoColourEditForScript::Check(const QString& text) const
{
    if (m_eventScript)
        return m_checkContext->CheckAsEventScript(text);
    if (m_acceptStatements && !m_acceptExpressions)
        return CheckAsStatements(text);
    if (m_acceptExpressions && !m_acceptStatements)
        return CheckAsExpression(text);
    return CheckAsExpressionOrStatements(text);
}

void CXNoColourEditForScript::CheckNow()
{
    // Stops a pending timer, so that a direct call is not followed by a second check of the same
    // text.
    m_checkTimer.stop();
    const void* object = m_checkContext ? m_checkContext->GetCheckedObject() : nullptr;
    const bool checks = object && m_checkingEnabled && m_scriptFont && !document()->isEmpty();
    const QString problem = checks ? Check(Value()) : QString();
    // A valid text shows an empty message, which clears the one before. When no check runs, the
    // status bar is left alone, but the field still counts as valid from here on.
    if (checks)
        Host().ShowStatus(problem);
    m_invalid = !problem.isEmpty();
    UpdateColour();
}

void CXNoColourEditForScript::focusInEvent(QFocusEvent* event)
{
    CXEditWithContextHandler::focusInEvent(event);
    // Checked again, so that its message shows in the status bar; its colour stays until then.
    OnTextChanged();
}

// Runs as one edit block, so a single undo brings back both the selection and the replaced text.
// The selection goes first: the callback sees the text and the caret as they are without it, and
// its range refers to that text. Its caret refers to the text after the insertion.
void CXNoColourEditForScript::Replace(const std::function<TextReplacement(const QString&, qsizetype)>& replacementAt)
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const TextReplacement replacement = replacementAt(Value(), cursor.position());
    cursor.setPosition(static_cast<int>(replacement.from));
    cursor.setPosition(static_cast<int>(replacement.to), QTextCursor::KeepAnchor);
    cursor.insertText(replacement.text);
    cursor.endEditBlock();
    cursor.setPosition(static_cast<int>(replacement.caret));
    setTextCursor(cursor);
}

bool CXNoColourEditForScript::HandleEditorKey(const QKeyEvent& event)
{
    // Undo works on the typing first, and once that is used up on the document.
    const bool undoes = event.matches(QKeySequence::Undo);
    // These keys count as handled even when there is nothing to undo, so the base class does not
    // act on them a second time. In a dialog nothing is passed on to the document.
    if (undoes || event.keyCombination() == (Qt::CTRL | Qt::Key_Y)) {
        if (undoes ? document()->isUndoAvailable() : document()->isRedoAvailable())
            undoes ? undo() : redo();
        else if (!qobject_cast<QDialog*>(window()))
            Commands().Post(undoes ? ID_EDIT_UNDO : ID_EDIT_REDO);
        return true;
    }
    // In a field of one line Return and the brace have no indenting to do and go to the base
    // class.
    if (!IsMultiLine())
        return false;

    // The indent width is the script editor's; the rules are those of a short field.
    const ScriptEditorSettings& settings = GetScriptEditorSettings();
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        Replace([&settings](const QString& script, qsizetype caret) {
            return IndentForFieldNewLine(script, caret, settings.indentWidth);
        });
    else if (event.key() == Qt::Key_Tab && m_eventScript)
        Replace([&settings](const QString& script, qsizetype caret) {
            return IndentForFieldTab(script, caret, settings.indentWidth);
        });
    else if (event.text() == u"}")
        Replace([](const QString& script, qsizetype caret) { return IndentForFieldClosingBrace(script, caret); });
    else
        return false;
    if (event.key() == Qt::Key_Tab)
        emit Committed();
    return true;
}

// Ctrl and an arrow move by the words of the script language within a line, and to the next line at its end.
bool CXNoColourEditForScript::MoveByWord(const QKeyEvent& event)
{
    const bool forward = event.matches(QKeySequence::MoveToNextWord) || event.matches(QKeySequence::SelectNextWord);
    const bool backward =
        event.matches(QKeySequence::MoveToPreviousWord) || event.matches(QKeySequence::SelectPreviousWord);
    if (!forward && !backward)
        return false;
    const bool selects = event.matches(QKeySequence::SelectNextWord) || event.matches(QKeySequence::SelectPreviousWord);
    QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    const qsizetype inLine = cursor.positionInBlock();
    const QString line = block.text();
    const QTextCursor::MoveMode mode = selects ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    // At the end of a line the caret goes to the start of the next one, and at the start of a line
    // to the end of the one before.
    if (forward && inLine >= line.size()) {
        cursor.movePosition(QTextCursor::NextBlock, mode);
    } else if (backward && inLine == 0) {
        // Without a line above the second step must not run, or the caret would jump to the end of
        // the first line.
        if (cursor.movePosition(QTextCursor::PreviousBlock, mode))
            cursor.movePosition(QTextCursor::EndOfBlock, mode);
    } else {
        // The word functions count within the line, so the start of the block is added: word start
        // 5 in a block that begins at 20 is position 25.
        const qsizetype to = forward ? NextScriptWordStart(line, inLine) : PreviousScriptWordStart(line, inLine);
        cursor.setPosition(block.position() + static_cast<int>(to), mode);
    }
    setTextCursor(cursor);
    return true;
}

// Moving by words also works in a read-only or plain field, as it changes no text; undo, indenting
// and the closing brace need a writable script field.
void CXNoColourEditForScript::keyPressEvent(QKeyEvent* event)
{
    if (MoveByWord(*event))
        return;
    if (!m_scriptFont || isReadOnly() || !HandleEditorKey(*event))
        CXEditWithContextHandler::keyPressEvent(event);
}

void CXNoColourEditForScript::changeEvent(QEvent* event)
{
    CXEditWithContextHandler::changeEvent(event);
    if (event->type() == QEvent::ReadOnlyChange)
        UpdateColour();
}

void CXNoColourEditForScript::ShowInsertMenu()
{
    const MenuItems insertions = InsertMenuItems();
    if (insertions.empty())
        return;
    QMenu menu(this);
    AddMenuItems(menu, {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_CLEAR});
    UpdateMenuCommandUI(menu, this);
    if (!isReadOnly()) {
        menu.addSeparator();
        AddMenuItems(menu, insertions);
    }
    const CommandId chosen = TrackPopupCommandNoUpdate(menu, QCursor::pos());
    // The commands are looked up first, so the ids from InsertMenuItems must differ from those in
    // m_commands, or a caption would run a command instead of being inserted.
    if (m_commands.Find(chosen))
        Commands().Run(chosen, this);
    else if (chosen != kNoCommand)
        InsertMenuText(GetMenuCommandText(menu, chosen));
}

void CXNoColourEditForScript::InsertMenuText(const QString& caption)
{
    const TextReplacement insertion = InsertionForMenuText(caption);
    // The insertion's caret counts from the start of its own text: inserted at 10 with a caret of
    // 5, it leaves the caret at 15.
    Replace([&insertion](const QString&, qsizetype caret) {
        return TextReplacement{caret, caret, insertion.text, caret + insertion.caret};
    });
    setFocus();
}

CXEditForScript::CXEditForScript(int lines, QWidget* parent) : CXNoColourEditForScript(lines, parent)
{
    // The base constructor already sets the script font, but a virtual call made there does not
    // reach this class, so the first colouring is done here.
    CXEditForScript::UpdateColour();
}

void CXEditForScript::UpdateColour()
{
    if (isReadOnly())
        SetTextColour(*this, palette().color(QPalette::Disabled, QPalette::Text));
    else if (HasScriptFont())
        SetTextColour(*this, IsInvalid() ? kInvalidScriptColour : kValidScriptColour);
    else
        SetTextColour(*this, {});
}

CXComboBoxForScript::CXComboBoxForScript(QWidget* parent) : TextCombo(parent)
{
    // A right click is the dialog's, as it is on the script fields.
    lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    connect(this, &QComboBox::editTextChanged, this, &CXComboBoxForScript::UpdateLook);
}

void CXComboBoxForScript::SetScriptMode(bool on)
{
    if (std::exchange(m_scriptMode, on) == on)
        return;
    setFont(on ? ScriptEditFont() : QFont());
    UpdateLook();
}

void CXComboBoxForScript::EnableChecking(bool on)
{
    m_checkingEnabled = on;
    UpdateLook();
}

void CXComboBoxForScript::SetCheckModes(bool inContext, bool asStatements)
{
    m_checksInContext = inContext;
    m_checksStatements = asStatements;
    UpdateLook();
}

void CXComboBoxForScript::SetCheckContext(const ScriptCheckContext* context)
{
    m_checkContext = context;
    UpdateLook();
}

void CXComboBoxForScript::contextMenuEvent(QContextMenuEvent* event)
{
    // An ignored context menu event goes on to the parent widget.
    event->ignore();
}

// Works out the answer afresh on each call. Plain mode, disabled checking and an empty text count
// as valid, and so does a context check without a context or an object. The context check takes
// precedence over the choice between statements and expression.
bool CXComboBoxForScript::IsInvalid() const
{
    const QString text = Value();
    if (!m_scriptMode || !m_checkingEnabled || text.isEmpty())
        return false;
    if (m_checksInContext)
        return m_checkContext && m_checkContext->GetCheckedObject() &&
               !m_checkContext->CheckAsEventScript(text).isEmpty();
    return !(m_checksStatements ? CheckAsStatements(text) : CheckAsExpression(text)).isEmpty();
}

void CXComboBoxForScript::UpdateLook()
{
    const QColor colour = IsInvalid() ? kInvalidScriptColour : kValidScriptColour;
    // Outside script mode the invalid QColor gives the text field its ordinary colour back.
    SetTextColour(*lineEdit(), m_scriptMode ? colour : QColor());
}

} // namespace zanvo
