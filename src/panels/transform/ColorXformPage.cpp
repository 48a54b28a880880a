/*
 * Edits the colour transform of the selected object as a percentage and an offset for alpha, red,
 * green and blue, with simpler modes that hide most of those fields. The form loads through Read
 * and stores through Write, and both keep m_shown up to date, which also remembers the chosen
 * modes. AddChannel builds the fields in the order of kColorChannels, and AddSteps records them in
 * m_fields so that a changed term can be traced back to its field. Write, the Stepped signal and
 * UpdateFromSelection together track a run of arrow clicks, which has to end up as one undo step.
 */
#include "framework/form/Form.h"
#include "geometry/Numbers.h"
#include "model/editing/PlacementEdit.h"
#include "model/editing/TintValues.h"
#include "model/symbol/SceneObj.h"
#include "panels/PanelTexts.h"
#include "panels/TextPropPage.h"
#include "panels/color/ColorButton.h"
#include "panels/transform/KeyframeMark.h"
#include "stage/workspace/Panels.h"

#include <QScopedValueRollback>

namespace zanvo {

namespace {

using AlphaMode = TintValues::AlphaMode;
using ColorMode = TintValues::ColorMode;

ZANVO_TEXT(IDS_TINT_ALPHA_LABEL, 0, "Alpha:");
ZANVO_TEXT(IDS_TINT_COLOR_LABEL, 0, "Color:");
// The texts are split at the bars and matched to the modes by position, so their order has to
// follow AlphaMode, and that of the next list ColorMode.
ZANVO_TEXT(IDS_TINT_ALPHA_MODES, 0, "Unchanged|Transparent|Custom|Advanced");
ZANVO_TEXT(IDS_TINT_COLOR_MODES, 0, "Unchanged|Black|White|Custom|Advanced");
// Indexed by channel, like the tips below: channel 2 takes "&G:". The order must be that of
// kColorChannels, alpha first.
ZANVO_TEXT(IDS_TINT_CHANNEL_LABELS, 0, "&A:|&R:|&G:|&B:");
ZANVO_TEXT(IDS_TIP_TINT_ALPHA_MODE, 1068, "What sort of alpha effect would you like");
ZANVO_TEXT(IDS_TIP_TINT_COLOR_MODE, 1292, "Select type of color effect");
ZANVO_TEXT(IDS_TIP_TINT_COLOR, 1291, "Select color");
ZANVO_TEXT(IDS_TIP_TINT_PERCENTS, 0,
           "Alpha value|Red RGB color component(in hex 00..FF)|Green RGB color component(in hex 00..FF)|"
           "Blue RGB color component(in hex 00..FF)");
ZANVO_TEXT(IDS_TIP_TINT_ADDS, 0,
           "Add this on to the alpha percentage|Value to add to the red RGB color component|"
           "Value to add to the green RGB color component|Value to add to the blue RGB color component");

constexpr int kMaxPercent = 6400;
// In percent, and chosen to reach the same distance as kMaxColorAdd: -6425 * 2.55 is -16383.75,
// which rounds to -16384.
constexpr int kMaxAlphaAdd = 6425;
constexpr int kMaxColorAdd = 16384;

// The Tint panel: the colour transform of the selection.
class CColorXformPage : public CTextPropPage {
public:
    CColorXformPage()
    {
        m_form
            .AddChoice(IDS_TINT_ALPHA_LABEL, &TintValues::alphaMode,
                       ByPosition(IDS_TINT_ALPHA_MODES.Text().split(u'|')))
            .Tip(IDS_TIP_TINT_ALPHA_MODE)
            .OnChange([](TintValues& v) { v.ApplyAlphaMode(); });
        m_form.Beside();
        m_form.AddWidget({}, m_keyframeMark);
        // Alpha has to be added before the loop over the other channels, because FieldOfChange
        // expects m_fields in channel order.
        AddChannel(0);
        m_form
            .AddChoice(IDS_TINT_COLOR_LABEL, &TintValues::colorMode,
                       ByPosition(IDS_TINT_COLOR_MODES.Text().split(u'|')))
            .Tip(IDS_TIP_TINT_COLOR_MODE)
            .OnChange([](TintValues& v) { v.ApplyColorMode(); });
        m_form.Beside();
        m_form
            .AddControl({}, Via(std::mem_fn(&TintValues::GetTintColor), SetTint),
                        new CColorMenuButton(ColorUse::WithAlpha))
            .Name("tint")
            .Tip(IDS_TIP_TINT_COLOR)
            .VisibleIf([](const TintValues& v) { return v.colorMode == ColorMode::Custom; });
        for (int channel = 1; channel < std::ssize(kColorChannels); ++channel)
            AddChannel(channel);

        m_form.EditableIf([this] { return CanEditSelection(); });
        m_form.Edit<CSymbolObj>({.objects = [] { return OneOrNone(GetEditedObject()); },
                                 .read = std::bind_front(&CColorXformPage::Read, this),
                                 .write = std::bind_front(&CColorXformPage::Write, this)});
    }

    bool ShowsSelection() const override { return true; }

    bool CanEditSelection() const override
    {
        const CSymbolObj* edited = GetEditedObject();
        return edited && HasEditablePlacement(*edited) && !edited->IsInSingleSymbolEditor();
    }

    void UpdateFromSelection() override
    {
        // Whatever else has happened in between ends a run of clicks.
        if (!m_writing)
            m_steppedField = nullptr;
        m_form.Load();
        m_keyframeMark->Refresh(*this);
    }

private:
    // A tint without strength would make any colour that is picked for it look like no choice at all.
    static void SetTint(TintValues& values, CColor color)
    {
        // Full strength is given just when the old and the new tint both have alpha 0. If the old
        // tint had alpha 128, a picked alpha of 0 is taken as a deliberate choice and kept.
        if (color.Alpha() == 0 && values.GetTintColor().Alpha() == 0)
            color.SetAlpha(255);
        values.SetTintColor(color);
    }

