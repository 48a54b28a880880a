#pragma once

#include "model/symbol/SymbolObj.h"
#include "panels/script/dialogs/DialogKit.h"

namespace zanvo {

ZANVO_TEXT(IDS_STATEMENT_TARGET, 1033, "Target:");
ZANVO_TEXT(IDS_TIP_STATEMENT_TARGET, 1022, "The object upon which to apply this script");

// A statement dialog that begins with the target chooser. V has a member `target`, which is written first.
template <class Statement, class V>
class TargetDlg : public StatementDlg<Statement, V> {
protected:
    struct Chooser {
        // Lists objects that are no movie clips as well.
        bool listsAll = true;
        QString label = IDS_STATEMENT_TARGET;
        QString tip = IDS_TIP_STATEMENT_TARGET;
        // Entries before those of the movie.
        QStringList leading;
    };

    TargetDlg(StatementDialogOwner* owner, QWidget* parent, Chooser chooser)
        : StatementDlg<Statement, V>(owner, parent), m_options(std::move(chooser)), m_chooser(new TargetChooser)
    {
        m_chooser->setToolTip(m_options.tip);
    }

    // Where the dialog wants it, usually first.
    Field<V, TargetChooser> AddTargetRow() { return this->m_form.AddControl(m_options.label, &V::target, m_chooser); }

    // Fills the list before the form shows the target.
    void LoadFromStatement() override
    {
        m_chooser->FillTargetList(FindTargetListStart(this->GetScriptObject(), this->GetEvent()), m_options.listsAll,
                                  m_options.leading);
    }

    Chooser m_options;
    TargetChooser* m_chooser;
};

struct TargetValues {
    QString target;
    bool operator==(const TargetValues&) const = default;
};

// The target is the only value: tell target, remove, and the play and stop statements.
class CActionSetTargetDlg : public TargetDlg<CActionObj, TargetValues> {
    Q_OBJECT

public:
    CActionSetTargetDlg(StatementDialogOwner* owner, QWidget* parent) : CActionSetTargetDlg(owner, parent, true) {}

protected:
    CActionSetTargetDlg(StatementDialogOwner* owner, QWidget* parent, bool listsAll);
};

class CActionSetTargetDlgSpritesOnly : public CActionSetTargetDlg {
    Q_OBJECT

public:
    CActionSetTargetDlgSpritesOnly(StatementDialogOwner* owner, QWidget* parent)
        : CActionSetTargetDlg(owner, parent, false)
    {
    }
};

class CActionIfDroppedOnDlg : public CActionSetTargetDlg {
    Q_OBJECT

public:
    using CActionSetTargetDlg::CActionSetTargetDlg;
};

} // namespace zanvo
