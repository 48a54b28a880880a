// The errands of the random run that end in a dialog a few steps away: the steps a person takes to get there.

#include "app/RandomRun.h"

#include "framework/commands/CommandRegistry.h"
#include "framework/script/ScriptEditCtrl.h"
#include "model/DocObj.h"
#include "model/document/ZanvoDoc.h"
#include "model/library/ContentObj.h"
#include "model/library/StyleItems.h"
#include "model/symbol/SceneObj.h"
#include "panels/color/ColorButton.h"
#include "panels/fill/FillStyleCtrl.h"
#include "panels/fill/LineStyleControls.h"
#include "panels/library/ContentTree.h"
#include "panels/pages/ShapePage.h"
#include "panels/script/ActionPage.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/commands/FileCommandIds.h"
#include "stage/commands/TextCommandIds.h"
#include "stage/commands/ToolCommandIds.h"
#include "stage/commands/WindowCommandIds.h"
#include "stage/view/ViewWnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace zanvo {
namespace {

QString WithoutMarks(QString text)
{
    return text.remove(u'&');
}

// The usable buttons of `window` that show `label`, as their text, their tip or their name.
QAbstractButton* ButtonShowing(QWidget& window, const QString& label)
{
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->isEnabled() &&
            (WithoutMarks(button->text()) == label || button->toolTip() == label || button->objectName() == label))
            return button;
    }
    return nullptr;
}

QAction* ItemShowing(QMenu& menu, const QString& label)
{
    for (QAction* action : menu.actions()) {
        if (action->isVisible() && action->isEnabled() && !action->menu() && WithoutMarks(action->text()) == label)
            return action;
    }
    return nullptr;
}

// The windows beside the modal ones, where panels and bars are.
std::vector<QWidget*> WorkingWindows()
{
    std::vector<QWidget*> windows;
    for (QWidget* window : RandomRun::TopLevelWindows()) {
        if (window->isVisible() && window->isEnabled() && !window->isModal() && window->windowType() != Qt::Popup)
            windows.push_back(window);
    }
    return windows;
}

// The widgets of a kind under `root`; most of the program's own kinds have no meta-object of their own.
template <class T>
std::vector<T*> ChildrenOfKind(const QWidget& root)
{
    std::vector<T*> found;
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        if (auto* kind = dynamic_cast<T*>(widget))
            found.push_back(kind);
    }
    return found;
}

// The shown and usable widgets of a kind in those windows that `fits`.
template <class T>
std::vector<T*> ShownWidgets(const std::function<bool(T&)>& fits = {})
{
    std::vector<T*> found;
    for (QWidget* window : WorkingWindows()) {
        for (T* widget : ChildrenOfKind<T>(*window)) {
            if (widget->isVisible() && widget->isEnabled() && !widget->rect().isEmpty() && (!fits || fits(*widget)))
                found.push_back(widget);
        }
    }
    return found;
}

bool IsShape(const CZanvoObj& object)
{
    return object.IsGraphicObj();
}

} // namespace

void RandomRun::OpenDialog(CDocObj& movie)
{
    const int errand = Below(12);
    // Where each way leads. Once it has led there, it is taken a quarter as often, and a panel is worked instead,
    // so that a long run keeps its pace.
    static const QString kLeadsTo[] = {
        u"Color"_qs,          u"Point Details"_qs,     u"Point Details"_qs,  u"Custom Line Style"_qs,
        u"Fill Transform"_qs, u"Character Options"_qs, u"Sound Settings"_qs, u"Delete Content"_qs,
        u"Delete Content"_qs, u"Gradient Details"_qs,  u"Report"_qs,         u"Custom Keywords"_qs};
    const QString seen = u"\"%1\""_qs.arg(kLeadsTo[errand]);
    if (std::ranges::any_of(m_windowsSeen, [&seen](const QString& window) { return window.endsWith(seen); }) &&
        !Chance(0.25)) {
        Describe(u"in a panel"_qs);
        WorkPanel();
        return;
    }
    Trace(u"  errand opens a dialog of kind %1"_qs.arg(errand));
    // The colour picker lies on other ways too; the gradient and the content lead to two dialogs each.
    switch (errand) {
    case 0:
        Describe(u"for the full colour picker"_qs);
        PickFullColour(movie);
        break;
    case 1:
    case 2:
        Describe(u"with the gradient of a shape"_qs);
        WorkGradient(movie);
        break;
    case 3:
        Describe(u"for a custom line"_qs);
        ChooseCustomLine(movie);
        break;
    case 4:
        Describe(u"for the fill transform"_qs);
        EditFillTransform(movie);
        break;
    case 5:
        Describe(u"for the character options"_qs);
        EditCharacterOptions(movie);
        break;
    case 6:
        Describe(u"for the settings of a sound"_qs);
        EditSoundSettings(movie);
        break;
    case 7:
    case 8:
        Describe(u"with an item of the content"_qs);
        WorkContentItem(movie, false);
        break;
    case 9:
        Describe(u"for the details of a gradient"_qs);
        WorkContentItem(movie, true);
        break;
    case 10:
        Describe(u"for the details of a movie to import"_qs);
        ImportDetails();
        break;
    default: Describe(u"for the custom keywords"_qs); EditCustomKeywords(movie);
    }
    // Whatever the steps did not meet is not waited for any longer.
    m_expected.clear();
}

