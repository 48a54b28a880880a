/*
 * Builds the panel page that shows the open movie's content in a tree, with two radio buttons that
 * switch between what the movie itself holds and its library. The page keeps no mode of its own:
 * the tree holds it, and UpdateFromSelection reads the tree and the document to set the state of
 * the buttons. That method runs after a mode switch, a selection change, a tool button's action
 * and a Reload. The tool buttons hand their work to the tree, while the import buttons are menus
 * of command ids. A static registration at the end ties the page to its panel id.
 */
#include "framework/controls/FlatControls.h"
#include "framework/controls/MenuButton.h"
#include "model/document/ZanvoDoc.h"
#include "panels/TextPropPage.h"
#include "panels/library/ContentTree.h"
#include "stage/commands/FileCommandIds.h"
#include "stage/workspace/Panels.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QRadioButton>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_CONTENT_MOVIE, 0, "Movie");
ZANVO_TEXT(IDS_CONTENT_LIBRARY, 0, "Library");
ZANVO_TEXT(IDS_TIP_CONTENT_RELOAD, 0, "Reload the selected items from their files");
ZANVO_TEXT(IDS_TIP_CONTENT_PROPERTIES, 0, "Properties of the selected item");
ZANVO_TEXT(IDS_TIP_CONTENT_DELETE, 0, "Delete the selected items");
ZANVO_TEXT(IDS_TIP_IMPORT_TO_STAGE, 0, "Import a file onto the stage");
ZANVO_TEXT(IDS_TIP_IMPORT_TO_LIBRARY, 0, "Import a file into the library");

// The movie's content: its library, or what the movie itself holds.
class CContentPage : public CTextPropPage {
public:
    CContentPage()
    {
        auto* modes = new QHBoxLayout;
        m_movieMode->setText(IDS_CONTENT_MOVIE);
        m_libraryMode->setText(IDS_CONTENT_LIBRARY);
        // Checked before toggled is connected, so the handler does not run here. It would reach
        // UpdateFromSelection while m_delete, m_reload and the import buttons are still null.
        m_libraryMode->setChecked(true);
        modes->addWidget(m_movieMode);
        modes->addWidget(m_libraryMode);
        modes->addStretch();
        // Listening to one radio button covers both directions, since checking Movie unchecks
        // Library and sends false. The tree is filled again before the buttons are updated,
        // because their states depend on the new rows.
        connect(m_libraryMode, &QRadioButton::toggled, this, [this](bool library) {
            m_tree->SetLibraryMode(library);
            m_tree->RefreshNow();
            UpdateFromSelection();
        });

        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        m_importToStage = AddImportButton(
            row, "document-import", IDS_TIP_IMPORT_TO_STAGE,
            {ID_IMPORT_SOUND, ID_IMPORT_VIDEO, ID_IMPORT_IMAGE, ID_IMPORT_ANIMATION, ID_IMPORT_VECTOR, ID_IMPORT_TEXT});
        m_importToLibrary =
            AddImportButton(row, "document-import", IDS_TIP_IMPORT_TO_LIBRARY,
                            {ID_IMPORT_SOUND_TO_LIBRARY, ID_IMPORT_VIDEO_TO_LIBRARY, ID_IMPORT_IMAGE_TO_LIBRARY,
                             ID_IMPORT_ANIMATION_TO_LIBRARY, ID_IMPORT_VECTOR_TO_LIBRARY, ID_IMPORT_TEXT_TO_LIBRARY});
        m_reload = AddButton(row, "view-refresh", IDS_TIP_CONTENT_RELOAD, [this] { m_tree->ReloadSelectedItems(); });
        m_delete = AddButton(row, "edit-delete", IDS_TIP_CONTENT_DELETE, [this] { m_tree->DeleteSelected(); });
        m_properties =
            AddButton(row, "document-properties", IDS_TIP_CONTENT_PROPERTIES, [this] { m_tree->EditSelectedItem(); });
        row->addStretch();

        connect(m_add, &QPushButton::clicked, this, [this] { m_tree->AddSelectedToStage(); });
        connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateFromSelection(); });

        // Installing the layout on the page makes the page the parent of the widgets created
        // without one, so they are destroyed with it.
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(2, 2, 2, 2);
        column->addLayout(modes);
        column->addLayout(row);
        column->addWidget(m_tree, 1);
        column->addWidget(m_add);
        setFocusProxy(m_tree);
    }

    void UpdateFromSelection() override
    {
        const CDocObj* movie = GetDocObj();
        // False without a movie and for a movie with no children. The && below then stops before
        // the tree is asked what it can do, and the commands are disabled.
        const bool hasScenes = movie && movie->HasChildren();
        for (QWidget* widget :
             {static_cast<QWidget*>(m_movieMode), static_cast<QWidget*>(m_libraryMode), static_cast<QWidget*>(m_tree)})
            widget->setEnabled(hasScenes);
        m_add->setText(m_tree->IsLibraryMode() ? IDS_ADD_LINK_TO_STAGE : IDS_ADD_COPY_TO_STAGE);
        m_add->setEnabled(hasScenes && m_tree->CanAddToStage());
        m_delete->setEnabled(hasScenes && m_tree->CanDelete());
        m_reload->setEnabled(hasScenes && m_tree->CanReload());
        m_properties->setEnabled(hasScenes && m_tree->HasProperties());
        // Both import buttons take one place: the one of the mode shows.
        m_importToStage->setVisible(!m_tree->IsLibraryMode());
        m_importToStage->setEnabled(hasScenes && !m_tree->IsLibraryMode());
        m_importToLibrary->setVisible(m_tree->IsLibraryMode());
        m_importToLibrary->setEnabled(hasScenes && m_tree->IsLibraryMode());
    }

    void Reload() override
    {
        m_tree->RefreshNow();
        UpdateFromSelection();
    }

private:
    CMenuButton* AddImportButton(QHBoxLayout* row, QAnyStringView icon, const QString& tip, const MenuItems& items)
    {
        auto* button = new CMenuButton;
        button->SetIcon(icon);
        button->setToolTip(tip);
        button->setObjectName(tip);
        button->SetItems(items);
        button->SetExtraStyleFlag(true);
        row->addWidget(button);
        return button;
    }

    // The action is moved into the click handler and lives as long as the connection. The states
    // are worked out again after it, since a delete or a reload can change them without a change
    // of selection.
    CFlatButton* AddButton(QHBoxLayout* row, QAnyStringView icon, const QString& tip, std::function<void()> run)
    {
        auto* button = new CFlatButton(icon, tip);
        button->setObjectName(tip);
        connect(button, &QToolButton::clicked, this, [this, run = std::move(run)] {
            run();
            UpdateFromSelection();
        });
        row->addWidget(button);
        return button;
    }

    // These widgets exist before the constructor's body runs. The null ones below are filled in
    // there by AddButton and AddImportButton, and UpdateFromSelection must not run before that.
    QRadioButton* m_movieMode = new QRadioButton;
    QRadioButton* m_libraryMode = new QRadioButton;
    CContentTree* m_tree = new CContentTree;
    QPushButton* m_add = new QPushButton;
    CFlatButton* m_reload = nullptr;
    CFlatButton* m_properties = nullptr;
    CFlatButton* m_delete = nullptr;
    CMenuButton* m_importToStage = nullptr;
    CMenuButton* m_importToLibrary = nullptr;
};

// The value is not read; the initializer runs at program start for its effect.
const bool kRegistered = RegisterPanel<CContentPage>(PanelId::Content);

} // namespace

} // namespace zanvo
