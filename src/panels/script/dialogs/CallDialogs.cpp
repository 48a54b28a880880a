// The dialogs of the statements that run the script of a frame or a function.

#include "model/DocObj.h"
#include "model/symbol/SceneObj.h"
#include "panels/script/dialogs/ArgumentList.h"
#include "panels/script/dialogs/TargetDlg.h"
#include "statements/ExpressionStatements.h"
#include "statements/events/EventKinds.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_CALL_FRAME, 0, "Frame:");
ZANVO_TEXT(IDS_TIP_CALL_FRAME, 1253, "Frame label to call");
ZANVO_TEXT(IDS_TIP_CALL_LABELS, 1254, "Chose a frame label to call");
ZANVO_TEXT(IDS_CALL_FUNCTION_TARGET, 1027, "The object in which to find the function");
ZANVO_TEXT(IDS_CALL_FUNCTION_NAME, 0, "Function:");
ZANVO_TEXT(IDS_TIP_CALL_FUNCTION_NAME, 1251, "Name of the function to call");
ZANVO_TEXT(IDS_TIP_CALL_FUNCTION_PICKER, 1252, "Choose a function to call");
ZANVO_TEXT(IDS_CALL_ARGUMENTS, 0, "Arguments:");

// What the form shows of a call statement. The first function given to EditStatement fills it from
// the statement, and the second writes it back.
struct CallValues {
    QString target;
    StatementValue frame;
    bool operator==(const CallValues&) const = default;
};

} // namespace

// Edits a statement that calls a frame. The frame can be typed or picked from the labels of the
// timeline that the target names.
class CActionCallDlg : public TargetDlg<CActionCall, CallValues> {
public:
    CActionCallDlg(StatementDialogOwner* owner, QWidget* parent) : TargetDlg(owner, parent, {})
    {
        AddTargetRow();
        m_frame = new MarkedEdit({});
        m_frame->Edit().setToolTip(IDS_TIP_CALL_FRAME);
        m_frame->AddPicker(IDS_TIP_CALL_LABELS);
        m_form.AddControl(IDS_CALL_FRAME, &CallValues::frame, m_frame);
        EditStatement(
            [](CActionCall& s) {
                // The values are given in the order of the fields in CallValues, so a change of
                // that order has to be made here too.
                return CallValues{s.GetTarget(), s.frame};
            },
            [](CActionCall& s, const CallValues& v) {
                s.frame = v.frame;
                s.SetTarget(v.target);
            });
    }

protected:
    void LoadFromStatement() override
    {
        TargetDlg::LoadFromStatement();
        // The labels depend on the target, which may have changed since the last load. The picker
        // is therefore emptied and filled again on each load, or labels of the earlier target
        // would stay in it.
        m_frame->Picker()->SetItems({});
        CollectTargetNames(*m_frame->Picker(), GetEditedStatement());
        if (const CActionCall* statement = GetEditedStatement())
            m_frame->Picker()->SelectItemByText(statement->frame.text);
    }

private:
    MarkedEdit* m_frame;
};

namespace {

// The arguments are held as script texts in call order, the same list that ArgumentEditor takes
// and returns.
struct CallFunctionValues {
    QString target;
    QString name;
    QStringList arguments;
    bool operator==(const CallFunctionValues&) const = default;
};

// The functions that the statement can call: those of its script host, or of the scene for a script of the movie.
QStringList FunctionSignatures(const CActionObj* statement)
{
    // Without a statement or a host the result is an empty list, which disables the picker in the
    // dialog.
    const CZanvoObj* host = statement ? statement->GetScriptHost() : nullptr;
    if (host && host->IsDocObj())
        host = statement->FindSceneAncestor();
    // A host that links to another object offers the functions of the object at the end of its
    // chain. A null answer leaves the host as it is.
    if (host && host->ResolveLinkChain())
        host = host->ResolveLinkChain();
    const CSymbolObj* object = host ? host->AsSymbol() : nullptr;
    if (!object)
        return {};
    QStringList signatures;
    // The batch lives until the function returns, so it spans the whole walk over the object's
    // events.
    const CScriptEditBatch batch(object);
    for (const CEventObj* event : object->GetEventList().ChildrenOf<CEventObj>()) {
        // Events of other kinds are skipped. The signatures keep the order of the object's event
        // list.
        if (const auto* function = dynamic_cast<const CEventFunction*>(event))
            signatures.push_back(function->GetSignatureText());
    }
    return signatures;
}

} // namespace

