/*
 * Gives scripts the Sound class, through which they attach, start and stop sounds and set volume
 * and pan. Construct puts a CSoundControl into the script object, and the methods read it from
 * there to learn whether they act on one clip or on the whole player. Levels are not kept in the
 * object but in the clip's timeline or the player, so several Sound objects for one clip share
 * them. AttachSound has to find an asset before Start or the duration has anything to work with.
 */
#include "player/control/ControlPlayer.h"
#include "player/control/language/ControlDialect.h"
#include "player/control/language/Natives.h"
#include "player/script/TargetPaths.h"

#include <cmath>

namespace zanvo {
namespace {

// Samples per second. Offsets to start from and durations are both counted at this rate.
constexpr double kMixRate = 44100;
constexpr double kMaxVolume = 1000;

// Controls the sounds of one clip or, without one, all of them.
struct CSoundControl : CNativeData {
    // Kept apart from `clip`, so that a control whose clip was not found or has gone does not turn
    // into one for all sounds.
    bool isGlobal = true;
    // Weak, so the script object does not keep a removed clip alive.
    WeakPtr<PlacedObject> clip;
    CharacterPtr attached;
};

CSoundControl* ControlIn(const SObjectInstance* object)
{
    return object ? object->GetNativeData<CSoundControl>() : nullptr;
}

ScriptValue Construct(ScriptCall& call)
{
    if (!RequireConstruction(call))
        return {};
    CSoundControl& sound = call.self->SetNativeData(std::make_unique<CSoundControl>());
    // Null and undefined, as well as no argument, ask for control of all sounds. A target that is
    // given but not found leaves `clip` empty, and the level functions then have nothing to act
    // on.
    sound.isGlobal = call.Argument(0).IsNullOrUndefined();
    if (!sound.isGlobal)
        sound.clip = FindTarget(call.engine, call.clip, call.Argument(0).text, false);
    return call.self->Reference();
}

// Null once the clip has gone.
SoundLevel* LevelOf(const ScriptCall& call)
{
    // Dereferenced without a test: the `isInstance` check given to the dialect is what tells a
    // sound object from others before a method runs.
    const CSoundControl& sound = *ControlIn(call.self);
    return sound.isGlobal ? &ControlOf(call.engine).soundLevel
           : sound.clip   ? &sound.clip->timeline->soundLevel
                          : nullptr;
}

NativeFunction LevelGetter(double SoundLevel::*member)
{
    return
        [=](ScriptCall& call) { return LevelOf(call) ? ScriptValue::Number(LevelOf(call)->*member) : ScriptValue(); };
}

NativeFunction LevelSetter(double SoundLevel::*member, double lowest, double highest)
{
    return [=](ScriptCall& call) {
        // The number is cut to a whole one and then held within the range: a pan of -250 becomes
        // -100, a volume of 150.9 becomes 150. Without an argument the level becomes 0.
        if (SoundLevel* level = LevelOf(call))
            level->*member = std::clamp<double>(IntegerArgument(call, 0), lowest, highest);
        return ScriptValue();
    };
}

CharacterPtr NamedSound(const ScriptCall& call)
{
    const CSoundControl& sound = *ControlIn(call.self);
    // The search starts from the sound's own clip or, without one, from the clip that makes the
    // call. An asset that is not a sound counts as not found.
    const CharacterPtr asset =
        ControlOf(call.engine).FindAsset(sound.clip ? sound.clip.Get() : call.clip, call.Text(0));
    return asset && asset->Get<SoundDescriptor>() ? asset : nullptr;
}

ScriptValue AttachSound(ScriptCall& call)
{
    // A name that is not found clears the sound attached before, so a later start plays nothing.
    ControlIn(call.self)->attached = NamedSound(call);
    return {};
}

ScriptValue Start(ScriptCall& call)
{
    const CSoundControl& sound = *ControlIn(call.self);
    if (!sound.attached)
        return {};
    // The first argument is in seconds and is multiplied before it is cut, so 0.5 starts at sample
    // 22050. A negative offset or loop count becomes 0.
    const SoundInfo info{.inPoint = uint32_t(std::max(TruncateToInt32(NumberArgument(call, 0) * kMixRate), 0)),
                         .loopCount = std::max(IntegerArgument(call, 1), 0)};
    // The clip's timeline is named as the owner, and Stop uses it to find the channels of that
    // clip.
    const auto channel = std::make_shared<SoundChannel>(*sound.attached->Get<SoundDescriptor>(), sound.attached,
                                                        sound.clip ? sound.clip->timeline : nullptr, info);
    call.engine.GetPlayer().Mixer().PlaySound(channel);
    ControlOf(call.engine).WatchSound(channel, *call.self);
    return {};
}

ScriptValue Stop(ScriptCall& call)
{
    const CSoundControl& sound = *ControlIn(call.self);
    CSoundMix& mixer = call.engine.GetPlayer().Mixer();
    // The number of arguments decides, not whether the name is found: an unknown name stops
    // nothing and does not fall through to stopping everything.
    if (call.Count() > 0) {
        if (const CharacterPtr named = NamedSound(call))
            mixer.StopSound(named.get());
    } else if (sound.isGlobal) {
        mixer.StopAll();
    } else if (sound.clip) {
        mixer.StopOwner(sound.clip->timeline);
    }
    return {};
}

ScriptValue GetDuration(ScriptCall& call)
{
    const CSoundControl* control = ControlIn(call.self);
    // Tests for the control itself, since the duration is read as a property and not through the
    // table of methods.
    if (!control || !control->attached)
        return {};
    const SoundDescriptor& sound = *control->attached->Get<SoundDescriptor>();
    // The shift scales the sample count to the mixing rate: 22050 samples with a shift of 1 count
    // as 44100, which is 1000 milliseconds.
    return ScriptValue::Number(std::round(std::ldexp(sound.sampleCount, sound.format.RateShift()) * 1000 / kMixRate));
}

} // namespace

void AddSoundClass(ScriptDialect& dialect)
{
    dialect.SetClass({
        .name = "Sound",
        .constructor = Construct,
        .methods = {{"attachSound", AttachSound},
                    {"start", Start},
                    {"stop", Stop},
                    {"getVolume", LevelGetter(&SoundLevel::volume)},
                    {"setVolume", LevelSetter(&SoundLevel::volume, 0, kMaxVolume)},
                    {"getPan", LevelGetter(&SoundLevel::pan)},
                    {"setPan", LevelSetter(&SoundLevel::pan, -100, 100)},
                    {"loadSound", WarnUnsupported}},
        .isInstance = [](const SObjectInstance& object) { return ControlIn(&object) != nullptr; },
        .wrongObjectWarning = u"'%s' being called on a non-sound object - invalid call",
    });
}

void DefineSoundMembers(ScriptEngine& engine)
{
    // The prototype is dereferenced at once, so the class has to be in the engine before this
    // runs.
    DefineAccessor(engine, *engine.GetClassPrototype("Sound"), "duration", GetDuration);
}

} // namespace zanvo