void RandomRun::Expect(std::function<bool(QWidget&)> fits, std::function<void(QWidget&)> act)
{
    m_expected.push_back({std::move(fits), std::move(act)});
}

void RandomRun::ExpectButton(const QString& label)
{
    Expect([label](QWidget& window) { return ButtonShowing(window, label) != nullptr; },
           [this, label](QWidget& window) {
               if (QAbstractButton* button = ButtonShowing(window, label)) {
                   Trace(u"  errand presses %1"_qs.arg(label));
                   Press(*button);
               }
           });
}

void RandomRun::ExpectMenuItem(const QString& label)
{
    const auto menuOf = [](QWidget& window) { return qobject_cast<QMenu*>(&window); };
    Expect([menuOf, label](QWidget& window) { return menuOf(window) && ItemShowing(*menuOf(window), label); },
           [this, menuOf, label](QWidget& window) {
               QMenu& menu = *menuOf(window);
               if (QAction* item = ItemShowing(menu, label)) {
                   Trace(u"  errand chooses %1"_qs.arg(label));
                   menu.setActiveAction(item);
                   QTest::keyClick(&menu, Qt::Key_Return);
               }
           });
}

void RandomRun::ExpectFile(const QString& name)
{
    Expect([](QWidget& window) { return qobject_cast<QFileDialog*>(&window) != nullptr; },
           [this, name](QWidget& window) {
               auto& files = static_cast<QFileDialog&>(window);
               const QStringList found =
                   m_filesFolder.isEmpty() ? QStringList() : QDir(m_filesFolder).entryList({name}, QDir::Files);
               if (found.isEmpty()) {
                   files.reject();
                   return;
               }
               const QString path = QDir(m_filesFolder).filePath(found.front());
               Trace(u"  errand chooses %1"_qs.arg(found.front()));
               if (QWidget* focused = files.focusWidget())
                   focused->clearFocus();
               files.selectFile(path);
               static_cast<QDialog&>(files).accept();
           });
}

bool RandomRun::TakeExpected(QWidget& window)
{
    if (m_expected.empty() || !m_expected.front().fits(window))
        return false;
    // Taken before it acts: what it opens is answered meanwhile, by the steps after it as well.
    const std::function<void(QWidget&)> act = std::move(m_expected.front().act);
    m_expected.pop_front();
    act(window);
    return true;
}

void RandomRun::Press(QWidget& widget)
{
    const QPoint at = widget.rect().center();
    const QPointer<QWidget> alive(&widget);
    SendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
    if (alive)
        SendMouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton);
}

void RandomRun::Choose(QComboBox& list, int index)
{
    // As a pick from its list: the list reports it as activated, which a change by a program is not.
    Trace(u"  errand picks %1 of %2"_qs.arg(list.itemText(index), list.metaObject()->className()));
    list.setCurrentIndex(index);
    emit list.activated(index);
}

bool RandomRun::ShowPanelWith(CommandId panel, const std::function<bool()>& shows)
{
    if (shows())
        return true;
    // A panel that is hidden, folded away or behind another tab comes to the front.
    if (!Commands().State(panel).enabled)
        return false;
    m_commandsRun.insert(panel);
    Commands().Run(panel);
    SettleEvents();
    return shows();
}

