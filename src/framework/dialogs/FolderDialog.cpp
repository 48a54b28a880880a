/*
 * Runs Qt's file dialog in folder mode and also lets the user enter a folder that does not exist.
 * Accepting an existing folder stores it and closes the dialog; a missing one leads to an offer to
 * create it. The dialog stays open after that offer, so the new folder still has to be accepted.
 */
#include "framework/dialogs/FolderDialog.h"

#include "framework/dialogs/Dialog.h"
#include "framework/dialogs/FileIcons.h"
#include "platform/FileSpec.h"
#include "platform/Prompts.h"

#include <QLineEdit>
#include <QPushButton>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_FOLDER_NOT_CREATED, 6900, "Could not create folder\n%1");
ZANVO_TEXT(IDS_FOLDER_OFFER_CREATE, 6901, "The folder\n%1\ndoes not exist.\n\nDo you want the folder to be created?");

} // namespace

CXFolderDialog::CXFolderDialog(QWidget* parent, const QString& title, const QString& initialFolder)
    : QFileDialog(parent ? parent : DefaultDialogParent(), title)
{
    setFileMode(Directory);
    // A desktop's own dialog would not report a name that does not exist.
    setOptions(ShowDirsOnly | DontUseNativeDialog);
    ListFilesByName(*this);
    SetFolderPath(initialFolder);
    // Slots run in the order of their connection, so this one comes after the dialog's own, which
    // disables the button for an unknown name.
    if (const auto* name = findChild<QLineEdit*>())
        connect(name, &QLineEdit::textChanged, this, &CXFolderDialog::AllowMissingFolder);
}

void CXFolderDialog::SetFolderPath(const QString& path)
{
    m_folderPath = path;
    if (!path.isEmpty())
        setDirectory(ToLocalPath(path));
}

void CXFolderDialog::AllowMissingFolder()
{
    const auto* buttons = findChild<QDialogButtonBox*>();
    if (QPushButton* choose = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr)
        choose->setEnabled(true);
}

void CXFolderDialog::OfferToCreate(const QString& path)
{
    // mkpath also creates missing parent folders. The warning appears only if the user agreed and
    // creation failed.
    if (AskYesNo(IDS_FOLDER_OFFER_CREATE(path)) && !QDir().mkpath(path))
        ShowWarning(IDS_FOLDER_NOT_CREATED(path));
}

void CXFolderDialog::accept()
{
    // Cleaning resolves redundant parts: /a/b/../c becomes /a/c.
    const QString path = QDir::cleanPath(selectedFiles().value(0));
    if (QFileInfo(path).isDir()) {
        m_folderPath = path;
        done(Accepted);
    } else {
        OfferToCreate(path);
    }
}

} // namespace zanvo
