/*
 * Saves and restores the arrangement of panels, toolbars and status bar, both as the workspace of
 * the program and as layouts the user names. Capture and Restore are the two ends of one JSON
 * format, and the other methods differ mainly in the settings section they read or write.
 * NoteCurrent records which layout is in use and what it looked like, so it must run after the
 * window has taken on that layout. When no stored layout can be used, BuildDefaultLayout supplies
 * one from the window height.
 */
#include "app/frame/StoredLayouts.h"

#include "app/documents/FileLists.h"
#include "app/frame/Toolbars.h"
#include "framework/docking/DockArea.h"
#include "platform/Product.h"
#include "platform/Prompts.h"
#include "platform/Settings.h"
#include "stage/commands/ViewCommandIds.h"
#include "stage/commands/WindowCommandIds.h"
#include "stage/workspace/Panels.h"

#include <QJsonDocument>
#include <QMainWindow>
#include <QScreen>
#include <QStatusBar>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_LAYOUT_DAMAGED, 0, "The layout '%1' could not be loaded.");

constexpr QStringView kLayoutsSection = u"StoredLayouts";
constexpr QStringView kNameEntry = u"Name";
constexpr QStringView kStateEntry = u"State";
constexpr Option<QString> kDefaultLayout{kLayoutsSection, u"defaultLayout"};

constexpr int kTallWindow = 740;
// Wide enough for the widest property and effect page at 1366 pixels, so that none scrolls sideways.
constexpr int kRightSideWidth = 424;
constexpr int kLowTimelineHeight = 150;
constexpr int kTallTimelineHeight = 190;

// A name may hold any character; a section may not.
QString SectionOf(const QString& name)
{
    // Lower case makes names that differ just in case share one section, and hex digits keep it
    // free of special characters: "Ab" becomes "StoredLayouts/6162". A change to this scheme would
    // orphan the layouts already stored.
    return kLayoutsSection.toString() + u'/' + QString::fromLatin1(name.toLower().toUtf8().toHex());
}

QList<int> Ids(std::initializer_list<PanelId> panels)
{
    QList<int> ids;
    for (const PanelId panel : panels)
        ids.append(static_cast<int>(panel));
    return ids;
}

bool HasLayoutSection(const QString& name)
{
    return HasProfileEntry(SectionOf(name), kNameEntry);
}

} // namespace

QString WorkspaceSection()
{
    // The version is part of the name, so each version keeps its own workspace. The status bar
    // stores its tab width here too.
    return u"Settings "_qs + GetProgramProductVersion();
}

DockLayout BuildDefaultLayout(int windowHeight)
{
    using enum PanelId;
    // A height of 740 still counts as low; 741 is tall and splits the upper right panels into two
    // groups.
    const bool tall = windowHeight > kTallWindow;
    DockLayout layout(static_cast<int>(Layout));
    layout.Centre().panels += Ids({Script});
    layout.AddGroup({.panels = Ids({Timeline}), .side = DockSide::Top});
    if (tall) {
        layout.AddGroup({.panels = Ids({Transform, Reshape}), .share = 230});
        layout.AddGroup({.panels = Ids({Properties, Parameters}), .share = 400});
    } else {
        layout.AddGroup({.panels = Ids({Properties, Transform, Reshape}), .share = 400});
    }
    layout.AddGroup({.panels = Ids({Outline, Content, Components, Effect}), .share = 280});
    layout.SideState(DockSide::Right).size = kRightSideWidth;
    layout.SideState(DockSide::Top).size = tall ? kTallTimelineHeight : kLowTimelineHeight;

    // Has to follow the groups above. A panel that none of them holds gets a hidden floating
    // group, so that it has a place to appear when it is first shown.
    for (const PanelId panel : AllPanels()) {
        if (!layout.GroupOf(static_cast<int>(panel))) {
            layout.AddGroup({.panels = Ids({panel}),
                             .side = panel == Debug ? DockSide::Bottom : DockSide::Right,
                             .floating = true});
            layout.SetHidden(static_cast<int>(panel), true);
        }
    }
    return layout;
}

