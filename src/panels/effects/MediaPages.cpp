/*
 * Builds the two media pages of the effect panel: one for the volume of a sound, one for the look
 * and encoding of a video. Each constructor ties its form to the values of the page, and
 * conditions on the pattern, the boxes and the effect's target decide which fields can be edited.
 * When a page loads, it checks that the target still carries its kind of media and otherwise asks
 * the panel to rebuild its pages. The audio page also tidies its levels on saving.
 */
#include "effects/EffectObj.h"
#include "effects/pages/CommonPages.h"
#include "effects/pages/PageExchange.h"
#include "model/symbol/SymbolObj.h"
#include "panels/color/ColorButton.h"
#include "panels/effects/EffectPage.h"
#include "panels/effects/EffectSheetDlg.h"

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_AUDIO_PAGE, 0, "Audio");
ZANVO_TEXT(IDS_AUDIO_PATTERN, 0, "Volume:");
ZANVO_TEXT(IDS_AUDIO_PATTERN_TIP, 0, "How the volume changes over the effect");
// The position in the list is the stored pattern, so the order must match the kEnvelope constants
// that the page compares with.
ZANVO_TEXT(IDS_AUDIO_PATTERNS, 0,
           "Unchanged|Reset to 100%|Mute|Fade in|Fade out|Left channel only|Right channel only|Pan from left to "
           "right|Pan from right to left|Jump to|Ramp to|Custom");
ZANVO_TEXT(IDS_MEDIA_RESTART, 0, "Restart");
ZANVO_TEXT(IDS_MEDIA_RESTART_TIP, 0, "Play the sound and the video from their beginning at the start of the effect");
ZANVO_TEXT(IDS_AUDIO_START, 0, "Start:");
ZANVO_TEXT(IDS_AUDIO_END, 0, "End:");
ZANVO_TEXT(IDS_AUDIO_LEFT, 0, "Left");
ZANVO_TEXT(IDS_AUDIO_RIGHT, 0, "Right");
ZANVO_TEXT(IDS_AUDIO_SAME, 0, "Same");
ZANVO_TEXT(IDS_AUDIO_SAME_TIP, 0, "The same volume for both channels");
ZANVO_TEXT(IDS_MEDIA_PERCENT, 0, "%");

ZANVO_TEXT(IDS_VIDEO_PAGE, 0, "Video");
ZANVO_TEXT(IDS_VIDEO_ROWS, 0, "Background:|Contrast:|Brightness:|Saturation:|Hue:|Resolution:");
// Starts with an empty text for the background row, so that a row's number finds both its label
// here and its range.
ZANVO_TEXT(IDS_VIDEO_RANGES, 0, "|[-100..100]|[-100..100]|[-100..100]|[-180..180]|[0..100]");
ZANVO_TEXT(IDS_VIDEO_START_AS_KEYFRAME, 0, "Start as keyframe");
ZANVO_TEXT(IDS_VIDEO_START_AS_KEYFRAME_TIP, 0, "Encode the first frame of the effect as a keyframe");
ZANVO_TEXT(IDS_VIDEO_START, 0, "Start");
ZANVO_TEXT(IDS_VIDEO_END, 0, "End");

bool Is(int pattern, std::initializer_list<int> patterns)
{
    return std::ranges::find(patterns, pattern) != patterns.end();
}

// A page whose effect's target no longer carries its kind of media has the panel rebuild its pages without it.
// Answers whether it did.
bool DropsWithoutMedia(bool (CSymbolObj::*has)() const, const CEffectObj* effect, CEffectSheetDlg* panel)
{
    // An effect without a target is never asked for its media. No effect, no target and no media
    // are all treated like media of the wrong kind.
    const CSymbolObj* carrier = effect && effect->GetTarget() ? effect->GetTargetMedia() : nullptr;
    if (carrier && (carrier->*has)())
        return false;
    // Without a panel there is nothing to rebuild, but the answer is still true.
    if (panel)
        panel->PostResetPages();
    return true;
}

