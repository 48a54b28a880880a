/*
 * Provides two pages for values that users define themselves. The first is a table in which each
 * row gets a prompt, a variable name, a type and, for sliders, a range. The second shows every row
 * that has a name with the control its type asks for. As a row's type can change, all kinds of
 * control are built once for each row, and conditions on the values show the fitting ones. Edit
 * fields and sliders share one text as their value, while check boxes and colors have members of
 * their own.
 */
#include "effects/pages/CommonPages.h"
#include "panels/color/ColorButton.h"
#include "panels/effects/EffectPage.h"
#include "platform/NumberText.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_EDIT_CUSTOM_PAGE, 0, "Define");
ZANVO_TEXT(IDS_CUSTOM_PAGE, 0, "Custom");
ZANVO_TEXT(IDS_CUSTOM_HEADINGS, 0, "Prompt|Variable|Type|Minimum|Maximum");
ZANVO_TEXT(IDS_CUSTOM_PROMPT_TIP, 0, "The prompt for this value");
ZANVO_TEXT(IDS_CUSTOM_NAME_TIP, 0, "The variable name for this value.  Use this in any formulas");
// The position of a type in this list is what gets stored, so the order must agree with the
// kCustom constants that both pages compare with.
ZANVO_TEXT(IDS_CUSTOM_TYPES, 0, "Edit|Check box|Slider|Color");
ZANVO_TEXT(IDS_CUSTOM_ONLY, 0, "Only show the custom pages, hide the standard effect setting pages");
ZANVO_TEXT(IDS_CUSTOM_PROMPT_OF_VALUE_TIP, 0, "Description of the value");
ZANVO_TEXT(IDS_CUSTOM_VALUE_TIP, 0, "Enter value");

constexpr int kRowCount = kCustomPageRows;
constexpr int kMostTicks = 15;
constexpr int kTickBase = 10;

// A tick for every step such that there are no more than about fifteen.
int TickStep(int minimum, int maximum)
{
    int range = maximum - minimum;
    int step = 1;
    while (range > kMostTicks) {
        // The division drops the remainder, which is why the limit is approximate: 159 becomes 15
        // and stops at step 10, leaving nearly sixteen intervals.
        range /= kTickBase;
        step *= kTickBase;
    }
    return step;
}

class CEffectEditCustomDlg : public TEffectPage<EffectPage<EditCustomPageValues>> {
public:
    CEffectEditCustomDlg() : TEffectPage(IDS_EDIT_CUSTOM_PAGE)
    {
        m_form.BeginTable(IDS_CUSTOM_HEADINGS().split(u'|'));
        for (int row = 0; row < kRowCount; ++row) {
            // Returns a reference, so that the form can both read and write the member through it.
            // The row number is copied, since the form uses the lambda after the loop.
            const auto parameter = [row](Values & v) -> auto&
            {
                return v.rows[row];
            };
            const auto isSlider = [row](const Values& v) { return v.rows[row].type == kCustomSlider; };
            // Rows are numbered from 1 for the user but from 0 in the control names, so the first
            // row holds prompt0.
            m_form.TableRow(QString::number(row + 1));
            m_form
                .Add(
                    {}, [parameter](Values & v) -> auto& { return parameter(v).prompt; })
                .Name(u"prompt%1"_qs.arg(row))
                .Tip(IDS_CUSTOM_PROMPT_TIP);
            m_form
                .Add(
                    {}, [parameter](Values & v) -> auto& { return parameter(v).name; })
                .Name(u"name%1"_qs.arg(row))
                .Tip(IDS_CUSTOM_NAME_TIP);
            m_form
                .AddChoice(
                    {}, [parameter](Values & v) -> auto& { return parameter(v).type; },
                    ByPosition(IDS_CUSTOM_TYPES().split(u'|')))
                .Name(u"type%1"_qs.arg(row));
            m_form
                .Add(
                    {}, [parameter](Values & v) -> auto& { return parameter(v).minimum; })
                .Name(u"minimum%1"_qs.arg(row))
                .VisibleIf(isSlider);
            m_form
                .Add(
                    {}, [parameter](Values & v) -> auto& { return parameter(v).maximum; })
                .Name(u"maximum%1"_qs.arg(row))
                .VisibleIf(isSlider);
        }
        m_form.EndTable();
        m_form.AddCheck(IDS_CUSTOM_ONLY, &Values::onlyCustomPage).Name("onlyCustom");
    }
};

