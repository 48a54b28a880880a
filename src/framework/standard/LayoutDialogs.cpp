/*
 * Lets the user name, save, load, rename and delete layouts through the SavedLayouts interface,
 * which does the storing. SaveCurrentLayoutDlg serves two ends: it saves the layout itself, but
 * for a rename it only settles the name and leaves the change to EditSavedLayoutsDlg. The latter
 * refills its list after each button, so captions and buttons follow the stored state.
 */
#include "framework/standard/LayoutDialogs.h"

#include "platform/Prompts.h"

#include <QBoxLayout>
#include <QListWidget>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_LAYOUT_SAVE_TITLE, 0, "Save Layout");
ZANVO_TEXT(IDS_LAYOUT_RENAME_TITLE, 7242, "Enter new name");
ZANVO_TEXT(IDS_LAYOUT_NAME, 0, "&Name");
ZANVO_TEXT(IDS_LAYOUT_OVERWRITE, 7285, "A layout by this name already exists.  Overwrite it?");
ZANVO_TEXT(IDS_LAYOUT_NOT_SAVED, 6198, "There was an error saving the layout '%1'");
ZANVO_TEXT(IDS_LAYOUTS_TITLE, 0, "Edit Layouts");
ZANVO_TEXT(IDS_LAYOUT_IS_DEFAULT, 7148, "Default");
ZANVO_TEXT(IDS_LAYOUT_LOAD, 0, "&Load");
ZANVO_TEXT(IDS_LAYOUT_RENAME, 0, "&Rename...");
ZANVO_TEXT(IDS_LAYOUT_DELETE, 0, "&Delete");
ZANVO_TEXT(IDS_LAYOUT_MAKE_DEFAULT, 7306, "Make Default");
ZANVO_TEXT(IDS_LAYOUT_CLEAR_DEFAULT, 7093, "Clear Default");
ZANVO_TEXT(IDS_LAYOUT_FACTORY_DEFAULT, 0, "&Factory Default");

constexpr int kSaveLayoutHelpId = 5133;
constexpr int kEditLayoutsHelpId = 5059;
constexpr int kNameWidth = 220;
constexpr int kNameRole = Qt::UserRole;

// Names differing only in case are one layout. The layout being renamed does not count.
QString TakenName(const SavedLayouts& layouts, const QString& name, const std::optional<QString>& renamed)
{
    for (const QString& other : layouts.LayoutNames()) {
        // When saving, `renamed` has no value and equals no name, so every layout counts. When
        // renaming "Main" to "MAIN", the match is the layout itself and the name is free.
        if (other.compare(name, Qt::CaseInsensitive) == 0 && other != renamed)
            return other;
    }
    return {};
}

} // namespace

QString LayoutCaption(const SavedLayouts& layouts, const QString& name)
{
    QString text = name;
    // Both marks can appear together: a changed current layout "Work" that is also the default
    // reads "Work (Default)*".
    if (name == layouts.DefaultLayoutName())
        text += QStringLiteral(" (%1)").arg(IDS_LAYOUT_IS_DEFAULT.Text());
    if (name == layouts.CurrentLayoutName() && layouts.IsLayoutChanged())
        text += u'*';
    return text;
}

SaveCurrentLayoutDlg::SaveCurrentLayoutDlg(SavedLayouts& layouts, QWidget* parent,
                                           const std::optional<QString>& renamed)
    : CXDialog(renamed ? IDS_LAYOUT_RENAME_TITLE : IDS_LAYOUT_SAVE_TITLE, parent),
      m_layouts(layouts),
      m_renamed(renamed)
{
    SetHelpId(kSaveLayoutHelpId);
    m_form.Add(IDS_LAYOUT_NAME, &Values::name).Widget()->setMinimumWidth(kNameWidth);
    // A name of blanks alone would be empty once Name() has trimmed it.
    m_form.AcceptIf([](const Values& v) { return !v.name.trimmed().isEmpty(); });
    m_form.SetValues({renamed.value_or(layouts.CurrentLayoutName())});
}

bool SaveCurrentLayoutDlg::OnOK()
{
    const QString name = Name();
    // This also asks when a layout is saved under its own current name, since it already exists.
    if (!TakenName(m_layouts, name, m_renamed).isEmpty()) {
        const Answer answer = ShowMessageBox(
            {.text = IDS_LAYOUT_OVERWRITE, .buttons = MessageButtons::YesNoCancel, .icon = MessageIcon::Question});
        // Cancel closes the whole dialog, while No only returns to it so that another name can be
        // typed.
        if (answer == Answer::Cancel)
            reject();
        if (answer != Answer::Yes)
            return false;
    }
    // For a rename nothing is stored here: returning true hands the agreed name to
    // EditSavedLayoutsDlg::Rename. A failed save keeps the dialog open with the name still in it.
    if (m_renamed || m_layouts.SaveLayout(name))
        return true;
    ShowWarning(IDS_LAYOUT_NOT_SAVED(name));
    return false;
}

