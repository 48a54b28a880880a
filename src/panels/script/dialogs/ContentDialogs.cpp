// The dialogs of the statements that name an item of the library.

#include "framework/commands/CommandRegistry.h"
#include "framework/commands/Menus.h"
#include "framework/controls/FlatControls.h"
#include "model/document/ZanvoDoc.h"
#include "model/library/ContentObj.h"
#include "panels/library/LibraryEditing.h"
#include "panels/library/LibraryPicker.h"
#include "panels/media/PlaySoundSettingsDlg.h"
#include "panels/script/dialogs/DialogKit.h"
#include "stage/commands/FileCommandIds.h"
#include "statements/ContentStatements.h"

#include <QBoxLayout>
#include <QMenu>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_TIP_CONTENT_IMPORT, 1325, "Import a sound into the library");
ZANVO_TEXT(IDS_TIP_CONTENT_RELOAD, 1329, "Reload the sound from its file");
ZANVO_TEXT(IDS_TIP_CONTENT_DELETE, 1324, "Delete the sound from the library");
ZANVO_TEXT(IDS_TIP_CONTENT_DETAILS, 1328, "Details of the sound");
ZANVO_TEXT(IDS_TIP_CONTENT_SETTINGS, 1331, "How the sound plays");
ZANVO_TEXT(IDS_CONTENT_RELOAD, 0, "Reload");
ZANVO_TEXT(IDS_CONTENT_DELETE, 0, "Delete");
ZANVO_TEXT(IDS_CONTENT_DETAILS, 0, "Details...");

// Shared by the buttons and the item menu, which both end in RunOnPicked. No value may equal
// kNoCommand, as ShowItemMenu takes that for a menu closed without a choice.
enum ContentCommand : CommandId { kReload = 1, kDelete, kDetails };

} // namespace

// Picks the library item that a statement names, and reaches the library's commands for it.
class CActionContentDlg : public CActionSubDlg, public ObjectPropertiesEditor {
public:
    CActionContentDlg(StatementDialogOwner* owner, QWidget* parent) : CActionSubDlg(owner, parent)
    {
        auto* column = new QVBoxLayout(this);
        auto* buttons = new QHBoxLayout;
        column->addLayout(buttons);
        const auto addButton = [this, buttons](const char* icon, const QString& tip, auto run) {
            auto* button = new CFlatButton(icon, tip);
            buttons->addWidget(button);
            connect(button, &QAbstractButton::clicked, this, run);
            return button;
        };
        // Import runs the application's own command and needs no picked item, so this button is
        // not kept in a member and is never disabled here.
        addButton("document-import", IDS_TIP_CONTENT_IMPORT, [] { Commands().Run(ID_IMPORT_SOUND_TO_LIBRARY); });
        m_reload = addButton("view-refresh", IDS_TIP_CONTENT_RELOAD, [this] { RunOnPicked(kReload); });
        m_delete = addButton("edit-delete", IDS_TIP_CONTENT_DELETE, [this] { RunOnPicked(kDelete); });
        m_details = addButton("document-properties", IDS_TIP_CONTENT_DETAILS, [this] { RunOnPicked(kDetails); });
        m_settings = addButton("configure", IDS_TIP_CONTENT_SETTINGS, [this] { EditSoundSettings(); });
        buttons->addStretch();
        m_picker = new LibraryPicker;
        m_picker->SetSource(LibraryPicker::Kind::Sounds, {16, 16}, true);
        m_picker->SetEditsOnDoubleClick(false);
        column->addWidget(m_picker, 1);
        // A pick is applied at once. ApplyAndUpdate stores it through StoreToStatement and then
        // shows the statement again.
        connect(m_picker, &LibraryPicker::Picked, this, [this] { ApplyAndUpdate(); });
        // The item that comes with the signal is not used; the menu acts on the picker's selected
        // item, as the buttons do.
        connect(m_picker, &LibraryPicker::MenuRequested, this,
                [this](CZanvoObj&, QPoint point) { ShowItemMenu(point); });
    }

    // Null without an owner, without a statement, or for a statement that names no library item.
    CActionContent* GetContentStatement() const { return dynamic_cast<CActionContent*>(GetStatement()); }

