/*
 * Asks for the position of a guide and whether it runs across all scenes. The options choose the
 * title, the fields and the place on screen; the form holds the values that the accessors read,
 * and the second answer is remembered as a setting.
 */
#include "framework/standard/EditGuideDlg.h"

#include "framework/window/Placement.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_GUIDE_EDIT_TITLE, 0, "Edit Guide");
ZANVO_TEXT(IDS_GUIDE_INSERT_HORIZONTAL_TITLE, 7538, "Insert Horizontal Guide");
ZANVO_TEXT(IDS_GUIDE_INSERT_VERTICAL_TITLE, 7539, "Insert Vertical Guide");
ZANVO_TEXT(IDS_GUIDE_POSITION, 0, "&Position");
ZANVO_TEXT(IDS_GUIDE_POSITION_UNIT, 0, "px");
ZANVO_TEXT(IDS_GUIDE_ACROSS_SCENES, 0, "Guide runs &across all scenes");

constexpr Option<bool> kGuideAcrossScenes{u"GuideSettings", u"AcrossScene", false};

constexpr int kGuideHelpId = 5918;
constexpr int kPointerOffset = 40;
constexpr QMargins kDesktopMargins(20, 50, 20, 50);

QString TitleFor(const CEditGuideDlg::Options& options)
{
    if (options.editsExisting)
        return IDS_GUIDE_EDIT_TITLE;
    return options.horizontal ? IDS_GUIDE_INSERT_HORIZONTAL_TITLE : IDS_GUIDE_INSERT_VERTICAL_TITLE;
}

double ToHundredths(double position)
{
    // 12.346 becomes 1235 / 100 = 12.35.
    return std::round(position * 100) / 100;
}

} // namespace

CEditGuideDlg::CEditGuideDlg(const Options& options, QWidget* parent)
    : CXDialog(TitleFor(options), parent), m_options(options)
{
    SetHelpId(kGuideHelpId);
    // Rounding on each change keeps the value that Position() returns to the two decimals the
    // field shows.
    m_form.Add(IDS_GUIDE_POSITION, &Values::position).Decimals(2).Unit(IDS_GUIDE_POSITION_UNIT).OnChange([](Values& v) {
        v.position = ToHundredths(v.position);
    });
    if (options.offersAcrossScenes)
        m_form.Add(IDS_GUIDE_ACROSS_SCENES, &Values::acrossScenes);
    // The value for all scenes is set even when its box is not offered, so IsAcrossScenes() still
    // returns it.
    m_form.SetValues({ToHundredths(options.position), options.acrossScenes.value_or(kGuideAcrossScenes.Get())});
}

CEditGuideDlg::~CEditGuideDlg()
{
    // The form can still be read here, since members are destroyed only after this body has run.
    kGuideAcrossScenes.Set(IsAcrossScenes());
}

void CEditGuideDlg::OnInitDialog()
{
    if (!m_options.atPointer)
        return;
    const QPoint pointer = QCursor::pos();
    QRect place(QPoint(), sizeHint());
    // An existing guide has the dialog centred on the pointer. For a new one its top right corner
    // goes 40 to the right and 40 up: a pointer at (500, 300) gives (540, 260).
    if (m_options.editsExisting)
        place.moveCenter(pointer);
    else
        place.moveTopRight(pointer + QPoint(kPointerOffset, -kPointerOffset));
    // Near a screen edge the place is shifted to stay within the desktop less its margins.
    move(KeepInside(place, GetDesktopRect(pointer).marginsRemoved(kDesktopMargins)).topLeft());
}

} // namespace zanvo
