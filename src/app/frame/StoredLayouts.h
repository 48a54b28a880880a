#pragma once

#include "framework/commands/Menus.h"
#include "framework/docking/DockLayout.h"
#include "framework/standard/LayoutDialogs.h"

class QMainWindow;

namespace zanvo {

class DockArea;
class Toolbars;

// The settings section of the window's state. Each version of the program has its own.
QString WorkspaceSection();

// A low window gets two groups at its right side, a tall one three.
DockLayout BuildDefaultLayout(int windowHeight);

// Keeps the arrangement of panels and toolbars: the one of the last run, and those that the user has named. Each is a
// single settings value, so that an interrupted save cannot leave half of one.
class StoredLayouts : public SavedLayouts {
public:
    StoredLayouts(QMainWindow& window, DockArea& docks, Toolbars& toolbars);

    bool HasWorkspace() const;
    bool LoadWorkspace();
    // Sides that are folded away are stored unfolded.
    void SaveWorkspace();
    // False, with nothing changed, when it is missing or damaged.
    bool ApplyLayout(const QString& name);
    void ResetToDefaults();
    MenuItems LayoutItems() const;

    QStringList LayoutNames() const override;
    QString CurrentLayoutName() const override { return m_currentName; }
    bool IsLayoutChanged() const override { return Capture() != m_unchanged; }
    QString DefaultLayoutName() const override;
    void SetDefaultLayoutName(const QString& name) override;
    bool SaveLayout(const QString& name) override;
    void LoadLayout(const QString& name) override;
    bool RenameLayout(const QString& name, const QString& newName) override;
    bool DeleteLayout(const QString& name) override;
    void RestoreFactoryLayout() override;

private:
    QByteArray Capture() const;
    bool Restore(const QByteArray& state);
    void NoteCurrent(const QString& name);

    QMainWindow& m_window;
    DockArea& m_docks;
    Toolbars& m_toolbars;
    QString m_currentName;
    QByteArray m_unchanged;
    CommandMap m_commands{CommandScope::Frame};
};

} // namespace zanvo
