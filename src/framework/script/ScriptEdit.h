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
    void SetAcceptExpression() { SetCheck(CheckAsExpression); }
    void SetAcceptStatements() { SetCheck(CheckAsStatements); }
    void SetAcceptAny() { SetCheck(CheckAsExpressionOrStatements); }
    // The text is the event script of an object, which `check` knows. Tab then indents instead of leaving.
    void SetAcceptEventScript(ScriptCheck check);
    // An empty function turns checking off.
    void SetCheck(ScriptCheck check);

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

private:
    void AddEditCommands();
    bool HandleEditorKey(const QKeyEvent& event);
    void Replace(const std::function<TextReplacement(const QString& script, qsizetype caret)>& replacementAt);
    void OnTextChanged();

    CommandMap m_commands{this};
    ScriptCheck m_check = CheckAsExpression;
    QTimer m_checkTimer;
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
    // An empty function turns checking off.
    void SetCheck(ScriptCheck check);
    bool IsInvalid() const;

private:
    void UpdateLook();

    ScriptCheck m_check = CheckAsExpression;
    bool m_scriptMode = false;
};

} // namespace zanvo
