// A page with every kind of control of the kit, laid out as the program's pages are. Run it once as it is and once
// with QT_SCALE_FACTOR=2; with ZANVO_CONTROL_SHEET set to a file name the picture is kept there for looking at.

#include "framework/WidgetTesting.h"
#include "framework/controls/CharChooser.h"
#include "framework/controls/FillTypeButtons.h"
#include "framework/controls/FlatControls.h"
#include "framework/controls/FolderEdit.h"
#include "framework/controls/HandlesCtrl.h"
#include "framework/controls/Links.h"
#include "framework/controls/MenuButton.h"
#include "framework/controls/TextEdits.h"
#include "framework/dialogs/PropertyPage.h"
#include "framework/form/Form.h"
#include "framework/look/Look.h"
#include "framework/script/ScriptEdit.h"
#include "framework/views/ListCtrl.h"

#include <QLayout>

namespace zanvo {
namespace {

// The values behind the form, one member for each row that edits something. The defaults are
// picked to fill the controls with something to draw, and the test makes two such objects that
// differ in a few members, so that both plain and mixed rows appear.
struct Everything {
    bool visible = true;
    bool locked = false;
    int alpha = 100;
    double width = 12.5;
    QString name = "Layer 1";
    // Counted from 0 in the choices given to ByPosition, so 1 selects "Medium".
    int quality = 1;
    int align = 0;
    int wrap = 2;
    int blend = 40;
    QString font = "Sans";
    QString notes = "First line\nSecond line";
    // The open bracket is deliberate: the script edit has to find this invalid and show it in
    // kInvalidScriptColour, which the test waits for.
    QString condition = "a + (b";
    QString target = "_root.clip";
    QString folder = "/tmp";
    int fill = 0;
    int gradient = 0;
    int library = 0;
    // Holds a command id and not a position. It matches the id given to "Second choice" in the
    // menu row.
    CommandId menu = 70021;
    int handle = 0;
    int character = 'A';
    bool operator==(const Everything&) const = default;
};

// Binds each editing row to a member of Everything through a member pointer, so loading and
// writing need no code for single rows. The labels are also the keys by which the test finds
// controls again: renaming "Alpha", "Name" or "Condition" here breaks the lookups with ControlOf.
void AddEverything(Form<Everything>& form)
{
    form.Section("Values");
    form.Add("Visible", &Everything::visible);
    form.AddToggle("fill-linked", "Lock", &Everything::locked);
    form.Add("Alpha", &Everything::alpha).Range(0, 100).Unit("%");
    form.Add("Width", &Everything::width).Decimals(2).Unit("px");
    form.Add("Name", &Everything::name);
    form.AddChoice("Quality", &Everything::quality, ByPosition({"Low", "Medium", "High", "Best"}));
    form.AddRadios("Align", &Everything::align, ByPosition({"Left", "Centre", "Right"}));
    // Here each entry carries its own value, unlike the rows made by ByPosition, so the order on
    // screen could change without changing what is stored.
    form.AddIconRadios("Wrap", &Everything::wrap,
                       {{0, "Single", "fill-image-single"},
                        {1, "Tiled", "fill-image-tiled"},
                        {2, "Gradient", "fill-gradient-linear"}});
    form.AddSlider("Blend", &Everything::blend, 0, 100);
    form.AddCombo("Font", &Everything::font, {"Sans", "Serif", "Monospace"});
    form.AddControl("Notes", &Everything::notes, new CXEditWithContextHandler(3));
    form.Section("Scripts and pickers");
    // The scripts are those of one object, which has no event scripts.
    static const struct : ScriptCheckContext {
        const void* GetCheckedObject() const override { return this; }
        QString CheckAsEventScript(const QString&) const override { return u"No event scripts"_qs; }
    } context;
    auto* condition = new CXEditForScript;
    // The edit is handed a pointer to the context, and its text is loaded and checked long after
    // this function has returned. A context that was not static would be gone by then.
    condition->SetCheckContext(&context);
    form.AddControl("Condition", &Everything::condition, condition);
    auto* target = new CXComboBoxForScript;
    target->SetScriptMode(true);
    form.AddControl("Target", &Everything::target, target);
    form.AddControl("Folder", &Everything::folder, new FolderEdit("Folder"));
    form.AddControl("Image fill", &Everything::fill, new CBitmapTypeButton);
    form.AddControl("Gradient", &Everything::gradient, new CGradientTypeButton);
    form.AddControl("Library", &Everything::library, new LibFillButton);
    auto* menu = new CMenuButton;
    // With the selection shown, the button's text is the chosen item, so the width it needs
    // depends on the entries added below.
    menu->SetShowSelection(true);
    menu->AddItem("First choice", 70020);
    menu->AddItem("Second choice", 70021);
    form.AddControl("Menu", &Everything::menu, menu);
    form.AddControl("Handle", &Everything::handle, new CHandlesCtrl);
    form.AddControl("Character", &Everything::character, new CCursorCharButton);
    form.AddButton("Apply to all", [] {});
    form.Beside();
    form.AddIconButton("export-settings", "Settings", [] {});
    form.Beside();
    form.AddIconButton("draw-rectangle", "Rectangle", [] {});
    form.AddNote("A note that explains the rows above.");
    form.AddInfo("Size", [](const Everything& v) { return QString::number(v.width) + " px"; });
    // These last rows are tied to no member and take no part in loading or mixed values. They are
    // here for the room they need.
    form.AddWidget("Link", new CHyperLink("example.org", "https://example.org"));
    form.AddWidget({}, new Divider);
    auto* list = new CXListCtrl({"Name", "Value"});
    list->setRowCount(2);
    list->SetItemText(0, 0, "alpha");
    list->SetItemText(0, 1, "100");
    form.AddWidget("List", list);
}

// The controls that some layout places, by the widget they lie in.
std::map<QWidget*, std::vector<QWidget*>> PlacedControls(QWidget& root)
{
    // Grouping by parent widget makes the rectangles in one group comparable, since a widget's
    // geometry is given in the coordinates of its parent. Controls with different parents must not
    // be compared this way.
    std::map<QWidget*, std::vector<QWidget*>> placed;
    auto layouts = root.findChildren<QLayout*>();
    if (root.layout())
        layouts.push_back(root.layout());
    for (QLayout* layout : layouts) {
        for (int i = 0; i < layout->count(); ++i) {
            // An item may be a spacer or a nested layout, for which widget() is null. Controls
            // that are not visible are left out, as they take up no room on the page.
            if (QWidget* control = layout->itemAt(i)->widget(); control && control->isVisible())
                placed[control->parentWidget()].push_back(control);
        }
    }
    return placed;
}

TEST(ControlSheet, EveryControlGetsTheRoomItNeedsAndNoneCoversAnother)
{
    // The look is applied before any control is made, so that sizes are measured with the
    // program's own style and fonts.
    ApplyLook(*qApp);
    Everything first;
    // Only alpha and name differ from the first object, so just these two rows are mixed. With
    // showMixed set they read "---" instead of the value of either object.
    Everything second{.alpha = 50, .name = "Layer 2"};
    std::vector<Everything*> selection{&first, &second};
    CXPropertyPage page("Everything");
    Form<Everything> form(&page);
    AddEverything(form);
    // The form works on copies: read hands out an object's values and write puts a whole set back.
    // The third argument of write is not needed here, as the whole object is replaced.
    form.Edit<Everything>(
        {.objects = [&] { return selection; },
         .read = [](Everything& values) { return values; },
         .write = [](Everything& object, const Everything& values, const Everything&) { object = values; },
         .showMixed = true});
    ShowActive(page);
    page.Load();
    // Loading can change texts and with them the sizes that controls ask for, so pending layout
    // work has to be done before anything is measured.
    QCoreApplication::processEvents();

    const auto* condition = ControlOf<CXEditForScript>(page, "Condition");
    // The check of a script does not give its colour at once, so the test polls until it appears
    // or the wait runs out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return condition->palette().text().color() == kInvalidScriptColour; }));
    EXPECT_EQ(ControlOf<NumberEdit>(page, "Alpha")->text(), "---");
    EXPECT_EQ(ControlOf<QLineEdit>(page, "Name")->text(), "---");
    EXPECT_GE(page.width(), page.minimumSizeHint().width());
    EXPECT_GE(page.height(), page.minimumSizeHint().height());
    const auto placed = PlacedControls(page);
    size_t count = 0;
    for (const auto& [parent, controls] : placed)
        count += controls.size();
    // Guards the loops below, which would pass without checking anything if the page came up empty
    // or its layouts were not found.
    EXPECT_GT(count, 50u);
    for (const auto& [parent, controls] : placed) {
        for (QWidget* control : controls) {
            const QSize needed = control->minimumSizeHint();
            EXPECT_GE(control->width(), needed.width()) << control->metaObject()->className();
            EXPECT_GE(control->height(), needed.height()) << control->metaObject()->className();
            // geometry() is relative to the parent, and so is the parent's rect(), so the two can
            // be compared directly. A control that sticks out would be cut off at the parent's
            // edge.
            EXPECT_TRUE(parent->rect().contains(control->geometry())) << control->metaObject()->className();
            for (QWidget* other : controls) {
                // A control always intersects itself and is therefore let through. Rectangles that
                // merely touch do not count as intersecting, so rows may stand without a gap.
                EXPECT_TRUE(other == control || !other->geometry().intersects(control->geometry()))
                    << control->metaObject()->className() << " and " << other->metaObject()->className();
            }
        }
    }
    // Without the variable nothing is written. The picture format is taken from the suffix of the
    // file name, so a name with an unknown suffix fails the test.
    if (const QString keep = qEnvironmentVariable("ZANVO_CONTROL_SHEET"); !keep.isEmpty())
        EXPECT_TRUE(page.grab().save(keep));
}

} // namespace
} // namespace zanvo