// Edits a call of a function: the target, the function's name and its arguments. The name can be
// typed freely; the picker beside it only offers the functions found by FunctionSignatures.
class CActionCallFunctionDlg : public TargetDlg<CActionCallFunction, CallFunctionValues> {
public:
    CActionCallFunctionDlg(StatementDialogOwner* owner, QWidget* parent)
        : TargetDlg(owner, parent, {.tip = IDS_CALL_FUNCTION_TARGET})
    {
        AddTargetRow();
        m_form.AddControl(IDS_CALL_FUNCTION_NAME, &CallFunctionValues::name,
                          NewScriptEdit(1, IDS_TIP_CALL_FUNCTION_NAME));
        m_form.Beside();
        m_functions = NewPickerButton(IDS_TIP_CALL_FUNCTION_PICKER);
        m_form.AddWidget({}, m_functions);
        connect(m_functions, &CMenuButton::Committed, this, [this] {
            const QString signature = m_functions->GetText();
            // The picker lists whole signatures, but the statement needs the bare name. For
            // "add(a, b)" the bracket is at 3 and the name is "add"; a text with no bracket, or
            // with one at the start, is taken whole.
            const qsizetype open = signature.indexOf(u'(');
            const QString name = open > 0 ? signature.left(open) : signature;
            // Only the name is changed. The arguments already entered stay, even if the picked
            // function declares another number of parameters.
            m_form.Change([name](CallFunctionValues& v) { v.name = name; });
        });
        m_arguments = new ArgumentEditor;
        m_form.AddControl(IDS_CALL_ARGUMENTS, &CallFunctionValues::arguments, m_arguments);
        EditStatement(
            [](CActionCallFunction& s) {
                return CallFunctionValues{s.GetTarget(), s.functionName, s.arguments};
            },
            [](CActionCallFunction& s, const CallFunctionValues& v) {
                s.functionName = v.name;
                // The list is copied first and then completed in the statement, as the form's
                // values are const here. The texts x and an empty one are stored as x and "", so
                // no place between the commas is left blank.
                s.arguments = v.arguments;
                // An argument left empty passes the empty text.
                for (QString& argument : s.arguments) {
                    if (argument.isEmpty())
                        argument = QStringLiteral("\"\"");
                }
                s.SetTarget(v.target);
            });
    }

    ArgumentEditor& Arguments() const { return *m_arguments; }

protected:
    void LoadFromStatement() override
    {
        TargetDlg::LoadFromStatement();
        // Filled anew on each load, since the edited statement and its host can differ from those
        // of the last load.
        m_functions->SetItems({});
        const QStringList signatures = FunctionSignatures(GetEditedStatement());
        AddPickerItems(*m_functions, signatures);
        m_functions->setEnabled(!signatures.isEmpty());
    }

private:
    CMenuButton* m_functions;
    ArgumentEditor* m_arguments;
};

namespace {

// The constructors of these entries do the registering, so nothing needs to refer to the array.
// The name has to be the one the statement class is stored under, or the lookup does not find the
// dialog.
const StatementDialogRegistration kCallDialogs[] = {
    {{"CActionCall"}, NewStatementDialog<CActionCallDlg>},
    {{"CActionCallFunction"}, NewStatementDialog<CActionCallFunctionDlg>},
};

} // namespace

} // namespace zanvo