CZanvoObj* RandomRun::PickOrDrawShape(CDocObj& movie)
{
    if (CZanvoObj* shape = PickObject(movie, IsShape)) {
        Select(movie, *shape);
        return shape;
    }
    // A rectangle drawn across the middle of the view, which the drawing leaves selected.
    CViewWnd* view = m_frame.GetViewWnd();
    if (!view || !view->isVisible())
        return nullptr;
    Commands().Run(ID_TOOL_RECTANGLE);
    QWidget& viewport = *view->viewport();
    const QRect area = viewport.rect();
    Drag(viewport, area.center() - QPoint(area.width() / 6, area.height() / 6),
         area.center() + QPoint(area.width() / 6, area.height() / 6), Qt::LeftButton, {});
    Commands().Run(ID_TOOL_SELECTION);
    SettleEvents();
    if (!IsStillWorked(movie.GetDocument(), &movie))
        return nullptr;
    CZanvoObj* shape = PickObject(movie, IsShape);
    if (shape)
        Select(movie, *shape);
    return shape;
}

// The shape page of the Properties panel, on a shape of the movie.
static CShapePage* ShownShapePage()
{
    const std::vector<CShapePage*> pages = ShownWidgets<CShapePage>();
    return pages.empty() ? nullptr : pages.front();
}

CShapePage* RandomRun::ShapePageOnAShape(CDocObj& movie)
{
    if (!PickOrDrawShape(movie))
        return nullptr;
    SettleEvents();
    return ShowPanelWith(ID_PANEL_PROPERTIES, [] { return ShownShapePage() != nullptr; }) ? ShownShapePage() : nullptr;
}

CFillStyleCtrl* RandomRun::GradientOfAShape(CDocObj& movie)
{
    CShapePage* page = ShapePageOnAShape(movie);
    if (!page)
        return nullptr;
    const auto gradient = [page] { return page->findChild<CFillStyleCtrl*>(u"gradient"_qs); };
    if (!gradient()->isVisible()) {
        // The fill becomes a gradient, as a person picks it from the fill's list.
        for (QComboBox* list : page->findChildren<QComboBox*>()) {
            if (const int index = list->findText(u"Gradient"_qs); index >= 0 && list->isVisible() && list->isEnabled())
                Choose(*list, index);
        }
        SettleEvents();
    }
    CFillStyleCtrl* control = ShownShapePage() == page ? gradient() : nullptr;
    return control && control->isVisible() && control->isEnabled() ? control : nullptr;
}

void RandomRun::PickFullColour(CDocObj& movie)
{
    // A colour button of a panel, the Properties panel's for a shape when none shows.
    std::vector<CColorMenuButton*> buttons = ShownWidgets<CColorMenuButton>();
    if (buttons.empty() && ShapePageOnAShape(movie))
        buttons = ShownWidgets<CColorMenuButton>();
    if (buttons.empty())
        return;
    ExpectButton(u"more"_qs);
    Press(*OneOf(buttons));
}

void RandomRun::WorkGradient(CDocObj& movie)
{
    CFillStyleCtrl* control = GradientOfAShape(movie);
    if (!control || control->Value().empty())
        return;
    const QPoint marker = control->MarkerPoint(OneOf(control->Value()).ratio) - QPoint(0, 1);
    const QPointer<CFillStyleCtrl> alive(control);
    Trace(u"  errand works the gradient at %1,%2"_qs.arg(marker.x()).arg(marker.y()));
    if (Chance(0.75)) {
        // Its menu on a stop: the stop's details.
        ExpectMenuItem(u"Point Details"_qs);
        SendMouse(*control, QEvent::MouseButtonPress, marker, Qt::RightButton);
        if (alive)
            SendMouse(*control, QEvent::MouseButtonRelease, marker, Qt::RightButton);
        if (alive) {
            QContextMenuEvent request(QContextMenuEvent::Mouse, marker, control->mapToGlobal(marker));
            QApplication::sendEvent(control, &request);
        }
    } else {
        // A click on a stop recolours it, with the full picker now and then.
        if (Chance(0.5))
            ExpectButton(u"more"_qs);
        SendMouse(*control, QEvent::MouseButtonPress, marker, Qt::LeftButton);
        if (alive)
            SendMouse(*control, QEvent::MouseButtonRelease, marker, Qt::LeftButton);
    }
}