    void AddChannel(int channel)
    {
        const auto [mul, add] = kColorChannels[channel];
        const bool isAlpha = channel == 0;
        const auto isAdvanced = [isAlpha](const TintValues& v) {
            return isAlpha ? v.alphaMode == AlphaMode::Advanced : v.colorMode == ColorMode::Advanced;
        };
        const Via percent([mul = mul](const TintValues& v) { return TintValues::PercentOf(v.terms.*mul); },
                          [mul = mul](TintValues& v, int value) { v.terms.*mul = TintValues::TermOf(value); });
        // Alpha offsets are shown in percent, 2.55 units to one percent: typing 40 stores 102, and
        // a stored 128 shows as 50. Colour offsets are shown as stored.
        const double addUnit = isAlpha ? 255 / 100.0 : 1;
        const Via offset(
            [add = add, addUnit](const TintValues& v) { return RoundToInt(v.terms.*add / addUnit); },
            [add = add, addUnit](TintValues& v, int value) { v.terms.*add = RoundToInt(value * addUnit); });

        m_form.Indent();
        AddSteps(m_form.Add(IDS_TINT_CHANNEL_LABELS.Text().section(u'|', channel, channel), percent))
            .Tip(IDS_TIP_TINT_PERCENTS.Text().section(u'|', channel, channel))
            .Unit(kPercentSign)
            .VisibleIf(
                [=](const TintValues& v) { return isAdvanced(v) || (isAlpha && v.alphaMode == AlphaMode::Custom); })
            .OnShow([isAdvanced](NumberEdit& field, const TintValues& v) {
                // One field serves two modes, so its range is set whenever it is shown: -6400 to
                // 6399 in Advanced, 0 to 100 for a custom alpha.
                field.SetRange(isAdvanced(v) ? -kMaxPercent : 0, isAdvanced(v) ? kMaxPercent - 1 : 100);
            });
        m_form.Beside();
        const int maxAdd = isAlpha ? kMaxAlphaAdd : kMaxColorAdd;
        AddSteps(m_form.Add(u"+"_qs, offset))
            .Name(u"add%1"_qs.arg(channel))
            .Tip(IDS_TIP_TINT_ADDS.Text().section(u'|', channel, channel))
            .Range(-maxAdd, maxAdd - 1)
            .VisibleIf(isAdvanced);
    }

    // A run of clicks on the arrows of one field is one undo step.
    Field<TintValues, NumberEdit> AddSteps(Field<TintValues, NumberEdit> field)
    {
        NumberEdit* edit = field.Widget();
        // A channel adds its percentage first and its offset second, matching the {mul, add} order
        // in FieldOfChange.
        m_fields.push_back(edit);
        // Typing into a field ends the run, so the edit becomes an undo step of its own.
        connect(edit, &NumberEdit::TextEdited, this, [this] { m_steppedField = nullptr; });
        // Relies on the value being written before Stepped arrives. A click that changed no term
        // leaves m_justWritten false and does not start a run.
        connect(edit, &NumberEdit::Stepped, this, [this, edit] {
            if (std::exchange(m_justWritten, false))
                m_steppedField = edit;
        });
        return field.Step(1);
    }

    TintValues Read(CSymbolObj& object)
    {
        // For the timeline being edited the last shown values are kept. For other objects just the
        // terms are replaced, so FitModes still sees the modes chosen before.
        if (&object != GetEditingTimeline()) {
            m_shown.terms = object.GetColorTransformAtCurrentFrame();
            m_shown.FitModes();
        }
        return m_shown;
    }

    void Write(CSymbolObj& object, const TintValues& values, const TintValues& before)
    {
        const QScopedValueRollback writing(m_writing, true);
        // Taken and cleared at once: a run goes on only if the Stepped signal after this write
        // sets the field again.
        const NumberEdit* stepped = std::exchange(m_steppedField, nullptr);
        const bool continuesRun = stepped && stepped == FieldOfChange(values.terms, before.terms);
        // Set before the tint is applied, so that a load during ApplyTint already finds the new
        // modes.
        m_shown = values;
        m_justWritten = values.terms != before.terms;
        // The last argument asks for a new undo step. Three clicks on one arrow pass true, false,
        // false.
        ApplyTint(object, values.terms, !continuesRun);
    }

    // Null unless exactly one term differs.
    const NumberEdit* FieldOfChange(const CColorTransform& a, const CColorTransform& b) const
    {
        std::vector<const NumberEdit*> changed;
        auto field = m_fields.begin();
        for (const ColorChannelTerms& channel : kColorChannels) {
            // The field iterator advances for unchanged terms too; otherwise it would fall out of
            // step with the terms.
            for (const auto term : {channel.mul, channel.add}) {
                if (a.*term != b.*term)
                    changed.push_back(*field);
                ++field;
            }
        }
        return changed.size() == 1 ? changed.front() : nullptr;
    }

    Form<TintValues> m_form{this};
    KeyframeMark* m_keyframeMark = new KeyframeMark;
    TintValues m_shown;
    // In the order of the terms.
    std::vector<const NumberEdit*> m_fields;
    // The field whose arrows made the last change, or null when the next write has to start a new
    // undo step.
    const NumberEdit* m_steppedField = nullptr;
    bool m_writing = false;
    bool m_justWritten = false;
};

const bool kRegistered = RegisterPanel<CColorXformPage>(PanelId::Tint);

} // namespace

} // namespace zanvo
