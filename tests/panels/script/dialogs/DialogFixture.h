#pragma once

#include "framework/WidgetTesting.h"
#include "panels/script/dialogs/ActionSubDlg.h"
#include "stage/WorkspaceFixture.h"
#include "statements/LineConversion.h"
#include "statements/events/EventKinds.h"

#include <QPointer>

namespace zanvo {

// Stands in for the script panel: it parses one line into the statement that the dialog edits and, as the panel does,
// parses the statement's new text again whenever the dialog applies a change.
class TestDialogOwner : public StatementDialogOwner {
public:
    explicit TestDialogOwner(CSymbolObj& object)
        : m_object(object), m_event(std::make_unique<CEventAtFrame>(&object, 0))
    {
    }

    void SetLine(const QString& line) { m_statement = ConvertLine(line, *m_event); }
    void SetStatement(std::unique_ptr<CActionObj> statement)
    {
        m_statement = std::move(statement);
        m_statement->SetParent(m_event.get());
    }
    template <class T = CActionObj>
    T& Statement() const
    {
        return dynamic_cast<T&>(*m_statement);
    }

    // The event must have the script's object as its parent.
    template <class Event>
    Event& SetEvent(std::unique_ptr<Event> event)
    {
        Event& added = *event;
        m_statement.reset();
        m_listedEvent = nullptr;
        m_event = std::move(event);
        return added;
    }

    CActionObj* GetEditedStatement() const override { return m_statement.get(); }
    // An event in its object's own list, which the dialog then edits in place.
    void SetListedEvent(CEventObj& event) { m_listedEvent = &event; }

    CEventObj* GetCurrentEvent() const override { return m_listedEvent ? m_listedEvent : m_event.get(); }
    CSymbolObj* GetScriptObject() const override { return &m_object; }
    void ApplyStatementEdit(bool recordUndo) override
    {
        applied.push_back(m_statement->GetScriptText());
        undoSteps += recordUndo;
        SetLine(applied.back());
    }

    QStringList applied;
    int undoSteps = 0;

private:
    CSymbolObj& m_object;
    std::unique_ptr<CEventObj> m_event;
    CEventObj* m_listedEvent = nullptr;
    std::unique_ptr<CActionObj> m_statement;
};

class DialogFixture : public WorkspaceFixture {
protected:
    // The dialog of the statement that the line holds, shown and loaded.
    CActionSubDlg& Open(const QString& line)
    {
        owner.SetLine(line);
        const StatementDialogFactory factory = FindDialogFor(owner.Statement());
        if (!factory)
            throw std::runtime_error("no dialog for " + line.toStdString());
        dialog.reset(factory(&owner, nullptr));
        dialog->resize(420, 120);
        dialog->Load();
        ShowActive(*dialog);
        return *dialog;
    }

    // The dialog of the event.
    CActionSubDlg& OpenEvent(CEventObj& event)
    {
        dialog.reset(FindDialogFor(event)(&owner, nullptr));
        dialog->resize(420, 160);
        dialog->Load();
        ShowActive(*dialog);
        return *dialog;
    }

    template <class Control = QWidget>
    Control* Find(const QString& name) const
    {
        return ControlOf<Control>(*dialog, name);
    }

    static void Settle() { QCoreApplication::processEvents(); }

    TestDialogOwner owner{Scene()};
    std::unique_ptr<CActionSubDlg> dialog;
};

} // namespace zanvo
