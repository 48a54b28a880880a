/*
 * Builds the property pages for two letter effects, a wave and a typewriter, and registers both by
 * page id when the program starts. A state struct holds what a page shows, and the page's
 * constructor ties form rows to its members. On the wave page, x and y quantities can be linked in
 * pairs: loading drops a link whose two halves differ, and saving copies the x half over the y
 * half. The typewriter page takes its cursor button's font from the effect the first time that
 * button is shown.
 */
#include "effects/letters/EffectTypewriter.h"
#include "effects/letters/EffectWave.h"
#include "framework/controls/CharChooser.h"
#include "panels/color/ColorButton.h"
#include "panels/effects/EffectPage.h"
#include "panels/effects/LetterPages.h"

#include <algorithm>

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_WAVE_PAGE, 0, "Wave");
ZANVO_TEXT(IDS_WAVE_WHOLE_OBJECT, 0, "Whole object");
ZANVO_TEXT(IDS_WAVE_WHOLE_OBJECT_TIP, 0,
           "Apply the complex animation to the object as a whole, instead of to its elements");
ZANVO_TEXT(IDS_WAVE_ORDER, 0, "Order:");
ZANVO_TEXT(IDS_WAVE_ROTATE, 0, "Rotate");
ZANVO_TEXT(IDS_WAVE_ROTATE_TIP, 0, "Rotate the elements to follow the wave");
ZANVO_TEXT(IDS_WAVE_DECAY, 0, "Decay");
ZANVO_TEXT(IDS_WAVE_START_FLAT, 0, "Start flat");
ZANVO_TEXT(IDS_WAVE_END_FLAT, 0, "End flat");
ZANVO_TEXT(IDS_WAVE_CYCLES, 0, "Cycles:");
ZANVO_TEXT(IDS_WAVE_LENGTH, 0, "Wave length:");
ZANVO_TEXT(IDS_WAVE_PIXELS, 0, "pixels");
// The entries are split at the bars and looked up by quantity index, so their order must follow
// the amplitude array. A translation has to keep the number and order of the bars.
ZANVO_TEXT(IDS_WAVE_ROWS, 0,
           "X offset:|Y offset:|X spacing:|Y spacing:|X scale:|Y scale:|X angle:|Y angle:|Alpha:|Color %:");
ZANVO_TEXT(IDS_WAVE_HEADINGS, 0, "Amplitude||+90°");
// The ninth entry is empty on purpose: the alpha row then gets no tip for its phase box.
ZANVO_TEXT(IDS_WAVE_PHASE_SUBJECTS, 0,
           "x offset|y offset|x spacing|y spacing|x scale|y scale|x angle rotation|y angle rotation||color");
ZANVO_TEXT(IDS_WAVE_PHASE_TIP, 0, "Wave 90deg out of phase for %1");
ZANVO_TEXT(IDS_WAVE_COLOR, 0, "Color:");
ZANVO_TEXT(IDS_WAVE_LINK, 0, "X=Y");
// One tip for each linked pair, in the order of kLinkedPairs.
ZANVO_TEXT(IDS_WAVE_LINK_TIPS, 0,
           "Make the x and y spacing the same|Make the x and y scale the same|Make the x and y angle rotation the same "
           "for uniform rotation");
// This list has one more entry than there are quantities, and the lookup skips the first. Quantity
// 2 (x spacing) therefore reads entry 3, which is "%", and quantity 6 (x angle) reads entry 7, the
// degree sign.
ZANVO_TEXT(IDS_WAVE_UNITS, 0, "|||%|%|%|%|°|°|%|%");

