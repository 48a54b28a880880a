/*
 * Shows the settings for breaking shapes and keeps them as options between uses.
 * GetStoredBreakSettings reads the options and brings several of them into range; the dialog
 * starts from the same result, so it opens with the values that a caller would get. Two stored
 * numbers change meaning with the method: the column count also serves as the number of random
 * pieces, and the row count as the seed. Form rows are shown or hidden by method, while Validate
 * adds the one rule that the shared range does not express.
 */
#include "panels/arrange/BreakShapeDlg.h"

#include "geometry/Numbers.h"
#include "platform/Prompts.h"
#include "platform/Settings.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_BREAK_TITLE, 0, "Break into Pieces");
ZANVO_TEXT(IDS_BREAK_METHOD, 0, "&Break using");
ZANVO_TEXT(IDS_BREAK_GRID, 0, "Regular grid");
ZANVO_TEXT(IDS_BREAK_MESH, 0, "Triangle mesh");
ZANVO_TEXT(IDS_BREAK_RANDOM_TRIANGLES, 0, "Random triangles");
ZANVO_TEXT(IDS_BREAK_RANDOM_POLYGONS, 0, "Random polygons");
ZANVO_TEXT(IDS_BREAK_COLUMNS, 0, "&Columns");
ZANVO_TEXT(IDS_BREAK_ROWS, 0, "&Rows");
ZANVO_TEXT(IDS_BREAK_MINIMUM, 0, "&Minimum number");
ZANVO_TEXT(IDS_BREAK_NUMBER, 0, "&Number");
ZANVO_TEXT(IDS_BREAK_SEED, 0, "Random &seed");
ZANVO_TEXT(IDS_BREAK_PIECES, 0, "Pieces");
ZANVO_TEXT(IDS_BREAK_ANY_PIECES, 0, "Allow pieces other than triangles");
ZANVO_TEXT(IDS_BREAK_ONLY_TRIANGLES, 0, "Ensure all the pieces are triangles (not rectangles etc)");
ZANVO_TEXT(IDS_BREAK_EXPAND, 0, "&Expand every piece");
// The marked letter is x because the row above already has E; no two labels here mark the same
// letter.
ZANVO_TEXT(IDS_BREAK_EXPAND_BY, 0, "E&xpand by");
ZANVO_TEXT(IDS_BREAK_EXPAND_UNIT, 0, "pixels");
ZANVO_TEXT(IDS_BREAK_ORDER, 0, "Stacking order");
ZANVO_TEXT(IDS_BREAK_ORDER_SEED, 0, "Seed for random number");
// The position of a name in this list is the stored order, from 0 to 16, so the names must not
// move. Some wordings occur twice, such as those at 5 and 12, and the number tells them apart.
ZANVO_TEXT(IDS_BREAK_ORDER_NAMES, 0,
           "Left to right, top to bottom\nTop to bottom, left to right\nRight to left, top to bottom\n"
           "Top to bottom, right to left\nTop to left, bottom to right\nLeft to top, right to bottom\n"
           "Top to right, bottom to left\nRight to top, left to bottom\nRight to left, bottom to top\n"
           "Bottom to top, right to left\nLeft to right, bottom to top\nBottom to top, left to right\n"
           "Left to top, right to bottom\nTop to left, bottom to right\nRight to top, left to bottom\n"
           "Top to right, bottom to left\nRandom order");
// The 4 in the text has to agree with kFewestPolygons.
ZANVO_TEXT(IDS_BREAK_TOO_FEW, 7327, "The 'Number' setting must not be less than 4.");

using Values = CBreakShapeDlg::Values;

constexpr int kFewestPolygons = 4;
constexpr double kMostExpandPixels = 1000;
constexpr Option<BreakMethod> kMethod{u"Break", u"Shape", BreakMethod::Grid};
constexpr Option<int> kColumns{u"Break", u"Col", 5};
constexpr Option<int> kRows{u"Break", u"Row", 5};
constexpr Option<int> kOrder{u"Break", u"Order", 0};
constexpr Option<int> kOrderSeed{u"Break", u"OrderRnd", 0};
constexpr Option<bool> kTrianglesOnly{u"Break", u"Triangle", false};
constexpr Option<bool> kExpands{u"Break", u"Bigger", false};
constexpr Option<int> kExpandTwips{u"Break", u"BiggerTwips", 10};

Values LoadValues()
{
    // Expansion is read from its own two options, since the stored settings give 0 when it is off
    // and the size last entered would be lost.
    const BreakSettings stored = GetStoredBreakSettings();
    return {stored.method,        stored.columns,  stored.rows,
            stored.trianglesOnly, kExpands.Get(),  kExpandTwips.Get() / double(kTwipsPerPixel),
            stored.order,         stored.orderSeed};
}

void StoreValues(const Values& values)
{
    kMethod.Set(values.method);
    kColumns.Set(values.columns);
    kRows.Set(values.rows);
    kTrianglesOnly.Set(values.trianglesOnly);
    kExpands.Set(values.expands);
    kExpandTwips.Set(RoundToInt(values.expandPixels * kTwipsPerPixel));
    kOrder.Set(values.order);
    kOrderSeed.Set(values.orderSeed);
}

} // namespace

