/*
 * Builds the panel of align, distribute, spacing and same-size buttons with the two choices that
 * qualify them. The buttons carry command ids, so the page has no alignment code of its own; the
 * choices are tied to the stored options kOptionAlignTo and kOptionAlignBy. Other sources cannot
 * name the class, since it sits in an unnamed namespace, and registering it under its panel id is
 * what makes it available.
 */
#include "framework/controls/FlatControls.h"
#include "framework/form/Form.h"
#include "model/editing/SelectionGeometry.h"
#include "panels/TextPropPage.h"
#include "stage/commands/AlignCommandIds.h"
#include "stage/workspace/Panels.h"

#include <QGridLayout>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_ALIGN_PAGE_RELATIVE_TO, 0, "Relative to");
ZANVO_TEXT(IDS_ALIGN_PAGE_RELATIVE_TIP, 0, "Select what the alignment is relative to");
ZANVO_TEXT(IDS_ALIGN_PAGE_ALL_SELECTED, 0, "All selected");
ZANVO_TEXT(IDS_ALIGN_PAGE_LAST_SELECTED, 0, "Last selected");
ZANVO_TEXT(IDS_ALIGN_PAGE_PARENT, 0, "Parent");
ZANVO_TEXT(IDS_ALIGN_PAGE_STAGE, 0, "Stage");
ZANVO_TEXT(IDS_ALIGN_PAGE_ALIGN, 0, "Align");
ZANVO_TEXT(IDS_ALIGN_PAGE_DISTRIBUTE, 0, "Distribute");
ZANVO_TEXT(IDS_ALIGN_PAGE_SPACE, 0, "Space evenly");
ZANVO_TEXT(IDS_ALIGN_PAGE_SAME_SIZE, 0, "Make same");
ZANVO_TEXT(IDS_ALIGN_PAGE_SIZE_BY, 0, "Size by");
ZANVO_TEXT(IDS_ALIGN_PAGE_SIZE_TIP, 0, "Do you want objects to be resized or scaled when changing size");
ZANVO_TEXT(IDS_ALIGN_PAGE_SCALE, 0, "Scale");
ZANVO_TEXT(IDS_ALIGN_PAGE_RESIZE, 0, "Resize");

// The buttons of the Align commands, and their two options.
class CAlignPage : public CTextPropPage {
public:
    CAlignPage()
    {
        m_form
            .AddChoice(IDS_ALIGN_PAGE_RELATIVE_TO, &Values::to,
                       {{AlignTo::Bounds, IDS_ALIGN_PAGE_ALL_SELECTED},
                        {AlignTo::LastSelected, IDS_ALIGN_PAGE_LAST_SELECTED},
                        {AlignTo::Parent, IDS_ALIGN_PAGE_PARENT},
                        {AlignTo::Stage, IDS_ALIGN_PAGE_STAGE}})
            .Tip(IDS_ALIGN_PAGE_RELATIVE_TIP);
        // Eight ids fill two rows of four, the horizontal commands above the vertical ones, so
        // their order here is the layout on screen.
        AddButtons(IDS_ALIGN_PAGE_ALIGN,
                   {ID_ALIGN_LEFT, ID_ALIGN_HORIZONTAL_CENTER, ID_ALIGN_RIGHT, ID_ALIGN_HORIZONTAL_ANCHOR, ID_ALIGN_TOP,
                    ID_ALIGN_VERTICAL_CENTER, ID_ALIGN_BOTTOM, ID_ALIGN_VERTICAL_ANCHOR});
        AddButtons(IDS_ALIGN_PAGE_DISTRIBUTE,
                   {ID_DISTRIBUTE_LEFT, ID_DISTRIBUTE_HORIZONTAL_CENTER, ID_DISTRIBUTE_RIGHT,
                    ID_DISTRIBUTE_HORIZONTAL_ANCHOR, ID_DISTRIBUTE_TOP, ID_DISTRIBUTE_VERTICAL_CENTER,
                    ID_DISTRIBUTE_BOTTOM, ID_DISTRIBUTE_VERTICAL_ANCHOR});
        // Three ids leave the fourth column of a single row empty.
        AddButtons(IDS_ALIGN_PAGE_SPACE, {ID_SPACE_HORIZONTALLY, ID_SPACE_VERTICALLY, ID_SPACE_BOTH});
        AddButtons(IDS_ALIGN_PAGE_SAME_SIZE, {ID_SAME_WIDTH, ID_SAME_HEIGHT, ID_SAME_SIZE});
        m_form
            .AddChoice(IDS_ALIGN_PAGE_SIZE_BY, &Values::by,
                       {{AlignBy::Scaling, IDS_ALIGN_PAGE_SCALE}, {AlignBy::Resizing, IDS_ALIGN_PAGE_RESIZE}})
            .Tip(IDS_ALIGN_PAGE_SIZE_TIP);
        m_form.Store(&Values::to, kOptionAlignTo);
        m_form.Store(&Values::by, kOptionAlignBy);
    }

private:
    struct Values {
        AlignTo to = AlignTo::Bounds;
        AlignBy by = AlignBy::Resizing;

        bool operator==(const Values&) const = default;
    };

    void AddButtons(const QString& label, const std::vector<CommandId>& commands)
    {
        constexpr int kColumns = 4;
        auto* block = new QWidget;
        auto* grid = new QGridLayout(block);
        grid->setContentsMargins({});
        grid->setSpacing(0);
        // The buttons use columns 0 to 3; the empty fifth one takes the spare width and keeps them
        // packed to the left.
        grid->setColumnStretch(kColumns, 1);
        // Index 5 lands in row 1, column 1. The grid makes its block the parent of each button.
        for (int index = 0; index < std::ssize(commands); ++index)
            grid->addWidget(NewCommandButton(commands[index]), index / kColumns, index % kColumns);
        m_form.AddWidget(label, block);
    }

    Form<Values> m_form{this};
};

// What matters is the initialiser: it registers the panel while the program's static objects are
// set up, and nothing here reads the value.
[[maybe_unused]] const bool kRegistered = RegisterPanel<CAlignPage>(PanelId::Align);

} // namespace

} // namespace zanvo