ZANVO_TEXT(IDS_TYPEWRITER_PAGE, 0, "Typing");
ZANVO_TEXT(IDS_TYPING_RATE, 0, "Typing rate:");
ZANVO_TEXT(IDS_TYPING_RATE_TIP, 0, "Typing rate in frames for characters");
ZANVO_TEXT(IDS_FRAMES_PER_CHARACTER, 0, "frames per character");
ZANVO_TEXT(IDS_FLASH_RATE, 0, "Cursor flash rate:");
ZANVO_TEXT(IDS_FLASH_RATE_TIP, 0, "Flash rate in frames for the cursor");
ZANVO_TEXT(IDS_FRAMES, 0, "frames");
ZANVO_TEXT(IDS_LINE_START_FLASHES, 0, "At line start:");
ZANVO_TEXT(IDS_LINE_START_FLASHES_TIP, 0, "How many time to flash the cursor at the start of each line");
ZANVO_TEXT(IDS_LINE_END_FLASHES, 0, "At line end:");
ZANVO_TEXT(IDS_LINE_END_FLASHES_TIP, 0, "How many time to flash the cursor at the end of each line");
ZANVO_TEXT(IDS_FLASHES, 0, "flashes");
ZANVO_TEXT(IDS_CURSOR_CHARACTER, 0, "Cursor:");
ZANVO_TEXT(IDS_CURSOR_CHARACTER_TIP, 0, "The character to use as a cursor");
ZANVO_TEXT(IDS_SHOW_CURSOR, 0, "Show the cursor while typing");
ZANVO_TEXT(IDS_SHOW_CURSOR_TIP, 0, "Do you want to see the cursor");

constexpr int kMostFlashes = 9999;

// What the page shows before its first load differs from a new effect's settings.
struct WaveState : EffectPage<WaveValues> {
    WaveState()
    {
        cycles = 2;
        wavelength = 500;
        decay = true;
        amplitudes = kNeutralQuantities;
    }

    // Which x/y pairs move together. This belongs to the page and not to WaveValues, so OnLoaded
    // has to carry it from one load to the next.
    PairLinks links{true, true, true};

    // The defaulted comparison covers the base values and the links, so switching a link alone
    // already makes two states unequal.
    bool operator==(const WaveState&) const = default;
};

// Here x is the index of a pair's x quantity, and its y quantity is the next one. Amplitudes are
// compared with a tolerance and the phase flags exactly; a difference in either is enough.
bool PairDiffers(const WaveState& v, int x)
{
    return !IsAlmostEqual(v.amplitudes[x], v.amplitudes[x + 1]) || v.shifted[x] != v.shifted[x + 1];
}