EditSavedLayoutsDlg::EditSavedLayoutsDlg(SavedLayouts& layouts, QWidget* parent)
    : CXDialog(IDS_LAYOUTS_TITLE, parent, QDialogButtonBox::Ok), m_layouts(layouts), m_list(new QListWidget)
{
    SetHelpId(kEditLayoutsHelpId);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* contents = new QWidget;
    auto* row = new QHBoxLayout(contents);
    auto* buttons = new QVBoxLayout;
    row->setContentsMargins({});
    row->addWidget(m_list);
    row->addLayout(buttons);
    AddWidget(contents);

    const auto addButton = [this, buttons](const QString& text, std::function<void()> run) {
        auto* button = new QPushButton(text);
        button->setAutoDefault(false);
        buttons->addWidget(button);
        // `run` is captured by copy because the click comes long after addButton has returned. The
        // selection is read after the action, so a rename that has selected the new name keeps it,
        // and the refill brings the captions up to date.
        connect(button, &QPushButton::clicked, this, [this, run] {
            run();
            Fill(SelectedNames());
        });
        return button;
    };
    m_load = addButton(IDS_LAYOUT_LOAD, [this] {
        // front() needs a selected row; UpdateButtons enables Load, Rename and the default button
        // only when exactly one is selected.
        m_layouts.LoadLayout(SelectedNames().front());
        raise();
    });
    m_rename = addButton(IDS_LAYOUT_RENAME, [this] { Rename(); });
    m_delete = addButton(IDS_LAYOUT_DELETE, [this] {
        // SelectedNames() is a list of copied names, and the rows stay until the refill that
        // follows the loop.
        for (const QString& name : SelectedNames())
            m_layouts.DeleteLayout(name);
    });
    m_default = addButton(IDS_LAYOUT_MAKE_DEFAULT, [this] { ToggleDefault(); });
    addButton(IDS_LAYOUT_FACTORY_DEFAULT, [this] {
        // An empty name clears the default, so no saved layout stays marked as the one for
        // start-up.
        m_layouts.SetDefaultLayoutName({});
        m_layouts.RestoreFactoryLayout();
    });
    buttons->addStretch();

    connect(m_list, &QListWidget::itemSelectionChanged, this, &EditSavedLayoutsDlg::UpdateButtons);
    // Must come after the buttons are made, because Fill ends in UpdateButtons, which uses their
    // pointers.
    Fill({layouts.CurrentLayoutName()});
}

QStringList EditSavedLayoutsDlg::SelectedNames() const
{
    QStringList names;
    for (const QListWidgetItem* item : m_list->selectedItems())
        names.append(item->data(kNameRole).toString());
    return names;
}

void EditSavedLayoutsDlg::Fill(const QStringList& selected)
{
    QStringList names = m_layouts.LayoutNames();
    names.sort(Qt::CaseInsensitive);
    // Deletes the items, so the selection has to arrive as names and not as rows. Names that no
    // longer exist select nothing.
    m_list->clear();
    for (const QString& name : names) {
        // The item is created inside the list because setSelected has no effect on an item without
        // one. The bare name goes into the data, as the caption may carry marks.
        auto* item = new QListWidgetItem(LayoutCaption(m_layouts, name), m_list);
        item->setData(kNameRole, name);
        item->setSelected(selected.contains(name));
    }
    UpdateButtons();
}

void EditSavedLayoutsDlg::UpdateButtons()
{
    const QStringList names = SelectedNames();
    for (QPushButton* button : {m_load, m_rename, m_default})
        button->setEnabled(names.size() == 1);
    m_delete->setEnabled(!names.isEmpty());
    // Without a default the right side is a list of one empty string, which differs from an empty
    // selection.
    const bool isDefault = names == QStringList{m_layouts.DefaultLayoutName()};
    m_default->setText(isDefault ? IDS_LAYOUT_CLEAR_DEFAULT : IDS_LAYOUT_MAKE_DEFAULT);
}

void EditSavedLayoutsDlg::Rename()
{
    const QString name = SelectedNames().front();
    SaveCurrentLayoutDlg dialog(m_layouts, this, name);
    // The comparison is exact, so a change of case alone still goes on to the rename.
    if (!dialog.DoModal() || dialog.Name() == name)
        return;
    // The user has agreed to replace the layout of that name.
    if (const QString taken = TakenName(m_layouts, dialog.Name(), name); !taken.isEmpty())
        m_layouts.DeleteLayout(taken);
    // RenameLayout fails while another layout has the new name, which is why the replaced one is
    // deleted first. On success the new name is selected, as the old one is gone.
    if (m_layouts.RenameLayout(name, dialog.Name()))
        Fill({dialog.Name()});
}

void EditSavedLayoutsDlg::ToggleDefault()
{
    const QString name = SelectedNames().front();
    m_layouts.SetDefaultLayoutName(name == m_layouts.DefaultLayoutName() ? QString() : name);
}

} // namespace zanvo
