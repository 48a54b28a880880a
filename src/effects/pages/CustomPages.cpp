#include "effects/EffectObj.h"
#include "effects/pages/PageExchange.h"
#include "platform/NumberText.h"

namespace zanvo {
namespace {

using Rows = std::vector<CustomParameter>;

constexpr ColorRef kColorBits = 0xFFFFFF;

CustomParameter GetRow(const Rows& rows, size_t index)
{
    return index < rows.size() ? rows[index] : CustomParameter();
}

QString GetValueText(const CustomPageRow& row, int type)
{
    if (type == kCustomCheck)
        return IntToString(row.checked ? 1 : 0);
    return type == kCustomColor ? IntToString(static_cast<int>(row.color & kColorBits)) : row.valueText;
}

void TrimCustomParameters(Rows& rows)
{
    while (!rows.empty() && rows.back() == CustomParameter())
        rows.pop_back();
}

} // namespace

void LoadCustomPage(const CEffectObj& effect, CustomPageValues& page)
{
    for (size_t index = 0; index < page.rows.size(); ++index) {
        const CustomParameter row = GetRow(effect.GetSettings().customParameters, index);
        const int number = StringToInt(row.valueText);
        page.rows[index] = {row, number != 0, static_cast<ColorRef>(number) & kColorBits};
    }
}

bool ApplyCustomPage(CEffectObj& effect, const CustomPageValues& page)
{
    Rows rows = effect.GetSettings().customParameters;
    for (size_t index = 0; index < std::min(rows.size(), page.rows.size()); ++index)
        rows[index].valueText = GetValueText(page.rows[index], rows[index].type);
    if (rows == effect.GetSettings().customParameters)
        return false;
    effect.EditSettings().customParameters = rows;
    effect.EvaluateExpressions();
    return true;
}

void LoadEditCustomPage(const CEffectObj& effect, EditCustomPageValues& page)
{
    for (size_t index = 0; index < page.rows.size(); ++index) {
        page.rows[index] = GetRow(effect.GetSettings().customParameters, index);
        page.rows[index].valueText.clear();
    }
    page.onlyCustomPage = effect.GetSettings().onlyCustomPage;
}

bool ApplyEditCustomPage(CEffectObj& effect, const EditCustomPageValues& page)
{
    EditCustomPageValues current;
    LoadEditCustomPage(effect, current);
    if (page == current)
        return false;
    Rows& rows = effect.EditSettings().customParameters;
    rows.resize(std::max(rows.size(), page.rows.size()));
    for (size_t index = 0; index < page.rows.size(); ++index)
        rows[index].valueText = std::exchange(rows[index], page.rows[index]).valueText;
    TrimCustomParameters(rows);
    effect.SetOnlyCustomPage(page.onlyCustomPage);
    return true;
}

} // namespace zanvo
