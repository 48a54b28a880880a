/*
 * Exchanges an effect's custom parameters with two pages of fixed size, one for the values and one
 * for the definitions. Loading pads the page with default rows where the effect has fewer.
 * Applying compares first and returns false if nothing differs; otherwise it grows the list to at
 * least the page's size and writes row by row. The definition page carries no value texts, so
 * those stay with their row index.
 */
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

// Rows beyond the effect's own have no type, so they take no value.
QString GetValueText(const CustomPageRow& row, const Rows& rows, size_t index)
{
    if (index >= rows.size())
        return {};
    if (rows[index].type == kCustomCheck)
        return IntToString(row.checked ? 1 : 0);
    return rows[index].type == kCustomColor ? IntToString(static_cast<int>(row.color & kColorBits)) : row.valueText;
}

} // namespace

void LoadCustomPage(const CEffectObj& effect, CustomPageValues& page)
{
    for (size_t index = 0; index < page.rows.size(); ++index) {
        const CustomParameter row = GetRow(effect.GetSettings().customParameters, index);
        const int number = StringToInt(row.valueText);
        // The one number fills both the check and the colour, whatever the row's type;
        // GetValueText later picks by type.
        page.rows[index] = {row, number != 0, static_cast<ColorRef>(number) & kColorBits};
    }
}

bool ApplyCustomPage(CEffectObj& effect, const CustomPageValues& page)
{
    const Rows& current = effect.GetSettings().customParameters;
    std::array<QString, kCustomPageRows> texts;
    bool changed = false;
    for (size_t index = 0; index < texts.size(); ++index) {
        texts[index] = GetValueText(page.rows[index], current, index);
        changed = changed || texts[index] != GetRow(current, index).valueText;
    }
    if (!changed)
        return false;
    // Counted before the resize, because current may refer to the very list that is about to be
    // padded.
    const size_t numberedRows = current.size();
    Rows& rows = effect.EditSettings().customParameters;
    rows.resize(std::max(rows.size(), texts.size()));
    for (size_t index = 0; index < texts.size(); ++index)
        rows[index].valueText = texts[index];
    effect.TrimCustomParameters(numberedRows);
    effect.EvaluateExpressions();
    return true;
}

void LoadEditCustomPage(const CEffectObj& effect, EditCustomPageValues& page)
{
    for (size_t index = 0; index < page.rows.size(); ++index) {
        page.rows[index] = GetRow(effect.GetSettings().customParameters, index);
        // Cleared so that the comparison in ApplyEditCustomPage is not upset by a value the page
        // does not hold.
        page.rows[index].valueText.clear();
    }
    page.onlyCustomPage = effect.GetSettings().onlyCustomPage;
}

// The new names take effect at the next publish.
bool ApplyEditCustomPage(CEffectObj& effect, const EditCustomPageValues& page)
{
    EditCustomPageValues current;
    LoadEditCustomPage(effect, current);
    if (page == current)
        return false;
    Rows& rows = effect.EditSettings().customParameters;
    rows.resize(std::max(rows.size(), page.rows.size()));
    // The exchange stores the page's row and yields the old one, whose value text then replaces
    // the page's empty text.
    for (size_t index = 0; index < page.rows.size(); ++index)
        rows[index].valueText = std::exchange(rows[index], page.rows[index]).valueText;
    effect.ChangeOnlyCustomPage(page.onlyCustomPage);
    effect.TrimCustomParameters(rows.size());
    return true;
}

// Cuts the list at the first blank row from numberedRows on. Blank rows before that stay, so the
// rows after them keep their index. With 2 rows padded to 9 and nothing entered in the padding,
// index 2 is blank and the list returns to 2.
void CEffectObj::TrimCustomParameters(size_t numberedRows)
{
    Rows& rows = m_settings.customParameters;
    const auto isEmpty = [](const CustomParameter& row) {
        return row.prompt.isEmpty() && row.name.isEmpty() && row.valueText.isEmpty();
    };
    for (size_t index = numberedRows; index < rows.size(); ++index) {
        if (isEmpty(rows[index])) {
            rows.resize(index);
            return;
        }
    }
}

} // namespace zanvo