// Offers the volume patterns and the levels of the two channels at the start and the end. OnSaving
// makes linked channels equal, so the form itself need not keep them in step.
class CEffectAudioPage : public TEffectPage<EffectPage<AudioPageValues>> {
public:
    CEffectAudioPage() : TEffectPage(IDS_AUDIO_PAGE)
    {
        // The patterns decide which rows count: jump-to uses the start levels, ramp-to the end
        // levels, and from-to uses both.
        const auto startSet = [](const Values& v) { return Is(v.pattern, {kEnvelopeJumpTo, kEnvelopeFromTo}); };
        const auto endSet = [](const Values& v) { return Is(v.pattern, {kEnvelopeRampTo, kEnvelopeFromTo}); };
        auto pattern =
            m_form.AddChoice(IDS_AUDIO_PATTERN, &Values::pattern, ByPosition(IDS_AUDIO_PATTERNS().split(u'|')))
                .Name("pattern")
                .Tip(IDS_AUDIO_PATTERN_TIP);
        // A mono sound has no channels to tell apart, and a single frame no time to pan in.
        for (const int panning : {kEnvelopeLeftOnly, kEnvelopeRightOnly, kEnvelopePanToRight, kEnvelopePanToLeft})
            pattern.ChoiceEnabledIf(panning, [this] { return !IsSingleFrame() && !IsMono(); });
        m_form.AddCheck(IDS_MEDIA_RESTART, &Values::restart).Name("restart").Tip(IDS_MEDIA_RESTART_TIP);
        m_form.BeginTable({IDS_AUDIO_LEFT, IDS_AUDIO_RIGHT});
        m_form.TableRow(IDS_AUDIO_START);
        m_form.Add({}, &Values::startLeft).Name("startLeft").Unit(IDS_MEDIA_PERCENT).EnabledIf(startSet);
        // While the channels are linked the right edit is closed, as OnSaving would replace what
        // is typed there with the left level.
        m_form.Add({}, &Values::startRight)
            .Name("startRight")
            .Unit(IDS_MEDIA_PERCENT)
            .EnabledIf(startSet)
            .EnabledIf([](const Values& v) { return !v.startLinked; });
        m_form.AddCheck(IDS_AUDIO_SAME, &Values::startLinked)
            .Name("startLinked")
            .Tip(IDS_AUDIO_SAME_TIP)
            .EnabledIf(startSet)
            .EnabledIf([this] { return !IsSingleFrame(); });
        m_form.TableRow(IDS_AUDIO_END);
        m_form.Add({}, &Values::endLeft).Name("endLeft").Unit(IDS_MEDIA_PERCENT).EnabledIf(endSet);
        m_form.Add({}, &Values::endRight)
            .Name("endRight")
            .Unit(IDS_MEDIA_PERCENT)
            .EnabledIf(endSet)
            .EnabledIf([](const Values& v) { return !v.endLinked; });
        m_form.AddCheck(IDS_AUDIO_SAME, &Values::endLinked)
            .Name("endLinked")
            .Tip(IDS_AUDIO_SAME_TIP)
            .EnabledIf(endSet)
            .EnabledIf([this] { return !IsSingleFrame(); });
        m_form.EndTable();
    }

protected:
    // The values are not touched. The answer is not needed either, since the request to the panel
    // is the whole effect of the call.
    void OnLoaded(Values&, const Values&) override
    {
        DropsWithoutMedia(&CSymbolObj::HasAudioStream, GetEffect(), GetOwnerPanel());
    }

    void OnSaving(Values& v) override
    {
        // Limits the levels in place, through pointers to the four members. This comes before the
        // linking, so a linked right channel takes a level that is already in range: a left of 130
        // gives 100 on both sides.
        for (double* level : {&v.startLeft, &v.startRight, &v.endLeft, &v.endRight})
            *level = std::clamp(*level, 0.0, 100.0);
        if (v.startLinked)
            v.startRight = v.startLeft;
        if (v.endLinked)
            v.endRight = v.endLeft;
    }

private:
    // Without an effect the answer is no, which leaves the panning patterns open as far as this
    // condition goes.
    bool IsMono() const
    {
        const CEffectObj* effect = GetEffect();
        return effect && effect->IsTargetSoundMono();
    }

    // Answers no without an effect, like IsMono. The timeline is looked at again on each call, so
    // the conditions in the form follow the effect that the page currently has.
    bool IsSingleFrame() const
    {
        const CEffectObj* effect = GetEffect();
        return effect && IsInSingleFrameTimeline(*effect);
    }
};

