/*
 * Builds the pages of five simple effects: fade, zoom, slide, blur and repeated frames. Each
 * constructor ties form fields directly to the values of its effect, and the page base handles
 * loading and saving. Fade and zoom share one template and differ only in their value type and
 * texts. Blur is the only page here that corrects its values, because the directions it offers
 * depend on the kind of blur.
 */
#include "effects/simple/EffectBlur.h"
#include "effects/simple/EffectRepeatFrames.h"
#include "effects/simple/EntranceEffects.h"
#include "panels/effects/EffectPage.h"

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_FADE_PAGE, 0, "Fade");
ZANVO_TEXT(IDS_FADE_IN, 0, "Fade &in");
ZANVO_TEXT(IDS_FADE_IN_TIP, 0, "Fade in to 100% opaque");
ZANVO_TEXT(IDS_FADE_OUT, 0, "Fade &out");
ZANVO_TEXT(IDS_FADE_OUT_TIP, 0, "Fade out to completely transparent");
ZANVO_TEXT(IDS_ZOOM_PAGE, 0, "Zoom");
ZANVO_TEXT(IDS_ZOOM_IN, 0, "Zoom &in");
ZANVO_TEXT(IDS_ZOOM_IN_TIP, 0, "Zoom in from 0%");
ZANVO_TEXT(IDS_ZOOM_OUT, 0, "Zoom &out");
ZANVO_TEXT(IDS_ZOOM_OUT_TIP, 0, "Zoom out to 0%");
ZANVO_TEXT(IDS_SLIDE_PAGE, 0, "Slide");
ZANVO_TEXT(IDS_SLIDE_IN, 0, "Slide &in");
ZANVO_TEXT(IDS_SLIDE_OUT, 0, "Slide &out");
ZANVO_TEXT(IDS_SLIDE_CAPTION_IN_FROM, 7399, "Slide In From");
ZANVO_TEXT(IDS_SLIDE_CAPTION_OUT_TO, 7400, "Slide Out To");
ZANVO_TEXT(IDS_BLUR_PAGE, 0, "Blur");
ZANVO_TEXT(IDS_BLUR_KIND, 0, "Blur type:");
ZANVO_TEXT(IDS_BLUR_KIND_TIP, 0, "Select blur type");
// The position in the list is the stored mode, which also selects the names of the directions.
ZANVO_TEXT(IDS_BLUR_KINDS, 0, "Zoom|Mirror|Slide");
ZANVO_TEXT(IDS_BLUR_DIRECTION, 0, "Direction:");
ZANVO_TEXT(IDS_BLUR_DIRECTION_TIP, 0, "Direction of blurring");
ZANVO_TEXT(IDS_BLUR_GRADUAL, 0, "Gradual");
ZANVO_TEXT(IDS_BLUR_COPIES, 0, "Ghost images:");
ZANVO_TEXT(IDS_BLUR_COPIES_TIP, 0, "Number of 'ghost' images used to create the blur effect");
ZANVO_TEXT(IDS_BLUR_SPREAD, 0, "Scale change:");
ZANVO_TEXT(IDS_BLUR_SPREAD_TIP, 0, "How does scale change for blur");
ZANVO_TEXT(IDS_BLUR_START, 0, "At the start:");
ZANVO_TEXT(IDS_BLUR_BLURRED, 0, "Blurred");
ZANVO_TEXT(IDS_BLUR_BLURRED_TIP, 0, "Blur applied");
ZANVO_TEXT(IDS_BLUR_CLEAR, 0, "Clear");
ZANVO_TEXT(IDS_BLUR_CLEAR_TIP, 0, "No blur applied");
ZANVO_TEXT(IDS_BLUR_EASE_START, 0, "Ease in");
ZANVO_TEXT(IDS_BLUR_EASE_START_TIP, 0, "When checked, the blur effect starts slowly and speeds up smoothly");
ZANVO_TEXT(IDS_BLUR_EASE_END, 0, "Ease out");
ZANVO_TEXT(IDS_BLUR_EASE_END_TIP, 0, "When checked, the blur effect slows down smoothly toward the end");
ZANVO_TEXT(IDS_BLUR_EASING, 0, "Easing:");
ZANVO_TEXT(IDS_BLUR_EASING_TIP, 0, "The rate of easing for blur");
ZANVO_TEXT(IDS_REPEAT_PAGE, 0, "Repeat Frames");
ZANVO_TEXT(IDS_REPEAT_START, 0, "Start frame:");
ZANVO_TEXT(IDS_REPEAT_START_TIP, 0, "Starting frame, with a negative value meaning number of frames before this one");
ZANVO_TEXT(IDS_REPEAT_COUNT, 0, "Frames to repeat:");
ZANVO_TEXT(IDS_REPEAT_COUNT_TIP, 0, "Number of frames to repeat");
ZANVO_TEXT(IDS_REPEAT_TIMES, 0, "Repeats:");
ZANVO_TEXT(IDS_REPEAT_TIMES_TIP, 0, "Number of times to repeat the frames");
ZANVO_TEXT(IDS_PERCENT, 0, "%");