// The constructor only describes the form. The linking of pairs is kept by OnLoaded and OnSaving
// together, so a change to one of them needs a look at the other.
class CEffectWaveDlg : public TEffectPage<WaveState> {
public:
    CEffectWaveDlg() : TEffectPage(IDS_WAVE_PAGE)
    {
        // The order of the elements has no meaning when the object is animated as a whole, so that
        // row is disabled then.
        const auto free = [](const Values& v) { return !v.wholeObject; };
        AddValue(IDS_WAVE_WHOLE_OBJECT, &Values::wholeObject).Name("wholeObject").Tip(IDS_WAVE_WHOLE_OBJECT_TIP);
        WithFormula(m_form.AddRadios(IDS_WAVE_ORDER, &Values::direction, GetCascadeDirectionChoices(),
                                     RadioGroup::Style::InRow),
                    &Values::direction)
            .Name("direction")
            .Tip(IDS_CASCADE_ORDER_TIP)
            .EnabledIf(free);
        AddValue(IDS_WAVE_ROTATE, &Values::rotate).Name("rotate").Tip(IDS_WAVE_ROTATE_TIP);
        m_form.Beside();
        AddValue(IDS_WAVE_DECAY, &Values::decay).Name("decay");
        AddValue(IDS_WAVE_START_FLAT, &Values::startStraight).Name("startFlat");
        m_form.Beside();
        AddValue(IDS_WAVE_END_FLAT, &Values::endStraight).Name("endFlat");
        AddValue(IDS_WAVE_CYCLES, &Values::cycles).Name("cycles");
        AddValue(IDS_WAVE_LENGTH, &Values::wavelength).Name("wavelength").Unit(IDS_WAVE_PIXELS);

        const QStringList linkTips = IDS_WAVE_LINK_TIPS().split(u'|');
        const QStringList rows = IDS_WAVE_ROWS().split(u'|');
        const QStringList units = IDS_WAVE_UNITS().split(u'|');
        const QStringList subjects = IDS_WAVE_PHASE_SUBJECTS().split(u'|');
        m_form.BeginTable(IDS_WAVE_HEADINGS().split(u'|'));
        for (int quantity = 0; quantity < kLetterQuantityCount; ++quantity) {
            // The index is captured by value because the form calls these lambdas long after the
            // loop has ended. The cells of a quantity that its link hides are disabled, as saving
            // overwrites them anyway.
            const auto unlinked = [quantity](const Values& v) { return !IsHiddenByLink(v.links, quantity); };
            // Returns a reference to the array element, so that the one accessor serves for both
            // reading and writing. A plain auto return type would hand out a copy.
            const auto amplitude = [quantity](Values & v) -> auto&
            {
                return v.amplitudes[quantity];
            };
            const auto shifted = [quantity](Values & v) -> auto&
            {
                return v.shifted[quantity];
            };
            m_form.TableRow(rows.value(quantity));
            AddValue({}, amplitude).Name(u"amplitude%1"_qs.arg(quantity)).EnabledIf(unlinked);
            // The text is copied into the lambda because the list of units is gone once the
            // constructor returns.
            m_form.AddInfo({}, [unit = units.value(quantity + 1)](const Values&) { return unit; })
                .Name(u"unit%1"_qs.arg(quantity))
                .EnabledIf(unlinked);
            auto phase = WithFormula(m_form.AddCheck({}, shifted), shifted)
                             .Name(u"shifted%1"_qs.arg(quantity))
                             .EnabledIf(unlinked);
            if (const QString subject = subjects.value(quantity); !subject.isEmpty())
                phase.Tip(IDS_WAVE_PHASE_TIP(subject));
            // The link of a pair stands in the row of its x.
            if (const auto* x = std::ranges::find(kLinkedPairs, quantity); x != kLinkedPairs.end()) {
                // The position within kLinkedPairs, not the quantity, is the index for both links
                // and link tips.
                const int pair = static_cast<int>(x - kLinkedPairs.begin());
                m_form
                    .AddCheck(
                        IDS_WAVE_LINK, [pair](Values & v) -> auto& { return v.links[pair]; })
                    .Name(u"link%1"_qs.arg(pair))
                    .Tip(linkTips.value(pair));
            }
        }
        m_form.TableRow(IDS_WAVE_COLOR);
        WithFormula(m_form.AddControl({}, AsColor(&Values::tintColor), new CColorMenuButton), &Values::tintColor)
            .Name("tintColor");
        m_form.EndTable();
    }

protected:
    // A link survives a load only if it was on before and the loaded halves agree. With an x
    // spacing of 20 and a y spacing of 35 it goes off; if it stayed on, the next save would
    // replace the 35 with 20. A link that was off stays off even when the halves are equal.
    void OnLoaded(Values& v, const Values& previous) override
    {
        v.links = previous.links;
        for (int pair = 0; pair < kLinkedPairCount; ++pair)
            v.links[pair] = v.links[pair] && !PairDiffers(v, kLinkedPairs[pair]);
    }

    // Makes the y half of each linked pair follow its x half, in amplitude and phase alike. With x
    // = 4, amplitudes[4] = 150 is written over whatever amplitudes[5] holds. Unlinked pairs are
    // saved as they are.
    void OnSaving(Values& v) override
    {
        for (int pair = 0; pair < kLinkedPairCount; ++pair) {
            const int x = kLinkedPairs[pair];
            if (v.links[pair]) {
                v.amplitudes[x + 1] = v.amplitudes[x];
                v.shifted[x + 1] = v.shifted[x];
            }
        }
    }
};

