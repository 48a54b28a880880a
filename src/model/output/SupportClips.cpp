#include "model/output/SupportClips.h"

#include "model/DocObj.h"
#include "model/output/OutputSupport.h"
#include "script/emit/ScriptCoder.h"
#include "swf/actions/MathLibrary.h"

#include <QScopedValueRollback>

using namespace Qt::StringLiterals;

namespace zanvo {
namespace {

using namespace routine;
using enum ActionCode;
using Frames = std::vector<Routine>;

constexpr int kLastVersionWithoutObjects = 4;

Routine Set(const QString& name, const Routine& value)
{
    return {name, value, SetVariable};
}

Routine AssignProperty(int property, const Routine& value)
{
    return {Step(&CActionWriter::PushOwnPropertySetReference, property), value,
            Step(&CActionWriter::EmitSetOwnPropertyOp, property)};
}

// Runs in the clip whose path is on the stack.
Routine InTarget(const Routine& body)
{
    return {Step(&CActionWriter::ActionSetTarget2), body, Step(&CActionWriter::ActionSetTarget, QString())};
}

Frames MouseFrames()
{
    return {Step(&CActionWriter::EmitStartDragSelf, true)};
}

Frames MathFrames()
{
    Frames frames{Stop};
    for (const SupportRoutine& entry : kSupportRoutines) {
        // The forms in degrees call those in radians.
        const QString plainName = entry.name.toString().remove(u"deg"_s);
        const int plainFrame = std::ranges::find(kSupportRoutines, plainName, &SupportRoutine::name)->frame;
        const Routine callPlain = Step(&CActionWriter::EmitCallFrame, plainFrame);
        if (plainFrame == entry.frame)
            frames.push_back(Step(entry.write));
        else if (plainName.startsWith(u'a'))
            frames.push_back({callPlain, kDegreesPerRadian, Multiply});
        else
            frames.push_back({Assign(0, {Register(0), kRadiansPerDegree, Multiply}), callPlain});
    }
    return frames;
}

// Version 4 players derive scale and rotation from the matrix, and lose a little of both at every change. The clip
// keeps the three values in variables of the target and always sets them together.
Frames PropertyFrames()
{
    constexpr int kProperties[] = {kPropertyXScale, kPropertyYScale, kPropertyRotation};
    const QString isKept = u"_prp"_s;
    const auto keptName = [&](int property) { return isKept + GetScriptPropertyName(property); };

    Routine keepAll = Set(isKept, 1);
    Routine applyAll;
    for (const int property : kProperties) {
        keepAll = {keepAll, Set(keptName(property), OwnProperty(property))};
        applyAll = {AssignProperty(property, Variable(keptName(property))), applyAll};
    }
    Frames frames{{AssignProperty(kPropertyVisible, 0), Stop}};
    for (const int property : kProperties)
        frames.push_back(InTarget(IfElse(Variable(isKept), Variable(keptName(property)), OwnProperty(property))));
    // The caller has pushed the property's name and its value.
    for (const int property : kProperties) {
        frames.push_back(InTarget({Unless(Variable(isKept), keepAll), SetVariable,
                                   Set(keptName(property), Variable(GetScriptPropertyName(property))), applyAll}));
    }
    return frames;
}

// Speeds are per second and accelerations per second squared; friction is the share of the speed lost in a second.
// _delta is the seconds since the frame before, _age those since the clip appeared.
Frames PhysicsFrames()
{
    const QString clock = u"_physicsTime"_s;
    const QString delta = u"_delta"_s;
    const QString age = u"_age"_s;
    Routine start{Set(clock, GetTime), Set(delta, 0), Set(age, 0)};
    Routine move;
    for (const int property :
         {kPropertyX, kPropertyY, kPropertyXScale, kPropertyYScale, kPropertyRotation, kPropertyAlpha}) {
        const QString quantity = GetScriptPropertyName(property).mid(1);
        const QString speed = u"_v"_s + quantity;
        const QString acceleration = u"_a"_s + quantity;
        const QString friction = u"_f"_s + quantity;
        start = {start, Set(speed, 0), Set(acceleration, 0), Set(friction, 0)};

        const Routine lost{Variable(friction), Variable(delta), Multiply};
        const Routine kept = IfElse({lost, 1, Less}, {1, lost, Subtract}, 0);
        // Setting a property takes the clip away from its timeline, so one at rest is left alone.
        move = {
            move, Set(speed, {Variable(speed), Variable(acceleration), Variable(delta), Multiply, Add, kept, Multiply}),
            Unless({Variable(speed), 0, Equals},
                   AssignProperty(property, {OwnProperty(property), Variable(speed), Variable(delta), Multiply, Add}))};
    }
    const Routine tick{Set(delta, {GetTime, Variable(clock), Subtract, 1000, Divide}), Set(clock, GetTime),
                       Set(age, {Variable(age), Variable(delta), Add})};
    return {Stop, InTarget(start), InTarget(tick), InTarget(move)};
}

void WriteClip(CSwf& swf, const QString& name, const QString& description, const Frames& frames, int& depth)
{
    const CharacterId id = swf.NextCharacterId();
    swf.BeginDefineSprite(id, static_cast<int>(frames.size()));
    for (const Routine& frame : frames) {
        swf.BeginActionBlock();
        frame.Write(swf);
        swf.EndActionBlock();
        swf.WriteShowFrame();
    }
    swf.EndDefineSprite(false);
    swf.SetCharacterName(id, description);
    PlaceCharacter(swf, id, depth++, name);
}

} // namespace

void WriteSupportClips(CSwf& swf, const CDocObj& movie, int& depth)
{
    const SwfExportSettings& settings = movie.GetSwfSettings();
    if (swf.GetVersion() <= kLastVersionWithoutObjects) {
        if (settings.mouseSupport)
            WriteClip(swf, u"_mse"_s, u"[Global Mouse Position]"_s, MouseFrames(), depth);
        if (settings.sharedMathLibrary)
            WriteClip(swf, u"_mth"_s, u"[Global Math Support]"_s, MathFrames(), depth);
        if (settings.swf4PropertyEmulation) {
            const QScopedValueRollback direct(swf.GetActionOptions().propertyEmulation, false);
            WriteClip(swf, u"_prp"_s, u"[Global Rotate Shrink Bug Fix Support]"_s, PropertyFrames(), depth);
        }
    }
    if (settings.physicsSupport)
        WriteClip(swf, kPhysicsClipName, u"[Global Physics Support]"_s, PhysicsFrames(), depth);
}

} // namespace zanvo
