/*
 * Keeps the registry that maps object classes and tools to pages, and implements the header row
 * that symbol pages share. FindObjectPage picks the page factory for the edited object or the
 * active tool. Within a page, GetOwnEditedObject yields the edited object only if the derived page
 * accepts its definition; the header's reading, writing and undo depend on it, and GetSymbol falls
 * back on the tool's default without it. The symbol link and the library menu change nothing
 * themselves but run commands, which first need the page to validate.
 */
#include "panels/pages/SymbolPage.h"

#include "framework/controls/MenuButton.h"
#include "framework/look/Icons.h"
#include "model/DocObj.h"
#include "model/symbol/SceneObj.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/commands/ModifyCommandIds.h"
#include "stage/workspace/ObjectIcons.h"
#include "stage/workspace/ObjectMenus.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_UNDO_CHANGES_TO, 0, "Changes to ");
ZANVO_TEXT(IDS_SYMBOL_TARGET, 0, "Target");
ZANVO_TEXT(IDS_TIP_KIND_ICON, 2102, "Icon for this type of object");
ZANVO_TEXT(IDS_TIP_OBJECT_NAME, 2042, " The name of the selected object");
ZANVO_TEXT(IDS_TIP_SYMBOL_TARGET, 2597, "Make object scriptable (targets must have a name)");
ZANVO_TEXT(IDS_TIP_INSTANCE_LINK, 2596, "Instance of named symbol.\nClick to edit symbol.");
ZANVO_TEXT(IDS_TIP_LIBRARY_OPTIONS, 1040, "Library options");
ZANVO_TEXT(IDS_OBJECT_ATTRIBUTES_ITEM, 0, "Object Attributes...");

constexpr int kMaxLinkWidth = 90;
// The link to the symbol is set smaller than the page's text, in the colour of a link.
constexpr double kLinkFontScale = 0.7;
const QColor kLinkColor(0x4F, 0x4F, 0xFF);
// The library button is enabled while at least one of these is. A command offered in the menu but
// not listed here would not enable the button by itself.
constexpr CommandId kLibraryCommands[] = {ID_ADD_TO_LIBRARY_DIALOG, ID_LINK_TO_SYMBOL, ID_CHANGE_LINK, ID_BREAK_LINK,
                                          ID_EDIT_LINKED};

struct PageRegistry {
    std::map<std::type_index, PageFactory> byClass;
    std::map<ToolId, PageFactory> byTool;
};

// Pages register while namespace constants are being initialized, in an order that is not fixed
// between source files. A local static is built at the first call, so the registry exists
// whichever file comes first.
PageRegistry& Pages()
{
    static PageRegistry registry;
    return registry;
}

template <class Key>
PageFactory Find(const std::map<Key, PageFactory>& pages, const Key& key)
{
    const auto found = pages.find(key);
    return found == pages.end() ? nullptr : found->second;
}

// Whether being a target is the user's choice rather than a consequence.
bool IsTargetOptional(const CSymbolObj& object)
{
    // When one of these conditions fails, the header's check shows whether the object has a script
    // scope, and a change to it is not written.
    return !object.ArePropertiesLocked() && !object.HasVolumeEffects() && !object.HasMediaEffects() &&
           !object.HasScriptScopeOwn() && !object.HasScriptScopeDefault();
}

void Rename(CSymbolObj& object, const QString& name)
{
    object.SetName(name);
    // The edited object keeps the name as typed, and the others written with it are made unique.
    // If three objects are renamed to "ball", the edited one stays "ball" and the other two go
    // through MakeInstanceNameUnique. Scenes are left out.
    if (&object != PanelContext::GetEditedObject() && !object.IsSceneObj())
        object.GetDocObj()->MakeInstanceNameUnique(object);
}

bool HasLibraryCommand()
{
    return std::ranges::any_of(kLibraryCommands, [](CommandId id) { return Commands().State(id).enabled; });
}

} // namespace

// The result is always true, which lets a namespace constant trigger the registration. A later
// call for the same class or tool replaces the earlier factory. With an empty tool list the page
// is found by class alone.
bool RegisterObjectPage(std::type_index objectClass, PageFactory factory, std::vector<ToolId> tools)
{
    Pages().byClass[objectClass] = factory;
    for (const ToolId tool : tools)
        Pages().byTool[tool] = factory;
    return true;
}