BreakSettings GetStoredBreakSettings()
{
    // The clamp relies on Grid being the lowest and RandomPolygons the highest value of the
    // enumeration.
    const BreakMethod method = std::clamp(kMethod.Get(), BreakMethod::Grid, BreakMethod::RandomPolygons);
    // A stored column count of 2 becomes 4 for random polygons and stays 2 for the other methods,
    // where just values below 1 are raised. An expansion that is off or negative comes out as 0.
    return {.method = method,
            .columns = std::max(kColumns.Get(), method == BreakMethod::RandomPolygons ? kFewestPolygons : 1),
            .rows = kRows.Get(),
            .trianglesOnly = kTrianglesOnly.Get(),
            .expand = kExpands.Get() ? std::max(kExpandTwips.Get(), 0) : 0,
            .order = std::clamp(kOrder.Get(), 0, BreakSettings::kRandomOrder),
            .orderSeed = kOrderSeed.Get()};
}

CBreakShapeDlg::CBreakShapeDlg(QWidget* parent) : CXDialog(IDS_BREAK_TITLE, parent)
{
    m_form.AddChoice(IDS_BREAK_METHOD, &Values::method,
                     {{BreakMethod::Grid, IDS_BREAK_GRID},
                      {BreakMethod::TriangleMesh, IDS_BREAK_MESH},
                      {BreakMethod::RandomTriangles, IDS_BREAK_RANDOM_TRIANGLES},
                      {BreakMethod::RandomPolygons, IDS_BREAK_RANDOM_POLYGONS}});
    AddCountRows();
    m_form.AddRadios(IDS_BREAK_PIECES, &Values::trianglesOnly,
                     {{false, IDS_BREAK_ANY_PIECES}, {true, IDS_BREAK_ONLY_TRIANGLES}});
    m_form.Add(IDS_BREAK_EXPAND, &Values::expands);
    m_form.Add(IDS_BREAK_EXPAND_BY, &Values::expandPixels)
        .Decimals(2)
        .Range(0, kMostExpandPixels)
        .Unit(IDS_BREAK_EXPAND_UNIT)
        .EnabledIf(&Values::expands);
    AddOrderRows();
    m_form.Edit(LoadValues, StoreValues);
}

// The two numbers mean something else with each method.
void CBreakShapeDlg::AddCountRows()
{
    // Picks out the regular methods by the order of the enumeration, so a new method's place in it
    // decides which rows it gets.
    const auto isRegular = [](const Values& values) { return values.method <= BreakMethod::TriangleMesh; };
    const auto uses = [](BreakMethod method) {
        return [method](const Values& values) { return values.method == method; };
    };
    const auto addCount = [&](const QString& label, const auto& isShown) {
        // Three rows edit this one member under different labels, with at most one of them
        // visible. The common lower limit is 1, so the polygon minimum is left to Validate.
        m_form.Add(label, &Values::columns).Range(1, BreakSettings::kMaxCells).VisibleIf(isShown);
    };
    addCount(IDS_BREAK_COLUMNS, isRegular);
    addCount(IDS_BREAK_MINIMUM, uses(BreakMethod::RandomTriangles));
    addCount(IDS_BREAK_NUMBER, uses(BreakMethod::RandomPolygons));
    m_form.Add(IDS_BREAK_ROWS, &Values::rows).Range(1, BreakSettings::kMaxCells).VisibleIf(isRegular);
    m_form.Add(IDS_BREAK_SEED, &Values::rows).VisibleIf([=](const Values& values) { return !isRegular(values); });
}

void CBreakShapeDlg::AddOrderRows()
{
    constexpr int kOrdersInRow = 8;
    const QStringList names = QString(IDS_BREAK_ORDER_NAMES).split(u'\n');
    m_form.Section(IDS_BREAK_ORDER);
    for (int first = 0; first < names.size(); first += kOrdersInRow) {
        Choices row;
        // Seventeen names give rows of 8, 8 and 1. The explicit int settles the type, as the two
        // arguments may differ in theirs.
        for (int order = first; order < std::min<int>(first + kOrdersInRow, names.size()); ++order)
            row.emplace_back(order, names[order], QString("piece-order-%1").arg(order), names[order]);
        m_form.AddIconRadios({}, &Values::order, row);
    }
    m_form.Add(IDS_BREAK_ORDER_SEED, &Values::orderSeed).VisibleIf([](const Values& values) {
        return values.order == BreakSettings::kRandomOrder;
    });
}

bool CBreakShapeDlg::Validate()
{
    const Values values = m_form.Values();
    // Three polygons are refused, while three columns of a grid pass.
    const bool tooFew = values.method == BreakMethod::RandomPolygons && values.columns < kFewestPolygons;
    if (tooFew)
        ShowWarning(IDS_BREAK_TOO_FEW);
    return !tooFew;
}

} // namespace zanvo