    bool StoreToStatement(bool recordUndo) override
    {
        CActionContent* statement = GetContentStatement();
        const CZanvoObj* picked = m_picker->GetSelectedItem();
        // Picking the item that the statement already names changes nothing and returns false, so
        // the script is not rewritten and no undo step is made. The statement refers to the item
        // by name, which makes the name the thing to compare.
        if (!statement || !picked || picked->GetName() == statement->contentName)
            return false;
        EndDirectEditing();
        statement->contentName = picked->GetName();
        ApplyToScript(recordUndo);
        return true;
    }

protected:
    void LoadFromStatement() override
    {
        const CActionContent* statement = GetContentStatement();
        m_picker->SelectItem(statement ? statement->GetContentObj() : nullptr);
        // Read back from the picker after selecting, so that the buttons follow what it really
        // shows and not what the statement asks for.
        const bool picked = m_picker->GetSelectedItem() != nullptr;
        // Reload needs more than a picked item, since not every item can be reloaded. The settings
        // depend on the statement as well, through HasSettings.
        m_reload->setEnabled(picked && CanReloadLibraryItem(*m_picker->GetSelectedItem()));
        m_delete->setEnabled(picked);
        m_details->setEnabled(picked);
        m_settings->setEnabled(picked && statement->HasSettings());
    }

private:
    // The statement changes only on OK, in one step, however often the sound was heard before.
    void EditSoundSettings()
    {
        const auto* statement = dynamic_cast<const CActionPlaySound*>(GetStatement());
        // The button can be pressed only for a statement with settings, but the statement is asked
        // for anew here and may be of another class or gone.
        if (!statement || !statement->HasSettings())
            return;
        CPlaySoundSettingsDlg dialog(this, statement->GetSoundHandle(), statement);
        if (!dialog.DoModal())
            return;
        // Fetched again because the statement may have been replaced while the modal dialog was
        // open. If it is no longer one that plays a sound, the settings are dropped.
        auto* edited = dynamic_cast<CActionPlaySound*>(GetStatement());
        if (!edited)
            return;
        // ApplyToAction writes into the statement, so direct editing has to end before it and not
        // just before the script is rewritten.
        EndDirectEditing();
        // False means that the settings are as they were, and the script text is then left alone.
        // The display is refreshed in both cases.
        if (dialog.ApplyToAction(*edited))
            ApplyToScript(true);
        UpdateFromStatement();
    }

    void ShowItemMenu(QPoint point)
    {
        if (!m_picker->GetSelectedItem())
            return;
        QMenu menu(this);
        AddMenuItems(menu,
                     {{kReload, IDS_CONTENT_RELOAD}, {kDelete, IDS_CONTENT_DELETE}, {kDetails, IDS_CONTENT_DETAILS}});
        // Takes the state that the last load gave the button, so menu and button agree without a
        // second check. Delete and Details need only a picked item, which was tested above.
        if (QAction* reload = FindMenuCommand(menu, kReload))
            reload->setEnabled(m_reload->isEnabled());
        const CommandId chosen = TrackPopupCommandNoUpdate(menu, point);
        if (chosen != kNoCommand)
            RunOnPicked(static_cast<ContentCommand>(chosen));
    }

    // Reload and Delete take the picked sound.
    void CollectItemsToReload(std::vector<CZanvoObj*>& items) const override { CollectPicked(items); }
    void CollectItemsToDelete(std::vector<CZanvoObj*>& items) const override { CollectPicked(items); }

    // Adds one item at most. With nothing picked, or an item that is no CContentObj, the list
    // stays as it came.
    void CollectPicked(std::vector<CZanvoObj*>& items) const
    {
        if (auto* item = dynamic_cast<CContentObj*>(m_picker->GetSelectedItem()))
            items.push_back(item);
    }

    void RunOnPicked(ContentCommand command)
    {
        auto* item = dynamic_cast<CContentObj*>(m_picker->GetSelectedItem());
        if (!item)
            return;
        // Only Details is handed the item. Reload and Delete find it through the two Collect
        // overrides, so those have to name the same item as here.
        switch (command) {
        case kReload: ReloadSelectedItems(); break;
        case kDelete: DeleteLibraryItems(nullptr); break;
        case kDetails: EditContentObj(*item); break;
        }
        // The command may have changed or deleted the item, so the selection and the buttons are
        // loaded again. The item pointer must not be used after the switch.
        UpdateFromStatement();
    }

    LibraryPicker* m_picker;
    QAbstractButton* m_reload;
    QAbstractButton* m_delete;
    QAbstractButton* m_details;
    QAbstractButton* m_settings;
};

// Adds nothing of its own: EditSoundSettings in the base already checks for a statement that plays
// a sound.
class CActionPlaySoundDlg : public CActionContentDlg {
public:
    using CActionContentDlg::CActionContentDlg;
};

// Preloading has nothing to set.
class CActionPreloadContentDlg : public CActionSubDlg {
public:
    using CActionSubDlg::CActionSubDlg;
};

namespace {

// Preloading is registered although it has nothing to set, so the lookup finds a dialog for it and
// not null.
const StatementDialogRegistration kContentDialogs[] = {
    {{"CActionPlaySound"}, NewStatementDialog<CActionPlaySoundDlg>},
    {{"CActionPreloadContent"}, NewStatementDialog<CActionPreloadContentDlg>},
};

} // namespace

} // namespace zanvo