PageFactory FindObjectPage()
{
    CSymbolObj* edited = PanelContext::GetEditedObject();
    if (!edited)
        return nullptr;
    const CSymbolObj& symbol = DefinitionOf(*edited);
    // The key is the exact class of the definition. An object of a derived class does not find the
    // page of its base and needs a registration of its own.
    const PageFactory ofObject = Find(Pages().byClass, std::type_index(typeid(symbol)));
    const PageFactory ofTool = Find(Pages().byTool, PanelContext::GetActiveToolUnlessSelect());
    // The tool's page stays until the user selects something else.
    WeakPtr<CZanvoObj>& toolTarget = PanelContext::GetDocObj()->GetEditState().toolTarget;
    if (ofTool && (edited == toolTarget || edited == PanelContext::GetEditingTimeline()))
        return ofTool;
    // Reached when the tool's page does not apply. Forgetting the target here means that selecting
    // that object again later brings up its own page, so this lookup also changes the document's
    // edit state.
    if (PanelContext::GetActiveTool() == PanelContext::GetActiveToolUnlessSelect())
        toolTarget = nullptr;
    return ofObject;
}

bool HasToolPage()
{
    return Find(Pages().byTool, PanelContext::GetActiveToolUnlessSelect()) != nullptr;
}

CSymbolPage::CSymbolPage(const QString& title) : CSubDlg(title)
{
    // Must come before AddLibraryControls, which starts with Beside and so continues the row begun
    // here.
    AddHeader();
    AddLibraryControls();
    m_header.Section();
    m_header.setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_header.Edit<CSymbolObj>({
        .objects =
            [this] { return GetOwnEditedObject() ? SelectedWith(*GetEditedObject()) : std::vector<CSymbolObj*>(); },
        .read =
            [](CSymbolObj& object) {
                // Shows the object's own setting where the user may choose it, and otherwise
                // whether it has a script scope. A scene reads as no target in either case.
                const bool isTarget = IsTargetOptional(object) ? object.IsTargetable() : object.HasScriptScope();
                return Header{object.GetName(), isTarget && !object.IsSceneObj()};
            },
        .write =
            [](CSymbolObj& object, const Header& header, const Header& before) {
                object.Invalidate();
                // Locked where it stands, an object keeps its name; being a target is locked with its properties.
                if (header.name != before.name && !object.ArePropertiesLockedHere())
                    Rename(object, header.name);
                // Follows the renaming, so HasName sees the new name: naming an object and making
                // it a target can arrive in one write. An object without a name is left as it is.
                if (header.isTarget != before.isTarget && IsTargetOptional(object) && object.HasName())
                    object.SetTargetable(header.isTarget);
                object.Invalidate();
            },
        .recordUndo = [this](const auto&) { RecordChanges(); },
    });
}

void CSymbolPage::AddHeader()
{
    m_header.AddWidget({}, new QLabel).Tip(IDS_TIP_KIND_ICON).OnShow([this](QLabel& icon, const Header&) {
        // A page that edits a tool's default shows the icon of that default. With nothing to show,
        // an empty pixmap clears the previous icon.
        const CSymbolObj* shown = EditsToolDefault() ? GetToolDefault() : GetOwnEditedObject();
        icon.setPixmap(shown ? ObjectIcon(*shown).pixmap({kIconSize, kIconSize}, devicePixelRatio()) : QPixmap());
    });
    m_header.Beside();
    m_nameEdit = m_header.Add({}, &Header::name)
                     .Name("name")
                     .Tip(IDS_TIP_OBJECT_NAME)
                     .OnChange([](Header& header) { header.name = header.name.trimmed(); })
                     .EnabledIf([] { return !GetEditedObject() || !GetEditedObject()->ArePropertiesLockedHere(); })
                     .Widget();
    m_header.Beside();
    QWidget* target = m_header.Add(IDS_SYMBOL_TARGET, &Header::isTarget)
                          .Tip(IDS_TIP_SYMBOL_TARGET)
                          .EnabledIf([this] { return MayToggleTarget(); })
                          .VisibleIf([this] { return !IsInstance(); })
                          .Widget();
    // Qt emits `textEdited` for typing but not for text set by code. MayToggleTarget reads the
    // field itself, so the check is enabled or disabled while the name is still being typed.
    connect(m_nameEdit, &QLineEdit::textEdited, this, [this, target] { target->setEnabled(MayToggleTarget()); });
}