// Sets the picture of a video at the start and the end of the effect. Each setting is a box with a
// value beside it, and the value can be edited only while its box is checked.
class CEffectVideoPage : public TEffectPage<EffectPage<VideoPageValues>> {
public:
    CEffectVideoPage() : TEffectPage(IDS_VIDEO_PAGE)
    {
        m_form.AddCheck(IDS_MEDIA_RESTART, &Values::restart).Name("restart").Tip(IDS_MEDIA_RESTART_TIP);
        m_form.Beside();
        m_form.AddCheck(IDS_VIDEO_START_AS_KEYFRAME, &Values::startAsKeyframe)
            .Name("startAsKeyframe")
            .Tip(IDS_VIDEO_START_AS_KEYFRAME_TIP);
        const QStringList rows = IDS_VIDEO_ROWS().split(u'|');
        const QStringList ranges = IDS_VIDEO_RANGES().split(u'|');
        // The columns are box, start value, box, end value. The boxes have no heading, hence the
        // two empty texts.
        m_form.BeginTable({{}, IDS_VIDEO_START, {}, IDS_VIDEO_END});
        AddColorRow(rows.value(0));
        using Level = CheckedValue<double> PicturePageValues::*;
        // The order ties this list to the limits below and, one place further on, to the labels
        // and range notes. The background colour takes place 0 there and has a row of its own.
        const Level levels[] = {&PicturePageValues::contrast, &PicturePageValues::brightness,
                                &PicturePageValues::saturation, &PicturePageValues::hue,
                                &PicturePageValues::resolution};
        // These are the limits that the edits apply; the notes beside them come from
        // IDS_VIDEO_RANGES. A change to one needs the same change to the other.
        const std::pair<double, double> limits[] = {{-100, 100}, {-100, 100}, {-100, 100}, {-180, 180}, {0, 100}};
        for (int row = 0; row < 5; ++row) {
            m_form.TableRow(rows.value(row + 1));
            for (const auto end : {&Values::start, &Values::end}) {
                // Two member pointers in a row: the first picks the start or the end picture, the
                // second the setting within it. Both are captured by value, as the form uses the
                // accessor after the loop has moved on.
                const auto level = [ end, field = levels[row] ](Values & v) -> auto&
                {
                    return (v.*end).*field;
                };
                // The contrast at the start is named "start1" and its box "start1On"; the
                // resolution at the end is "end5".
                const QString name = u"%1%2"_qs.arg(end == &Values::start ? u"start" : u"end").arg(row + 1);
                m_form
                    .AddCheck(
                        {}, [level](Values & v) -> auto& { return level(v).on; })
                    .Name(name + u"On"_qs);
                // The accessor takes changeable values, so the condition casts the const away. It
                // only reads the box.
                m_form
                    .Add(
                        {}, [level](Values & v) -> auto& { return level(v).value; })
                    .Name(name)
                    .Range(limits[row].first, limits[row].second)
                    .EnabledIf([level](const Values& v) { return level(const_cast<Values&>(v)).on; });
            }
            m_form.AddNote(ranges.value(row + 1));
        }
        m_form.EndTable();
    }

protected:
    void OnLoaded(Values&, const Values&) override
    {
        DropsWithoutMedia(&CSymbolObj::HasVideoStream, GetEffect(), GetOwnerPanel());
    }

private:
    // Adds the background row to the table that the constructor has opened, in the same order of
    // box and value as the rows after it.
    void AddColorRow(const QString& label)
    {
        m_form.TableRow(label);
        for (const auto end : {&Values::start, &Values::end}) {
            const auto color = [end](Values & v) -> auto&
            {
                return (v.*end).backgroundColor;
            };
            const QString name = end == &Values::start ? u"startColor"_qs : u"endColor"_qs;
            m_form
                .AddCheck(
                    {}, [color](Values & v) -> auto& { return color(v).on; })
                .Name(name + u"On"_qs);
            // The button works with a CColor, while the page stores a plain colour without
            // opacity. Reading adds a full opacity of 255, and writing keeps only the colour part.
            m_form
                .AddControl({},
                            Via([color](const Values& v) { return CColor(color(const_cast<Values&>(v)).value, 255); },
                                [color](Values& v, const CColor& value) { color(v).value = value.GetColorRef(); }),
                            new CColorMenuButton)
                .Name(name)
                .EnabledIf([color](const Values& v) { return color(const_cast<Values&>(v)).on; });
        }
    }
};

// The calls are chained, so the video page is registered only if registering the audio page
// succeeded.
const bool kRegistered = RegisterEffectPage<CEffectAudioPage>(EffectPageId::Audio) &&
                         RegisterEffectPage<CEffectVideoPage>(EffectPageId::Video);

} // namespace
} // namespace zanvo