void RandomRun::ChooseCustomLine(CDocObj& movie)
{
    CShapePage* page = ShapePageOnAShape(movie);
    if (!page)
        return;
    for (CLineStyleComboBox* kinds : ChildrenOfKind<CLineStyleComboBox>(*page)) {
        if (kinds->isVisible() && kinds->isEnabled() && kinds->count() > 0) {
            // The last of its kinds is the custom one.
            Choose(*kinds, kinds->count() - 1);
            return;
        }
    }
}

void RandomRun::EditFillTransform(CDocObj& movie)
{
    if (!GradientOfAShape(movie))
        return;
    CShapePage* page = ShownShapePage();
    auto* button = page ? page->findChild<QWidget*>(u"fillTransform"_qs) : nullptr;
    if (!button || !button->isVisible() || !button->isEnabled())
        return;
    ExpectMenuItem(u"Edit Fill Transform..."_qs);
    Press(*button);
}

void RandomRun::EditCharacterOptions(CDocObj& movie)
{
    const auto isText = [](const CZanvoObj& object) { return object.IsTextObj(); };
    CZanvoObj* text = PickObject(movie, isText);
    if (!text && Commands().State(ID_IMPORT_TEXT).enabled) {
        ExpectFile(u"words.txt"_qs);
        m_commandsRun.insert(ID_IMPORT_TEXT);
        Commands().Run(ID_IMPORT_TEXT);
        m_expected.clear();
        SettleEvents();
        if (!IsStillWorked(movie.GetDocument(), &movie))
            return;
        text = PickObject(movie, isText);
    }
    if (!text)
        return;
    Select(movie, *text);
    SettleEvents();
    // Only a text that scripts or the viewer change has options for its characters.
    static constexpr CommandId kFields[] = {ID_TEXT_DYNAMIC, ID_TEXT_INPUT};
    if (!RunEnabledCommand(kFields) || !IsStillWorked(movie.GetDocument(), &movie))
        return;
    SettleEvents();
    const auto button = [] {
        const std::vector<QAbstractButton*> found = ShownWidgets<QAbstractButton>(
            [](QAbstractButton& button) { return button.objectName() == u"characterOptions"_qs; });
        return found.empty() ? nullptr : found.front();
    };
    if (ShowPanelWith(ID_PANEL_PROPERTIES, [&] { return button() != nullptr; }))
        Press(*button());
}

void RandomRun::EditSoundSettings(CDocObj& movie)
{
    // A sound of the library, imported into it when there is none.
    const auto soundName = [&movie]() -> QString {
        QString name;
        movie.GetLibrary().ForEachObject([&name](CZanvoObj& item) {
            const auto* content = dynamic_cast<const CContentObj*>(&item);
            if (name.isEmpty() && content && content->GetSoundHandle())
                name = content->GetName();
        });
        return name;
    };
    QString sound = soundName();
    if (sound.isEmpty() && Commands().State(ID_IMPORT_SOUND_TO_LIBRARY).enabled) {
        ExpectFile(u"tone.wav"_qs);
        m_commandsRun.insert(ID_IMPORT_SOUND_TO_LIBRARY);
        Commands().Run(ID_IMPORT_SOUND_TO_LIBRARY);
        m_expected.clear();
        SettleEvents();
        if (!IsStillWorked(movie.GetDocument(), &movie))
            return;
        sound = soundName();
    }
    if (sound.isEmpty())
        return;
    // The script of the frame, in the Script panel with its assist pane.
    if (movie.IsSymbolEditorOpen() || !movie.GetCurrentScene())
        return;
    Select(movie, *movie.GetCurrentScene());
    const auto page = [] {
        const std::vector<CActionPage*> pages = ShownWidgets<CActionPage>();
        return pages.empty() ? nullptr : pages.front();
    };
    if (!ShowPanelWith(ID_PANEL_SCRIPT, [&] { return page() != nullptr; }))
        return;
    const QPointer<CActionPage> script = page();
    if (!script->IsAssistShown()) {
        if (QAbstractButton* assist = ButtonShowing(*script, u"Show/hide assist pane"_qs))
            Press(*assist);
        SettleEvents();
    }
    std::vector<ScriptEditCtrl*> editors =
        script ? ShownWidgets<ScriptEditCtrl>([&](ScriptEditCtrl& editor) { return script->isAncestorOf(&editor); })
               : std::vector<ScriptEditCtrl*>();
    if (editors.empty())
        return;
    // A line that plays it, typed at the end, with the caret then placed inside it.
    const QPointer<ScriptEditCtrl> editor = editors.front();
    editor->setFocus(Qt::MouseFocusReason);
    editor->SetSelection(editor->Length(), editor->Length());
    const QString line = u"\nplaySound(\"%1\");"_qs.arg(sound);
    Trace(u"  errand writes %1"_qs.arg(line));
    TypeInto(editor, line);
    if (!editor)
        return;
    editor->SetSelection(editor->Length() - 3, editor->Length() - 3);
    // The pane follows the caret once it has settled.
    const auto settings = [&script] { return script ? ButtonShowing(*script, u"How the sound plays"_qs) : nullptr; };
    if (QTest::qWaitFor([&] { return settings() != nullptr; }, 1000))
        Press(*settings());
}