StoredLayouts::StoredLayouts(QMainWindow& window, DockArea& docks, Toolbars& toolbars)
    : m_window(window), m_docks(docks), m_toolbars(toolbars)
{
    m_commands.Add(ID_RESET_LAYOUT_TO_DEFAULTS, [this] { ResetToDefaults(); });
    m_commands.Add(ID_SAVE_LAYOUT, [this] { SaveCurrentLayoutDlg(*this, &m_window).DoModal(); });
    m_commands.Add(ID_EDIT_LAYOUTS, [this] { EditSavedLayoutsDlg(*this, &m_window).DoModal(); });
    // The position in the id range is the position in LayoutNames, the same order in which
    // LayoutItems hands out ids. Slots past the last name are disabled, which keeps the index
    // within the list.
    m_commands.AddRange(ID_FIRST_LAYOUT, ID_LAST_LAYOUT, [this](int index) { LoadLayout(LayoutNames()[index]); })
        .Update([this](CommandState& state) {
            const QString name = LayoutNames().value(state.id - ID_FIRST_LAYOUT);
            state.enabled = !name.isEmpty();
            state.checked = name == m_currentName;
        });
}

QByteArray StoredLayouts::Capture() const
{
    // Qt's toolbar state is binary and JSON holds text, hence the base64. isHidden() tells whether
    // the bar itself was hidden, even while the window is not on screen.
    const QJsonObject state{{"panels", m_docks.Layout().ToJson()},
                            {"toolbars", QString::fromLatin1(m_window.saveState().toBase64())},
                            {"statusBar", !m_window.statusBar()->isHidden()}};
    return QJsonDocument(state).toJson(QJsonDocument::Compact);
}

bool StoredLayouts::Restore(const QByteArray& bytes)
{
    const QJsonObject state = QJsonDocument::fromJson(bytes).object();
    const std::optional<DockLayout> layout = DockLayout::FromJson(state["panels"].toObject(), BuildDefaultLayout(0));
    // Both parts are tried before the panels are touched, and the toolbars just when the panels
    // could be read. Empty input ends here, since restoreState refuses an empty state.
    if (!layout || !m_window.restoreState(QByteArray::fromBase64(state["toolbars"].toString().toLatin1())))
        return false;
    m_docks.SetLayout(*layout);
    m_window.statusBar()->setVisible(state["statusBar"].toBool(true));
    return true;
}

void StoredLayouts::NoteCurrent(const QString& name)
{
    m_currentName = name;
    m_unchanged = Capture();
}

bool StoredLayouts::HasWorkspace() const
{
    return HasProfileEntry(WorkspaceSection(), kStateEntry);
}

bool StoredLayouts::LoadWorkspace()
{
    return Restore(GetProfileBinary(WorkspaceSection(), kStateEntry));
}

void StoredLayouts::SaveWorkspace()
{
    // Hidden panels and collapsed sides are passing states. They are undone in the live window
    // before the capture, so that the stored workspace has its panels in view.
    if (m_docks.ArePanelsHidden())
        m_docks.ToggleHidePanels();
    for (const DockSide side : kOuterDockSides)
        m_docks.SetCollapsed(side, false);
    WriteProfileBinary(WorkspaceSection(), kStateEntry, Capture());
}

bool StoredLayouts::ApplyLayout(const QString& name)
{
    if (!Restore(GetProfileBinary(SectionOf(name), kStateEntry)))
        return false;
    // A failed restore leaves the current name and its snapshot alone.
    NoteCurrent(name);
    Commands().Post(ID_FIT_STAGE);
    return true;
}

void StoredLayouts::LoadLayout(const QString& name)
{
    if (!ApplyLayout(name))
        ShowError(IDS_LAYOUT_DAMAGED(name));
}