struct TypewriterState : EffectPage<TypewriterValues> {
    TypewriterState()
    {
        framesPerLetter = 2;
        lineStartBlinks = 0;
        lineEndBlinks = 0;
    }

    bool operator==(const TypewriterState&) const = default;
};

// Rows that depend on blinking or on a visible cursor are hidden, not just disabled, while the
// current values make them pointless.
class CEffectTypewriterDlg : public TEffectPage<TypewriterState> {
public:
    CEffectTypewriterDlg() : TEffectPage(IDS_TYPEWRITER_PAGE)
    {
        // Shared by both flash counts, so they appear and vanish together.
        const auto flashes = [](const Values& v) { return v.Blinks(); };
        m_form.Add(IDS_TYPING_RATE, &Values::framesPerLetter)
            .Name("typingRate")
            .Tip(IDS_TYPING_RATE_TIP)
            .Unit(IDS_FRAMES_PER_CHARACTER)
            .Range(0, CEffectObj::kMaxFrame);
        m_form.Add(IDS_FLASH_RATE, &Values::blinkPeriod)
            .Name("flashRate")
            .Tip(IDS_FLASH_RATE_TIP)
            .Unit(IDS_FRAMES)
            .Range(0, CEffectObj::kMaxFrame);
        m_form.Add(IDS_LINE_START_FLASHES, &Values::lineStartBlinks)
            .Name("lineStartFlashes")
            .Tip(IDS_LINE_START_FLASHES_TIP)
            .Unit(IDS_FLASHES)
            .Range(0, kMostFlashes)
            .VisibleIf(flashes);
        m_form.Add(IDS_LINE_END_FLASHES, &Values::lineEndBlinks)
            .Name("lineEndFlashes")
            .Tip(IDS_LINE_END_FLASHES_TIP)
            .Unit(IDS_FLASHES)
            .Range(0, kMostFlashes)
            .VisibleIf(flashes);
        m_form.AddCheck(IDS_SHOW_CURSOR, &Values::showCursorWhileTyping).Name("showCursor").Tip(IDS_SHOW_CURSOR_TIP);
        // A button that holds no character leaves the page's own.
        const Via cursor([](const Values& v) { return v.cursorCharacter; },
                         [](Values& v, int character) {
                             if (character != kNoCharacter)
                                 v.cursorCharacter = character;
                         });
        m_form.AddControl(IDS_CURSOR_CHARACTER, cursor, new CCursorCharButton)
            .Name("cursor")
            .Tip(IDS_CURSOR_CHARACTER_TIP)
            .VisibleIf(&Values::HasCursor)
            .OnShow([this](CCursorCharButton& button, const Values&) {
                // The font is fetched once and kept. If none was found, the member stays empty and
                // the next show tries again.
                if (m_cursorFont)
                    return;
                // The cast gives null for another kind of effect and also for a null pointer, and
                // either case leaves the button's font as it is.
                const auto* typewriter = dynamic_cast<const CEffectTypewriter*>(GetEffect());
                m_cursorFont = typewriter ? typewriter->GetCursorFont() : std::nullopt;
                if (m_cursorFont)
                    button.SetCharFont(*m_cursorFont);
            });
    }

private:
    static constexpr int kNoCharacter = -1;

    // The target text's font, taken on the first load; the page is built anew for each effect.
    std::optional<QFont> m_cursorFont;
};

// Initializing this constant is what performs the registration, before the pages are asked for.
// The second call runs only if the first returns true.
const bool kRegistered = RegisterEffectPage<CEffectWaveDlg>(EffectPageId::Wave) &&
                         RegisterEffectPage<CEffectTypewriterDlg>(EffectPageId::Typewriter);

} // namespace
} // namespace zanvo