void RandomRun::WorkContentItem(CDocObj& movie, bool aGradient)
{
    // A gradient that a shape has now, whose details a person looks at in the movie's content.
    if (aGradient && !GradientOfAShape(movie))
        return;
    const auto tree = [] {
        const std::vector<CContentTree*> trees = ShownWidgets<CContentTree>();
        return trees.empty() ? nullptr : trees.front();
    };
    if (!ShowPanelWith(ID_PANEL_CONTENT, [&] { return tree() != nullptr; }))
        return;
    // An item of the library is deleted; or the details of one are looked at, more often of what the movie itself
    // holds: its colours, gradients, pictures and media besides its symbols.
    const bool deletes = !aGradient && Chance(0.5);
    const bool library = deletes || (!aGradient && Chance(0.3));
    if (CContentTree* content = tree(); content->IsLibraryMode() != library) {
        for (QRadioButton* mode : ChildrenOfKind<QRadioButton>(*content->parentWidget())) {
            if (mode->text() == (library ? u"Library"_qs : u"Movie"_qs) && mode->isVisible() && mode->isEnabled())
                Press(*mode);
        }
        SettleEvents();
    }
    const auto collect = [&tree](bool assetsOnly) {
        std::vector<QTreeWidgetItem*> items;
        CContentTree* content = tree();
        if (!content)
            return items;
        for (QTreeWidgetItemIterator at(content); *at; ++at) {
            const CZanvoObj* object = (*at)->childCount() == 0 ? content->GetItemZanvo(*at) : nullptr;
            if (object && (!assetsOnly || (!object->IsSymbolObj() && !object->IsEventObj() && !object->IsActionObj())))
                items.push_back(*at);
        }
        return items;
    };
    const bool assetsOnly = aGradient || (!library && Chance(0.8));
    std::vector<QTreeWidgetItem*> items = collect(assetsOnly);
    if (items.empty() && library) {
        // A shape of the stage added to the library, which links the shape to it.
        if (PickOrDrawShape(movie) && Commands().State(ID_ADD_TO_LIBRARY).enabled) {
            m_commandsRun.insert(ID_ADD_TO_LIBRARY);
            Commands().Run(ID_ADD_TO_LIBRARY);
            SettleEvents();
            if (!IsStillWorked(movie.GetDocument(), &movie))
                return;
            items = collect(assetsOnly);
        }
    } else if (items.empty() && Commands().State(ID_IMPORT_IMAGE).enabled) {
        // A picture, onto the stage, whose image the movie then holds.
        ExpectFile(u"picture.png"_qs);
        m_commandsRun.insert(ID_IMPORT_IMAGE);
        Commands().Run(ID_IMPORT_IMAGE);
        m_expected.clear();
        SettleEvents();
        if (!IsStillWorked(movie.GetDocument(), &movie))
            return;
        items = collect(assetsOnly);
    }
    const QPointer<CContentTree> content = tree();
    if (items.empty() || !content || content->IsLibraryMode() != library)
        return;
    const auto click = [this, &content](const CZanvoObj* object, Qt::MouseButton button) {
        QTreeWidgetItem* item = nullptr;
        for (QTreeWidgetItemIterator at(content); *at && !item; ++at) {
            if (content->GetItemZanvo(*at) == object)
                item = *at;
        }
        if (!item)
            return false;
        content->scrollToItem(item);
        QWidget& rows = *content->viewport();
        const QPoint at = content->visualItemRect(item).center();
        const QPointer<QWidget> alive(&rows);
        SendMouse(rows, QEvent::MouseButtonPress, at, button);
        if (alive)
            SendMouse(rows, QEvent::MouseButtonRelease, at, button);
        if (alive && button == Qt::RightButton) {
            QContextMenuEvent request(QContextMenuEvent::Mouse, at, rows.mapToGlobal(at));
            QApplication::sendEvent(&rows, &request);
        }
        return alive != nullptr;
    };
    if (aGradient) {
        std::erase_if(items, [&content](QTreeWidgetItem* item) {
            return !dynamic_cast<const CGradientObj*>(content->GetItemZanvo(item));
        });
        if (items.empty())
            return;
    }
    // A folder first, then a row of it, so that the few gradients are picked as often as the many colours.
    std::vector<QTreeWidgetItem*> folders;
    for (QTreeWidgetItem* item : items) {
        if (std::ranges::find(folders, item->parent()) == folders.end())
            folders.push_back(item->parent());
    }
    QTreeWidgetItem* folder = OneOf(folders);
    std::erase_if(items, [folder](const QTreeWidgetItem* item) { return item->parent() != folder; });
    const CZanvoObj* picked = content->GetItemZanvo(OneOf(items));
    Trace(u"  errand picks %1 in the content"_qs.arg(picked->GetDisplayName()));
    const bool isSymbol = picked->IsSymbolObj();
    if (!click(picked, Qt::LeftButton))
        return;
    SettleEvents();
    // Placed on the stage first, a library item is in use: its deletion asks what becomes of what uses it.
    if (deletes && content && Chance(0.7)) {
        if (QAbstractButton* add = ButtonShowing(*content->parentWidget(), u"Add link to stage"_qs)) {
            Press(*add);
            SettleEvents();
            if (!content || !IsStillWorked(movie.GetDocument(), &movie) || !click(picked, Qt::LeftButton))
                return;
            SettleEvents();
        }
    }
    if (!content)
        return;
    // By its menu, where symbols have properties and the rest details, or by the panel's buttons.
    if (Chance(0.7)) {
        ExpectMenuItem(deletes ? u"Delete"_qs : isSymbol ? u"Properties..."_qs : u"Details..."_qs);
        click(picked, Qt::RightButton);
    } else if (QAbstractButton* button =
                   ButtonShowing(*content->parentWidget(),
                                 deletes ? u"Delete the selected items"_qs : u"Properties of the selected item"_qs)) {
        Press(*button);
    }
}