void StoredLayouts::RestoreFactoryLayout()
{
    const int desktop = m_window.screen()->availableSize().height();
    // A maximized window, or one on a low desktop, is judged by the height of the desktop. A
    // window 700 high on a desktop of 1040 gets the low arrangement, but the tall one when
    // maximized.
    const bool fillsDesktop = m_window.isMaximized() || desktop <= kTallWindow;
    m_toolbars.ResetArrangement();
    m_window.statusBar()->show();
    m_docks.SetLayout(BuildDefaultLayout(fillsDesktop ? desktop : m_window.frameSize().height()));
    NoteCurrent({});
    if (m_window.isVisible())
        Commands().Post(ID_FIT_STAGE);
}

void StoredLayouts::ResetToDefaults()
{
    // The user's default layout comes first. If it is unset or cannot be restored, the factory
    // layout follows without an error message, unlike in LoadLayout.
    if (DefaultLayoutName().isEmpty() || !ApplyLayout(DefaultLayoutName()))
        RestoreFactoryLayout();
}

QStringList StoredLayouts::LayoutNames() const
{
    QStringList names;
    for (const QString& key : ListProfileSubsections(kLayoutsSection))
        names.append(GetProfileString(kLayoutsSection.toString() + u'/' + key, kNameEntry));
    // The section keys are hex, so the names come from the entries inside. A section without a
    // name is dropped.
    names.removeAll(QString());
    names.sort(Qt::CaseInsensitive);
    return names;
}

MenuItems StoredLayouts::LayoutItems() const
{
    MenuItems items;
    CommandId id = ID_FIRST_LAYOUT;
    // Both ends of the id range count, hence the 1: ids 100 to 109 would hold 10 layouts. Further
    // names get no menu item.
    for (const QString& name : LayoutNames().mid(0, ID_LAST_LAYOUT - ID_FIRST_LAYOUT + 1)) {
        items.emplace_back(id++, MenuText(LayoutCaption(*this, name)));
    }
    return items;
}

QString StoredLayouts::DefaultLayoutName() const
{
    return kDefaultLayout.Get();
}

void StoredLayouts::SetDefaultLayoutName(const QString& name)
{
    kDefaultLayout.Set(name);
}

bool StoredLayouts::SaveLayout(const QString& name)
{
    // Saving under an existing name replaces that layout, even if the case differs. The result
    // tells whether the settings could be flushed.
    WriteProfileString(SectionOf(name), kNameEntry, name);
    WriteProfileBinary(SectionOf(name), kStateEntry, Capture());
    NoteCurrent(name);
    return FlushSettings();
}

bool StoredLayouts::RenameLayout(const QString& name, const QString& newName)
{
    // Another layout of the new name would be lost; a change of case only keeps the section.
    if (!LayoutNames().contains(name) || (SectionOf(newName) != SectionOf(name) && HasLayoutSection(newName)))
        return false;
    // The state is read before the section is deleted, and the new section is written after. From
    // "Wide" to "wide" both are the same section, so any other order would lose the layout.
    const QByteArray state = GetProfileBinary(SectionOf(name), kStateEntry);
    DeleteProfileSection(SectionOf(name));
    WriteProfileString(SectionOf(newName), kNameEntry, newName);
    WriteProfileBinary(SectionOf(newName), kStateEntry, state);
    // The default and the current layout are remembered by name, so both have to follow the
    // rename.
    if (name == DefaultLayoutName())
        SetDefaultLayoutName(newName);
    if (name == m_currentName)
        m_currentName = newName;
    return true;
}

bool StoredLayouts::DeleteLayout(const QString& name)
{
    if (!LayoutNames().contains(name))
        return false;
    DeleteProfileSection(SectionOf(name));
    // The names are cleared so that they do not point to a layout that is gone. The window itself
    // keeps its arrangement.
    if (name == DefaultLayoutName())
        SetDefaultLayoutName({});
    if (name == m_currentName)
        m_currentName.clear();
    return true;
}

} // namespace zanvo