class CEffectCustomDlg : public TEffectPage<EffectPage<CustomPageValues>> {
public:
    CEffectCustomDlg() : TEffectPage(IDS_CUSTOM_PAGE)
    {
        m_form.BeginTable();
        for (int row = 0; row < kRowCount; ++row) {
            // `of` only reads a row and serves the conditions; `row_` below hands out a reference
            // that can be written to.
            const auto of = [row](const Values& v) -> const CustomPageRow& { return v.rows[row]; };
            const auto named = [of](const Values& v) { return !of(v).name.isEmpty(); };
            // Makes a condition for one type of control. It includes the test for a name, so a row
            // without one shows no control, whatever its type.
            const auto typed = [of, named](int type) {
                return [of, named, type](const Values& v) { return named(v) && of(v).type == type; };
            };
            const auto row_ = [row](Values & v) -> auto&
            {
                return v.rows[row];
            };
            m_form.TableRow().VisibleIf(named);
            // A check box carries the prompt as its own caption, so the separate prompt is hidden
            // for that type.
            m_form.AddInfo({}, [of](const Values& v) { return of(v).prompt; })
                .Name(u"prompt%1"_qs.arg(row))
                .Tip(IDS_CUSTOM_PROMPT_OF_VALUE_TIP)
                .VisibleIf([of, named](const Values& v) { return named(v) && of(v).type != kCustomCheck; });
            // The range starts as 0 to 0 because the limits are part of the values and are known
            // only when the page is shown. The slider has no number of its own: it reads the row's
            // text as an integer and writes it back as text.
            QSlider* slider =
                m_form
                    .AddSlider({},
                               Via([of](const Values& v) { return StringToInt(of(v).valueText); },
                                   [row_](Values& v, int value) { row_(v).valueText = QString::number(value); }),
                               0, 0)
                    .Name(u"slider%1"_qs.arg(row))
                    .VisibleIf(typed(kCustomSlider))
                    .OnShow([of](QSlider& slider, const Values& v) {
                        const CustomPageRow& parameter = of(v);
                        // If the maximum is below the minimum, Qt leaves the minimum as the only
                        // position.
                        slider.setRange(parameter.minimum, parameter.maximum);
                        slider.setTickInterval(TickStep(parameter.minimum, parameter.maximum));
                        slider.setTickPosition(QSlider::TicksBelow);
                    })
                    .Widget();
            // Visible for sliders as well as plain edits, so a slider's value can also be typed;
            // both controls work on the same text.
            QLineEdit* value = m_form
                                   .Add(
                                       {}, [row_](Values & v) -> auto& { return row_(v).valueText; })
                                   .Name(u"value%1"_qs.arg(row))
                                   .Tip(IDS_CUSTOM_VALUE_TIP)
                                   .VisibleIf([of, named](const Values& v) {
                                       return named(v) && of(v).type != kCustomCheck && of(v).type != kCustomColor;
                                   })
                                   .Widget();
            // The value follows a drag at once; the effect takes it when the drag ends.
            connect(slider, &QSlider::sliderMoved, value,
                    [value](int position) { value->setText(QString::number(position)); });
            m_form
                .AddCheck(
                    {}, [row_](Values & v) -> auto& { return row_(v).checked; })
                .Name(u"check%1"_qs.arg(row))
                .VisibleIf(typed(kCustomCheck))
                .OnShow([of](CCheckboxButton& box, const Values& v) { box.setText(of(v).prompt); });
            // Stored without transparency: the color is shown with an alpha of 255, and only its
            // color reference is written back. The const_cast is there because `row_` takes
            // mutable values; this getter only reads.
            m_form
                .AddControl({},
                            Via([row_](const Values& v) { return CColor(row_(const_cast<Values&>(v)).color, 255); },
                                [row_](Values& v, const CColor& color) { row_(v).color = color.GetColorRef(); }),
                            new CColorMenuButton)
                .Name(u"color%1"_qs.arg(row))
                .VisibleIf(typed(kCustomColor));
        }
        m_form.EndTable();
    }

protected:
    // A row without a name is no parameter, so it keeps no value.
    static void DropUnnamed(Values& v)
    {
        // Only the text is cleared; the check state and the color of an unnamed row stay as they
        // are.
        for (CustomPageRow& row : v.rows) {
            if (row.name.isEmpty())
                row.valueText.clear();
        }
    }
    // Done on loading as well as on saving, so text left over in an unnamed row neither enters the
    // page nor is saved from it.
    void OnLoaded(Values& v, const Values&) override { DropUnnamed(v); }
    void OnSaving(Values& v) override { DropUnnamed(v); }
};

// The second page is registered only if registering the first returns true.
const bool kRegistered = RegisterEffectPage<CEffectEditCustomDlg>(EffectPageId::EditCustom) &&
                         RegisterEffectPage<CEffectCustomDlg>(EffectPageId::Custom);

} // namespace
} // namespace zanvo
