#pragma once

#include "framework/commands/Menus.h"
#include "framework/controls/ChoiceControls.h"
#include "framework/controls/TextEdits.h"
#include "framework/script/ScriptCheck.h"

#include <QTimer>

namespace zanvo {

struct TextReplacement;

// The font of short script texts: the script font of the string table, or the system's fixed font without it.
QFont ScriptEditFont();

// A field for a short script. It indents as one types, and checks the text after a pause.
class CXNoColourEditForScript : public CXEditWithContextHandler {
    Q_OBJECT

public:
    // Accepts an expression until told otherwise.
    explicit CXNoColourEditForScript(int lines = 1, QWidget* parent = nullptr);

    // Off, this is a plain text field.
    void SetScriptFont(bool on);
    void SetAcceptAny() { SetMode(true, true, false); }
    void SetAcceptExpression() { SetMode(true, false, false); }
    void SetAcceptStatements() { SetMode(false, true, false); }
    // The text is the event script of the check context. Tab then indents instead of leaving the field.
    void SetAcceptEventScript() { SetMode(false, true, true); }
    // No check runs while there is no context, or while checking is off.
    void SetCheckContext(const ScriptCheckContext* context);
    void EnableChecking(bool on);

    void SetValue(const QString& text) override;
    void CheckNow();
    bool IsInvalid() const { return m_invalid; }

    // The editing commands and the operators and functions of the script language, at the pointer. A field without
    // an insert menu shows nothing.
    void ShowInsertMenu();
    // Replaces the selection with what a caption of the insert menu stands for.
    void InsertMenuText(const QString& caption);

protected:
    // The operators and functions that the insert menu offers below the editing commands.
    virtual MenuItems InsertMenuItems() const { return {}; }
    virtual void UpdateColour() {}
    bool HasScriptFont() const { return m_scriptFont; }

    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void SetMode(bool expressions, bool statements, bool eventScript);
    void AddEditCommands();
    bool HandleEditorKey(const QKeyEvent& event);
    bool MoveByWord(const QKeyEvent& event);
    void Replace(const std::function<TextReplacement(const QString& script, qsizetype caret)>& replacementAt);
    void OnTextChanged();
    QString Check(const QString& text) const;

    CommandMap m_commands{this};
    QTimer m_checkTimer;
    const ScriptCheckContext* m_checkContext = nullptr;
    bool m_acceptExpressions = true;
    bool m_acceptStatements = false;
    bool m_eventScript = false;
    bool m_checkingEnabled = true;
    bool m_scriptFont = false;
    bool m_invalid = false;
};

// A script field whose text is blue while it is valid and red while it is not.
class CXEditForScript : public CXNoColourEditForScript {
public:
    explicit CXEditForScript(int lines = 1, QWidget* parent = nullptr);

protected:
    void UpdateColour() override;
};

// A text that is typed or picked, and in script mode is coloured like a script field.
class CXComboBoxForScript : public TextCombo {
public:
    explicit CXComboBoxForScript(QWidget* parent = nullptr);

    void SetScriptMode(bool on);
    // Off, which it is at first, every text counts as valid.
    void EnableChecking(bool on);
    // The first checks the text as the event script of the context, the second as statements instead of an
    // expression.
    void SetCheckModes(bool inContext, bool asStatements);
    void SetCheckContext(const ScriptCheckContext* context);
    bool IsInvalid() const;

protected:
    // The text field has no menu of its own: a right click is the dialog's.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void UpdateLook();

    const ScriptCheckContext* m_checkContext = nullptr;
    bool m_checkingEnabled = false;
    bool m_checksInContext = false;
    bool m_checksStatements = false;
    bool m_scriptMode = false;
};

} // namespace zanvo
