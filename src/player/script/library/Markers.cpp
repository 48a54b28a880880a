/*
 * Gives scripts the Key, Mouse and Stage objects, which hold no state of their own. Each call goes
 * through PlayerOf or the engine to the player, and key states are asked of its host. Key and
 * Mouse consist of methods, while Stage answers by member name through GetStageMember and
 * SetStageMember.
 */
#include "geometry/Numbers.h"
#include "player/Player.h"
#include "player/movie/ByteText.h"
#include "player/script/ScriptEngine.h"
#include "player/script/library/Library.h"

namespace zanvo {
namespace {

// In the order of ScaleMode::Fit.
constexpr QByteArrayView kFitNames[] = {"showAll", "noBorder", "exactFit", "noScale"};
// The order matters: AlignText writes letters in this sequence, which puts L next to R and T next
// to B, as ParseAlign expects when it looks for opposite sides.
constexpr std::pair<char, int> kAlignLetters[] = {
    {'L', ScaleMode::Left}, {'R', ScaleMode::Right}, {'T', ScaleMode::Top}, {'B', ScaleMode::Bottom}};

SPlayer& PlayerOf(const ScriptCall& call)
{
    return call.engine.GetPlayer();
}

template <bool (PlayerHost::*kQuery)(int)>
ScriptValue KeyState(ScriptCall& call)
{
    return ScriptValue::Flag((PlayerOf(call).Host().*kQuery)(call.Integer(0).Or(0)));
}

// Returns whether the cursor was shown before the call, not the new state.
template <bool kShown>
ScriptValue ShowCursor(ScriptCall& call)
{
    return ScriptValue::Flag(std::exchange(PlayerOf(call).cursorShown, kShown));
}

// Without scaling the size is that of the screen area, already in pixels. In the other modes it is
// the movie's frame, converted from twips.
ScriptValue StageExtent(SPlayer& player, bool isWidth)
{
    const TwipRect& frame = player.Root().frameRect;
    const double pixels = player.scaleMode.fit == ScaleMode::NoScale
                              ? (isWidth ? player.GetScreenRect().width() : player.GetScreenRect().height())
                              : double(isWidth ? frame.Width() : frame.Height()) / kTwipsPerPixel;
    return {FormatNumber(pixels), ValueType::Integer};
}

QByteArray AlignText(int align)
{
    QByteArray text;
    for (const auto& [letter, flag] : kAlignLetters) {
        if (align & flag)
            text += letter;
    }
    return text;
}

// One side, or two that meet in a corner; anything else centres.
int ParseAlign(const QByteArray& text)
{
    int align = 0;
    for (const auto& [letter, flag] : kAlignLetters)
        align |= text.toUpper().contains(letter) ? flag : 0;
    // Writing the flags back as text exposes bad input: unknown or repeated letters make the
    // lengths differ, as LL comes back as L. The text tl passes as LT, while LTR comes back as LRT
    // and is refused for holding LR.
    const QByteArray sides = AlignText(align);
    return sides.size() == text.size() && !sides.contains("LR") && !sides.contains("TB") ? align : 0;
}

// Member names are compared without regard to case. An empty result means that the name is not
// handled here.
std::optional<ScriptValue> GetStageMember(ScriptEngine& engine, const QByteArray& name)
{
    SPlayer& player = engine.GetPlayer();
    if (EqualNoCase(name, "width") || EqualNoCase(name, "height"))
        return StageExtent(player, EqualNoCase(name, "width"));
    if (EqualNoCase(name, "scaleMode"))
        return ScriptValue::String(kFitNames[player.scaleMode.fit].toByteArray());
    if (EqualNoCase(name, "align"))
        return ScriptValue::String(AlignText(player.scaleMode.align));
    return {};
}

void SetStageMember(ScriptEngine& engine, const QByteArray& name, const ScriptValue& value)
{
    SPlayer& player = engine.GetPlayer();
    if (EqualNoCase(name, "scaleMode")) {
        // The index in kFitNames becomes the enum value, so the two orders must agree. An unknown
        // name selects ShowAll.
        const auto fit = std::ranges::find_if(kFitNames, [&](QByteArrayView n) { return EqualNoCase(n, value.text); });
        player.scaleMode.fit = fit == std::end(kFitNames) ? ScaleMode::ShowAll : ScaleMode::Fit(fit - kFitNames);
    } else if (EqualNoCase(name, "align")) {
        player.scaleMode.align = ParseAlign(value.text);
    } else {
        // Leaves before ApplyCamera, which is needed only when the scale mode or alignment was
        // set.
        return;
    }
    player.ApplyCamera();
}

} // namespace

MarkerClass KeyMarker()
{
    return {"Key",
            {{"getAscii", [](ScriptCall& call) { return ScriptValue::Number(PlayerOf(call).keyChar); }, 0, 0},
             {"getCode", [](ScriptCall& call) { return ScriptValue::Number(PlayerOf(call).keyCode); }, 0, 0},
             {"isDown", KeyState<&PlayerHost::IsKeyDown>, 1, 1},
             {"isToggled", KeyState<&PlayerHost::IsKeyToggled>, 1, 1}}};
}

MarkerClass MouseMarker()
{
    return {"Mouse", {{"show", ShowCursor<true>, 0, 0}, {"hide", ShowCursor<false>, 0, 0}}};
}

MarkerClass StageMarker()
{
    return {.name = "Stage", .getMember = GetStageMember, .setMember = SetStageMember, .membersFromVersion = 6};
}

} // namespace zanvo