// The fade and the zoom: in or out.
template <class V>
class InOrOutPage : public TEffectPage<EffectPage<V>> {
public:
    // Needs a value type with a bool named out: false stands for the first choice, true for the
    // second.
    InOrOutPage(const QString& title, const QString& in, const QString& inTip, const QString& out,
                const QString& outTip)
        : TEffectPage<EffectPage<V>>(title)
    {
        // The base class depends on the template parameter, so its form is found only through
        // this.
        this->m_form.AddRadios({}, &V::out, {{false, in, {}, inTip}, {true, out, {}, outTip}}).Name("out");
    }
};

class CEffectFadeDlg : public InOrOutPage<FadeValues> {
public:
    CEffectFadeDlg() : InOrOutPage(IDS_FADE_PAGE, IDS_FADE_IN, IDS_FADE_IN_TIP, IDS_FADE_OUT, IDS_FADE_OUT_TIP) {}
};

// The fade page's layout, under a tab of its own name.
class CEffectZoomDlg : public InOrOutPage<ZoomValues> {
public:
    CEffectZoomDlg() : InOrOutPage(IDS_ZOOM_PAGE, IDS_ZOOM_IN, IDS_ZOOM_IN_TIP, IDS_ZOOM_OUT, IDS_ZOOM_OUT_TIP) {}
};

// One bool tells in from out, and one number tells the side. The same side is where the object
// comes from when sliding in and where it goes when sliding out.
class CEffectSlideDlg : public TEffectPage<EffectPage<SlideValues>> {
public:
    CEffectSlideDlg() : TEffectPage(IDS_SLIDE_PAGE)
    {
        m_form.AddRadios({}, &Values::out, {{false, IDS_SLIDE_IN}, {true, IDS_SLIDE_OUT}}).Name("out");
        // The caption over the compass is worked out from the values, so it changes with the
        // radios above it.
        m_form
            .AddInfo({},
                     [](const Values& v) { return v.out ? IDS_SLIDE_CAPTION_OUT_TO() : IDS_SLIDE_CAPTION_IN_FROM(); })
            .Name("side");
        // As on a compass.
        constexpr int kCompass[3][3] = {{kSlideTopLeft, kSlideTop, kSlideTopRight},
                                        {kSlideLeft, -1, kSlideRight},
                                        {kSlideBottomLeft, kSlideBottom, kSlideBottomRight}};
        // Three rows of three cells. The -1 in the centre is no direction and leaves its cell
        // empty, so eight radios remain, which set the same direction although they stand in
        // separate cells.
        m_form.BeginTable();
        for (const auto& row : kCompass) {
            m_form.TableRow();
            for (const int side : row) {
                if (side < 0)
                    m_form.SkipCell();
                else
                    m_form.AddRadio(GetSlideDirectionName(side), &Values::direction, side).Name(u"side%1"_qs.arg(side));
            }
        }
        m_form.EndTable();
    }
};

