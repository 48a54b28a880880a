/*
 * Joins a line edit and a browse button into one field for a folder path. Typing is passed on as
 * TextEdited, while a pick in the dialog goes through SetValue and then emits Committed. The line
 * edit's text is the only copy of the path.
 */
#include "framework/controls/FolderEdit.h"

#include "framework/controls/FlatControls.h"
#include "framework/dialogs/FolderDialog.h"
#include "platform/StringTable.h"

#include <QBoxLayout>
#include <QLineEdit>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_TIP_BROWSE_FOR_FOLDER, 0, "Browse for the folder");

} // namespace

FolderEdit::FolderEdit(const QString& pickerTitle, QWidget* parent) : QWidget(parent), m_path(new QLineEdit)
{
    auto* browse = new CFlatButton("document-open-folder", IDS_TIP_BROWSE_FOR_FOLDER);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(1);
    layout->addWidget(m_path);
    layout->addWidget(browse);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(m_path);
    connect(m_path, &QLineEdit::textEdited, this, &FolderEdit::TextEdited);
    connect(browse, &CFlatButton::clicked, this, [this, pickerTitle] {
        CXFolderDialog picker(window(), pickerTitle, Value());
        if (picker.DoModal()) {
            SetValue(picker.GetFolderPath());
            emit Committed();
        }
    });
}

QString FolderEdit::Value() const
{
    return m_path->text();
}

void FolderEdit::SetValue(const QString& path)
{
    // setText clears the undo history and moves the cursor to the end even for equal text, so an
    // unchanged path is left alone.
    if (path != Value())
        m_path->setText(path);
}

} // namespace zanvo
