/*
 * Writes helper scripts and a stage border into a movie. When preview tracing is on, one init
 * sprite reports undefined script names and another makes NetStream.play find relative names; the
 * border is drawn separately from shapes. The scripts are built from small pieces that push values
 * and jump over code, so a skipped body must not change the stack that the code after it expects.
 * The NetStream part takes the name resolver away and puts it back, so the resolver is written
 * first.
 */
#include "model/DocObj.h"
#include "model/output/OutputSupport.h"
#include "model/output/SupportClips.h"
#include "platform/Options.h"
#include "platform/StringTable.h"
#include "player/PreviewSwitches.h"
#include "shapes/ShapeCore.h"
#include "swf/actions/TraceChannel.h"
#include "swf/debug/ScriptWarnings.h"

using namespace Qt::StringLiterals;

namespace zanvo {
namespace {

constexpr int kFirstInitVersion = 6;
constexpr ColorRef kWhite = 0xFFFFFF;

// The reference to the target goes on the stack first and the value above it; pushValue must leave
// exactly one value for the store.
void Assign(CSwf& swf, const QString& path, const std::function<void()>& pushValue)
{
    swf.PushPathReference(path);
    pushValue();
    swf.EmitStoreToPath(path);
}

// Equals2 treats null as equal to undefined, so a null value also lets the body run.
void IfUndefined(CSwf& swf, const QString& path, const std::function<void()>& writeBody)
{
    swf.BeginJumpScope();
    swf.EmitGetPath(path);
    swf.PushUndefined();
    swf.ActionEquals2();
    swf.EmitIfFalseToScopeEnd();
    writeBody();
    swf.EndJumpScope();
}

void AssignIfUndefined(CSwf& swf, const QString& path, const std::function<void()>& pushValue)
{
    IfUndefined(swf, path, [&] { Assign(swf, path, pushValue); });
}

// Traces each name that a script uses without its being defined, once.
void WriteDebugResolver(CSwf& swf)
{
    const QString line = u"_global.__debugLine"_s;
    const QString reported = u"_global.__debugResolveReported"_s;
    const QString name = u"name"_s;
    // Splitting at the placeholder gives the text before and after the name: "A %1 B" becomes "A "
    // and " B".
    const QStringList message = LoadResString(static_cast<int>(ScriptProblem::NotFound)).split(u"%1"_s);
    const auto writeBody = [&] {
        swf.BeginJumpScope();
        swf.EmitGetVariable(name);
        swf.EmitCallMethodOnPath(1, reported, u"hasOwnProperty"_s);
        swf.EmitIfToScopeEnd();
        swf.BeginTrace();
        swf.PushString(message.first());
        swf.EmitGetVariable(name);
        swf.ActionStringAdd();
        swf.PushString(message.last() + kTraceSeparator);
        swf.ActionStringAdd();
        swf.EmitGetPath(line);
        swf.ActionStringAdd();
        swf.EndTrace();
        swf.EmitGetPath(reported);
        swf.EmitGetVariable(name);
        swf.PushBoolean(true);
        swf.ActionSetMember();
        swf.EndJumpScope();
    };
    AssignIfUndefined(swf, line, [&] { swf.PushString({}); });
    AssignIfUndefined(swf, reported, [&] { swf.EmitNewObject(u"Object"_s); });
    AssignIfUndefined(swf, u"_global.__debugResolve"_s, [&] { PushFunction(swf, {name}, writeBody); });
    swf.EmitInstallDebugResolve();
}

// A preview has no folder of its own, so relative names of streams are taken from the test folder.
void WriteNetStreamFix(CSwf& swf)
{
    const QString prototype = u"NetStream.prototype."_s;
    const QStringList parameters{u"name"_s, u"start"_s, u"len"_s, u"reset"_s};
    // The name is appended directly, so the folder needs its closing slash: C:\Test becomes
    // C:/Test/.
    QString folder = GetFolderOption(FolderKind::Working).replace(u'\\', u'/');
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    const auto writeBody = [&] {
        // A relative name has no scheme or drive before a colon, and does not start at the root.
        swf.BeginJumpScope();
        // For clip.flv indexOf gives -1 in both tests, so the folder is put in front; rtmp:app has
        // its colon at 4 and /clip.flv its slash at 0, and both stay as they are.
        swf.PushString(u":"_s);
        swf.EmitCallMethodOnPath(1, parameters.first(), u"indexOf"_s);
        swf.PushInteger(0);
        swf.ActionLess2();
        swf.EmitIfFalseToScopeEnd();
        swf.PushString(u"/"_s);
        swf.EmitCallMethodOnPath(1, parameters.first(), u"indexOf"_s);
        swf.PushInteger(0);
        swf.ActionEquals2();
        swf.ActionNot();
        swf.EmitIfFalseToScopeEnd();
        Assign(swf, parameters.first(), [&] {
            swf.PushString(folder);
            swf.EmitGetVariable(parameters.first());
            swf.ActionStringAdd();
        });
        swf.EndJumpScope();
        // A call takes its first argument from the top of the stack, so the last parameter is
        // pushed first.
        for (auto parameter = parameters.rbegin(); parameter != parameters.rend(); ++parameter)
            swf.EmitGetVariable(*parameter);
        swf.EmitCallMethodOnPath(static_cast<int>(parameters.size()), u"this"_s, u"old_play"_s);
        swf.ActionPop();
    };
    swf.EmitDeleteGlobalResolve();
    // A player without the class has nothing to mend.
    swf.BeginJumpScope();
    swf.EmitGetPath(u"_global.NetStream"_s);
    swf.EmitIfFalseToScopeEnd();
    // new_play marks a prototype already changed. Doing it twice would save the wrapper as
    // old_play, and it would then call itself without end.
    IfUndefined(swf, prototype + "new_play", [&] {
        Assign(swf, prototype + "new_play", [&] { PushFunction(swf, parameters, writeBody); });
        // Has to come before play is replaced, or the original would be lost.
        Assign(swf, prototype + "old_play", [&] { swf.EmitGetPath(prototype + "play"); });
        Assign(swf, prototype + "play", [&] { swf.EmitGetPath(prototype + "new_play"); });
    });
    swf.EndJumpScope();
    // Outside the jump scope, so the resolver comes back even where the class is missing.
    swf.EmitInstallDebugResolve();
}

void WriteBorder(CSwf& swf, const IntRect& rect, const CLineStyle& line, const QString& name, int& depth)
{
    CShapeCore shape;
    CShapeWithStyle& layer = shape.AddShape();
    layer.AddRectangle(rect, {.line = layer.Lines().AddCopy(line)});
    swf.WriteCharacter(&shape);
    PlaceCharacter(swf, shape.GetCharacterId(), depth++, name);
}

} // namespace

// Below version 6 the first sprite is still written with its label but without actions, and the
// second is left out.
void WritePreviewSupport(CSwf& swf)
{
    if (!IsPreviewTraceEnabled())
        return;
    const bool runsInitActions = swf.GetVersion() >= kFirstInitVersion;
    WriteInitSprite(swf, u"SWFDEBUGGINGOBJECT"_s, [&] {
        if (!runsInitActions)
            return;
        swf.ClearTraceBuffer();
        WriteDebugResolver(swf);
    });
    if (runsInitActions)
        WriteInitSprite(swf, u"SWFNETSTREAMFIX"_s, [&] { WriteNetStreamFix(swf); });
}

void WriteStageBorder(CSwf& swf, const CDocObj& movie, int& depth)
{
    if (movie.GetSwfSettings().noStageBorder)
        return;
    // A stage 100 pixels wide is 2000 twips, giving a border from 1 to 1998, just inside the edge.
    const QPoint size = movie.GetMovieSize().Scaled(kTwipsPerPixel).ToPoint();
    const IntRect rect{1, 1, size.x() - 2, size.y() - 2};
    WriteBorder(swf, rect, CLineStyle(CColor(0, 0, 0)), u"_stageBorderBlack"_s, depth);
    // White dashes over the black line keep the border visible on dark backgrounds.
    if (movie.GetBackgroundColor().GetColorRef() != kWhite)
        WriteBorder(swf, rect, CLineStyle(CColor(kWhite, 255), 1, {2, 2}), u"_stageBorderWhite"_s, depth);
}

} // namespace zanvo