// The kind of blur decides which directions are offered, and the two easing boxes decide whether
// the rate of easing can be edited.
class CEffectBlurDlg : public TEffectPage<EffectPage<BlurValues>> {
public:
    CEffectBlurDlg() : TEffectPage(IDS_BLUR_PAGE)
    {
        // The rate has a meaning only if at least one end is eased.
        const auto eases = [](const Values& v) { return v.easing.atStart || v.easing.atEnd; };
        m_form.AddChoice(IDS_BLUR_KIND, &Values::mode, ByPosition(IDS_BLUR_KINDS().split(u'|')))
            .Name("kind")
            .Tip(IDS_BLUR_KIND_TIP);
        // The list is a function of the values, so another kind of blur brings other names. What
        // is stored is only the position, which may not exist in the new list; KeepDirection deals
        // with that.
        m_form
            .AddChoice(IDS_BLUR_DIRECTION, &Values::direction,
                       [](const Values& v) { return ByPosition(GetBlurDirectionNames(v.mode)); })
            .Name("direction")
            .Tip(IDS_BLUR_DIRECTION_TIP);
        m_form.AddCheck(IDS_BLUR_GRADUAL, &Values::fade).Name("gradual");
        m_form.Add(IDS_BLUR_COPIES, &Values::copies)
            .Name("copies")
            .Range(1, BlurValues::kMaxCopies)
            .Tip(IDS_BLUR_COPIES_TIP);
        m_form.Add(IDS_BLUR_SPREAD, &Values::spread).Name("spread").Unit(IDS_PERCENT).Tip(IDS_BLUR_SPREAD_TIP);
        // False comes first, so an effect whose startClear is not set begins blurred.
        m_form
            .AddRadios(
                IDS_BLUR_START, &Values::startClear,
                {{false, IDS_BLUR_BLURRED, {}, IDS_BLUR_BLURRED_TIP}, {true, IDS_BLUR_CLEAR, {}, IDS_BLUR_CLEAR_TIP}},
                RadioGroup::Style::InRow)
            .Name("start");
        // The easing is a struct within the values. A plain member pointer cannot reach into it,
        // so these fields use accessors.
        m_form
            .AddCheck(
                IDS_BLUR_EASE_START, [](Values & v) -> auto& { return v.easing.atStart; })
            .Name("easeStart")
            .Tip(IDS_BLUR_EASE_START_TIP);
        m_form.Beside();
        m_form
            .AddCheck(
                IDS_BLUR_EASE_END, [](Values & v) -> auto& { return v.easing.atEnd; })
            .Name("easeEnd")
            .Tip(IDS_BLUR_EASE_END_TIP);
        m_form
            .Add(
                IDS_BLUR_EASING, [](Values & v) -> auto& { return v.easing.amount; })
            .Name("easing")
            .Tip(IDS_BLUR_EASING_TIP)
            .EnabledIf(eases);
    }

protected:
    // A direction of another kind of blur becomes the first of this one.
    static void KeepDirection(Values& values)
    {
        // For a kind with four directions, positions 0 to 3 stay as they are, while 4 or -1
        // becomes 0. A position that exists in both lists is kept, even if it carries another name
        // there.
        if (values.direction < 0 || values.direction >= GetBlurDirectionNames(values.mode).size())
            values.direction = 0;
    }
    // Needed here for stored values that do not fit their mode, so that the menu has a choice to
    // show.
    void OnLoaded(Values& values, const Values&) override { KeepDirection(values); }
    // Needed again on saving, as the kind may have been changed in the form since the values were
    // loaded.
    void OnSaving(Values& values) override { KeepDirection(values); }
};

// Three numbers tied straight to the values, with no state of its own and no step on loading or
// saving. By its tip, a negative start counts back from the current frame: -5 means five frames
// earlier.
class CEffectRepeatFramesDlg : public TEffectPage<EffectPage<RepeatFramesValues>> {
public:
    CEffectRepeatFramesDlg() : TEffectPage(IDS_REPEAT_PAGE)
    {
        m_form.Add(IDS_REPEAT_START, &Values::firstFrame).Name("start").Tip(IDS_REPEAT_START_TIP);
        m_form.Add(IDS_REPEAT_COUNT, &Values::frameCount).Name("count").Tip(IDS_REPEAT_COUNT_TIP);
        m_form.Add(IDS_REPEAT_TIMES, &Values::repeatCount).Name("repeats").Tip(IDS_REPEAT_TIMES_TIP);
    }
};

// The chain stops at the first page that fails to register, and those after it are then not tried.
// The constant itself only serves to run the calls during static initialisation.
const bool kRegistered = RegisterEffectPage<CEffectFadeDlg>(EffectPageId::Fade) &&
                         RegisterEffectPage<CEffectZoomDlg>(EffectPageId::Zoom) &&
                         RegisterEffectPage<CEffectSlideDlg>(EffectPageId::Slide) &&
                         RegisterEffectPage<CEffectBlurDlg>(EffectPageId::Blur) &&
                         RegisterEffectPage<CEffectRepeatFramesDlg>(EffectPageId::RepeatFrames);

} // namespace
} // namespace zanvo