void RandomRun::ImportDetails()
{
    // A movie that the run saved, imported into this one; its import dialog tells what is in it.
    if (m_filesFolder.isEmpty() || !Commands().State(ID_IMPORT_ANIMATION).enabled)
        return;
    if (QDir(m_filesFolder).entryList({u"*.zvo"_qs}, QDir::Files).isEmpty() &&
        Commands().State(ID_FILE_SAVE_AS).enabled) {
        m_commandsRun.insert(ID_FILE_SAVE_AS);
        Commands().Run(ID_FILE_SAVE_AS);
        SettleEvents();
    }
    ExpectFile(u"*.zvo"_qs);
    ExpectButton(u"fileDetails"_qs);
    m_commandsRun.insert(ID_IMPORT_ANIMATION);
    Commands().Run(ID_IMPORT_ANIMATION);
}

void RandomRun::EditCustomKeywords(CDocObj& movie)
{
    if (Chance(0.5)) {
        if (CZanvoObj* object = PickObject(movie, [](const CZanvoObj& object) {
                return object.IsSymbolObj() && !object.IsSceneObj() && !object.IsSymbolEditor();
            }))
            Select(movie, *object);
    }
    const auto settings = [] {
        const std::vector<QAbstractButton*> found = ShownWidgets<QAbstractButton>(
            [](QAbstractButton& button) { return button.toolTip() == u"Script editor preferences"_qs; });
        return found.empty() ? nullptr : found.front();
    };
    if (!ShowPanelWith(ID_PANEL_SCRIPT, [&] { return settings() != nullptr; }))
        return;
    ExpectButton(u"Custom keywords..."_qs);
    m_commandsRun.insert(ID_SCRIPT_EDITOR_PREFERENCES);
    Press(*settings());
}

} // namespace zanvo
