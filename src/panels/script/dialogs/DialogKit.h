#pragma once

#include "framework/controls/MenuButton.h"
#include "framework/form/Form.h"
#include "framework/script/ScriptEdit.h"
#include "panels/script/dialogs/ActionSubDlg.h"
#include "platform/StringTable.h"
#include "statements/ActionObj.h"

#include <QLabel>

namespace zanvo {

ZANVO_TEXT(IDS_TIP_CHOOSE_TYPE, 2939, "Choose a type");

// A statement dialog whose values are the struct V. The form writes only when a value differs from the statement's;
// it then sets all of them, and the statement's new text goes into the script.
template <class Statement, class V>
class StatementDlg : public CActionSubDlg {
public:
    using CActionSubDlg::CActionSubDlg;

    Statement* GetEditedStatement() const { return dynamic_cast<Statement*>(GetStatement()); }

protected:
    // `write` sets every value, in the order in which the statement's setters expect them.
    template <class Read, class Write>
    void EditStatement(Read read, Write write)
    {
        m_form.template Edit<Statement>({.objects = [this] { return OneOrNone(GetEditedStatement()); },
                                         .read = read,
                                         .write =
                                             [this, write](Statement& statement, const V& values, const V&) {
                                                 EndDirectEditing();
                                                 write(statement, values);
                                                 ApplyToScript(RecordsUndo());
                                             }});
    }

    Form<V> m_form{this};
};

// A dialog of one text between opening words and a closing mark, such as the condition of an if.
template <class Statement>
class OneTextDlg : public StatementDlg<Statement, QString> {
protected:
    OneTextDlg(StatementDialogOwner* owner, QWidget* parent, QString Statement::*member, const QString& opening,
               const QString& closing, CXNoColourEditForScript* edit);
};

// A field for a script expression, in the script font.
CXNoColourEditForScript* NewScriptEdit(int lines = 1, const QString& tip = {});

// A text beside a field, such as the parentheses around a condition.
inline QLabel* NewCaption(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A field for a value that is plain text or an expression, between marks that show which: quotes around a text that
// the script quotes, parentheses around an expression. It may have a check box that chooses, and a button with texts
// to pick.
class MarkedEdit : public QWidget {
    Q_OBJECT

public:
    struct Options {
        int lines = 1;
        // A check box that makes the value an expression.
        bool expressionToggle = true;
        // A valid expression is blue and an invalid one red; a plain text is never coloured.
        bool coloursExpressions = true;
    };

    explicit MarkedEdit(Options options, QWidget* parent = nullptr);

    StatementValue Value() const;
    void SetValue(const StatementValue& value);

    // Picking an item puts its text into the field. The button is shown only for plain text.
    CMenuButton& AddPicker(const QString& tip);
    CMenuButton* Picker() const { return m_picker; }
    CXNoColourEditForScript& Edit() const { return *m_edit; }
    QAbstractButton* ExpressionToggle() const { return m_toggle; }
    // For a field without a check box.
    void SetExpression(bool isExpression);
    void SetMarkersShown(bool shown);

signals:
    void Committed();

private:
    void ShowKind();

    QLabel* m_left;
    CXNoColourEditForScript* m_edit;
    CMenuButton* m_picker = nullptr;
    QLabel* m_right;
    QAbstractButton* m_toggle = nullptr;
    bool m_isExpression = false;
    bool m_markersShown = true;
};

// The marks beside a field: those of an expression, or those of a quoted text.
void SetMarkerIcons(QLabel& left, QLabel& right, bool isExpression);

// The objects that a script can address, by their paths from the script's own object, in a box where any path can
// also be typed.
class TargetChooser : public CXComboBoxForScript {
public:
    explicit TargetChooser(QWidget* parent = nullptr);

    // `leading` come first. Without a start object the list is empty.
    void FillTargetList(const CZanvoObj* start, bool listsAll, const QStringList& leading = {});
};

// Widens the list of a box to its widest item, never narrows it.
void FitDropDownWidth(QComboBox& box);

// The placed object from which the paths of a script in `event` of `object` begin.
const CZanvoObj* FindTargetListStart(const CZanvoObj* object, const CEventObj* event);
// The entries of the target list, in order.
QStringList CollectTargetPaths(const CZanvoObj& start, bool listsAll);

// The type names that a declaration or a catch offers, "*" for any type first.
QStringList ScriptTypeNames();
// A button that drops a list of texts to pick.
CMenuButton* NewPickerButton(const QString& tip);
void AddPickerItems(CMenuButton& button, const QStringList& items);

template <class Statement>
OneTextDlg<Statement>::OneTextDlg(StatementDialogOwner* owner, QWidget* parent, QString Statement::*member,
                                  const QString& opening, const QString& closing, CXNoColourEditForScript* edit)
    : StatementDlg<Statement, QString>(owner, parent)
{
    this->m_form.AddControl(
        opening, [](QString& v) -> QString& { return v; }, edit);
    if (!closing.isEmpty()) {
        this->m_form.Beside();
        this->m_form.AddWidget({}, NewCaption(closing));
    }
    this->EditStatement([member](Statement& s) { return s.*member; },
                        [member](Statement& s, const QString& text) { s.*member = text; });
}

} // namespace zanvo
