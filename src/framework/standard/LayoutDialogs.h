#pragma once

#include "framework/dialogs/Dialog.h"
#include "framework/form/Form.h"

class QListWidget;

namespace zanvo {

// The named panel arrangements that the main frame keeps.
class SavedLayouts {
public:
    virtual ~SavedLayouts() = default;

    virtual QStringList LayoutNames() const = 0;
    virtual QString CurrentLayoutName() const = 0;
    // Whether the arrangement has changed since it was loaded or saved.
    virtual bool IsLayoutChanged() const = 0;
    // The one used at start-up; empty for none.
    virtual QString DefaultLayoutName() const = 0;
    virtual void SetDefaultLayoutName(const QString& name) = 0;

    virtual bool SaveLayout(const QString& name) = 0;
    virtual void LoadLayout(const QString& name) = 0;
    // Fails when another layout has the new name, even in another case.
    virtual bool RenameLayout(const QString& name, const QString& newName) = 0;
    virtual bool DeleteLayout(const QString& name) = 0;
    virtual void RestoreFactoryLayout() = 0;
};

// The layout's name as menus and lists show it: marked when it is the default, and when it is the current one and
// the arrangement has changed since.
QString LayoutCaption(const SavedLayouts& layouts, const QString& name);

// Asks for a layout's name: to save the current arrangement under it, or as the new name of `renamed`.
class SaveCurrentLayoutDlg : public CXDialog {
public:
    SaveCurrentLayoutDlg(SavedLayouts& layouts, QWidget* parent, const std::optional<QString>& renamed = std::nullopt);

    QString Name() { return m_form.Values().name.trimmed(); }

protected:
    bool OnOK() override;

private:
    struct Values {
        QString name;
        bool operator==(const Values&) const = default;
    };

    SavedLayouts& m_layouts;
    std::optional<QString> m_renamed;
    Form<Values> m_form{this};
};

// Lists the saved layouts, to load, rename and delete them and to choose the default.
class EditSavedLayoutsDlg : public CXDialog {
public:
    EditSavedLayoutsDlg(SavedLayouts& layouts, QWidget* parent);

private:
    QStringList SelectedNames() const;
    void Fill(const QStringList& selected);
    void UpdateButtons();
    void Rename();
    void ToggleDefault();

    SavedLayouts& m_layouts;
    QListWidget* m_list;
    QPushButton* m_load;
    QPushButton* m_rename;
    QPushButton* m_delete;
    QPushButton* m_default;
};

} // namespace zanvo