void CSymbolPage::AddLibraryControls()
{
    m_header.Beside();
    QLabel* link = m_header.AddWidget({}, new QLabel)
                       .Name("link")
                       .VisibleIf([this] { return IsInstance(); })
                       .EnabledIf([this] { return IsInstance() && !GetEditedObject()->ArePropertiesLockedHere(); })
                       .OnShow([this](QLabel& label, const Header&) {
                           const QString name = IsInstance() ? GetEditedObject()->GetLinkName() : QString();
                           // Shortened before it is escaped. The other way round, the cut could
                           // fall inside an entity such as "&amp;" and the markup would count
                           // towards the width. The label's metrics already reflect the smaller
                           // font set below.
                           const QString shown = label.fontMetrics().elidedText(name, Qt::ElideRight, kMaxLinkWidth);
                           label.setText(u"<a href='edit' style='color:%1'>%2</a>"_qs.arg(kLinkColor.name(),
                                                                                          shown.toHtmlEscaped()));
                       })
                       .Widget();
    QFont linkFont = link->font();
    linkFont.setPointSizeF(linkFont.pointSizeF() * kLinkFontScale);
    linkFont.setUnderline(true);
    link->setFont(linkFont);
    link->setToolTip(IDS_TIP_INSTANCE_LINK);
    connect(link, &QLabel::linkActivated, this, [this] { RunCommand(ID_EDIT_LINKED); });

    auto* library = new CMenuButton;
    library->SetIcon("insert-library-symbol");
    m_header.Beside();
    m_header.AddWidget({}, library)
        .Name("library")
        .Tip(IDS_TIP_LIBRARY_OPTIONS)
        .VisibleIf([this] { return SupportsTarget() && !EditsToolDefault(); })
        .EnabledIf(HasLibraryCommand);
    // The items are built anew each time the menu opens. AdjustLibraryMenu has to follow SetItems,
    // since it works on the menu made from them.
    connect(library, &CMenuButton::AboutToDropDown, this, [library] {
        library->SetItems({LibraryMenu()});
        AdjustLibraryMenu(library->Menu());
    });
    connect(library, &CMenuButton::Committed, this, [this, library] { RunCommand(library->GetCommittedCommand()); });
}

// The test is made on the definition, but the edited object itself is returned, so a placed
// instance and not its symbol receives the name and the target setting.
CSymbolObj* CSymbolPage::GetOwnEditedObject() const
{
    CSymbolObj* edited = GetEditedObject();
    return edited && AcceptsObject(DefinitionOf(*edited)) ? edited : nullptr;
}

// Null when there is neither an accepted object nor a tool default, so callers have to check.
CSymbolObj* CSymbolPage::GetSymbol() const
{
    return GetOwnEditedObject() ? GetEditedSymbolObj() : GetToolDefault();
}

bool CSymbolPage::HasLinkName() const
{
    return GetOwnEditedObject() && GetEditedObject()->HasLinkName();
}

bool CSymbolPage::IsInstance() const
{
    return HasLinkName() && SupportsTarget();
}

// Looks at the text in the field rather than the object's name, so that a name not yet written
// counts too. An object linked to a symbol is ruled out.
bool CSymbolPage::CanEditTarget() const
{
    return !m_nameEdit->text().trimmed().isEmpty() && !HasLinkName();
}

bool CSymbolPage::IsEditable() const
{
    const CSymbolObj* edited = GetOwnEditedObject();
    // Without an object of its own, the page is editable as long as there is a tool default to
    // change.
    return edited ? !edited->ArePropertiesLocked() : GetToolDefault() != nullptr;
}

bool CSymbolPage::MayToggleTarget() const
{
    // GetOwnEditedObject has to be tested before the last term, which dereferences the edited
    // object.
    return CanEditTarget() && SupportsTarget() && GetOwnEditedObject() && IsEditable() &&
           IsTargetOptional(*GetEditedObject());
}

// Does nothing without an object of its own. The undo text ends in a space because the display
// name is appended directly: "Changes to " and "ball" give "Changes to ball".
void CSymbolPage::RecordChanges() const
{
    if (CSymbolObj* edited = GetOwnEditedObject())
        EditScopeOf(*edited).RecordUndo(IDS_UNDO_CHANGES_TO.Text() + edited->GetDisplayName());
}

void CSymbolPage::RunCommand(int command)
{
    // If the page does not validate, the command is not run, so it does not act while an entry is
    // still invalid.
    if (Validate())
        Commands().Run(command, this);
}

void CSymbolPage::OnPanelMenu(QMenu& menu)
{
    menu.addSeparator();
    // The entry in braces pairs a command with a text of its own to show in this menu.
    AddMenuItems(menu, {ID_HIDE_IN_LAYOUT,
                        ID_LOCK_IN_LAYOUT,
                        ID_VIEW_AS_OUTLINES,
                        kSeparator,
                        ID_TRACK_AS_MENU,
                        kSeparator,
                        ID_AUTHOR_COMPONENT,
                        {ID_OBJECT_PROPERTIES, IDS_OBJECT_ATTRIBUTES_ITEM}});
    menu.addSeparator();
}

} // namespace zanvo
