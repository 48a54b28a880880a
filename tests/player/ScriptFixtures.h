/*
 * Composes script bytecode from nested C++ calls and runs it in a player whose host keeps what it
 * is told. Each helper returns bytes that leave a value on the stack or carry out a statement, and
 * larger code is made by joining them in stack order. Such code either travels inside a movie
 * through Load or runs afterwards in level 0 through Run, and its traces come back as one text
 * joined by bars. Warnings gather separately until they are taken, including those raised while
 * loading.
 */
#pragma once

#include "player/PlayerFixtures.h"
#include "player/control/ControlPlayer.h"
#include "swf/actions/ActionCode.h"
#include "swf/debug/ScriptWarnings.h"

#include <QUrl>

#include <bit>

// Action lists written byte by byte, and a player that records what they report.
namespace zanvo::testswf {

using A = ActionCode;

// Code that leaves one value on the stack, or a statement. Constants convert to their Push.
struct Code {
    Code() = default;
    // Without this overload a literal would silently become a bool.
    Code(const char* text) : Code(A::Push, U8(0) + Text(text)) {}
    Code(int number) : Code(A::Push, U8(7) + U32(uint32_t(number))) {}
    Code(bool truth) : Code(A::Push, U8(5) + U8(truth)) {}
    Code(std::nullptr_t) : Code(A::Push, U8(2)) {}
    // The high half goes first, each half with its low byte first: 1.0 is written as 0x3FF00000,
    // then 0.
    Code(double number)
        : Code(A::Push, U8(6) + U32(uint32_t(std::bit_cast<uint64_t>(number) >> 32)) +
                            U32(uint32_t(std::bit_cast<uint64_t>(number))))
    {
    }
    // Only actions with a payload carry a length, so operands given to another action are dropped.
    // A Push of null becomes its code, the length 01 00 and the type byte 02.
    Code(A action, const QByteArray& operands = {})
        : bytes(U8(int(action)) + (HasPayload(action) ? U16(int(operands.size())) + operands : QByteArray()))
    {
    }

    QByteArray bytes;
};

template <class... Parts>
Code Seq(const Parts&... parts)
{
    // The fold appends from left to right, which is the order in which the parts will run.
    Code code;
    ((code.bytes += Code(parts).bytes), ...);
    return code;
}

inline Code Undefined()
{
    return {A::Push, U8(3)};
}

inline Code Arguments(const std::vector<Code>& arguments)
{
    // The count is pushed last and each argument goes in front of the earlier ones. For the
    // arguments 5 and 6 the pushes are 6, 5, 2, so the count is popped first and then the first
    // argument.
    Code code(int(arguments.size()));
    for (const Code& argument : arguments)
        code.bytes.prepend(argument.bytes);
    return code;
}

inline Code Var(const Code& name)
{
    return Seq(name, A::GetVariable);
}

inline Code Set(const Code& name, const Code& value)
{
    return Seq(name, value, A::SetVariable);
}

inline Code Member(const Code& object, const Code& name)
{
    return Seq(object, name, A::GetMember);
}

inline Code SetMember(const Code& object, const Code& name, const Code& value)
{
    return Seq(object, name, value, A::SetMember);
}

inline Code Call(const Code& name, const std::vector<Code>& arguments = {})
{
    return Seq(Arguments(arguments), name, A::CallFunction);
}

inline Code Method(const Code& object, const Code& name, const std::vector<Code>& arguments = {})
{
    return Seq(Arguments(arguments), object, name, A::CallMethod);
}

inline Code New(const Code& name, const std::vector<Code>& arguments = {})
{
    return Seq(Arguments(arguments), name, A::NewObject);
}

inline Code Array(const std::vector<Code>& elements)
{
    return Seq(Arguments(elements), A::InitArray);
}

inline Code Function(const QByteArray& name, const QByteArrayList& parameters, const Code& body)
{
    QByteArray operands = Text(name) + U16(int(parameters.size()));
    for (const QByteArray& parameter : parameters)
        operands += Text(parameter);
    // The action's own length covers the name, the parameters and the body size, but not the body,
    // which follows as ordinary bytes. The size has 16 bits, so a body must stay below 65536
    // bytes.
    return Seq(Code(A::DefineFunction, operands + U16(int(body.bytes.size()))), body);
}

inline Code Trace(const Code& value)
{
    return Seq(value, A::Trace);
}

inline Code Forever(const Code& body)
{
    // A jump is a code byte, two length bytes and a two-byte offset that counts from its end. A
    // body of 10 bytes thus needs -15. The loop ends only if the body leaves it.
    constexpr int kJumpSize = 5;
    return Seq(body, Code(A::Jump, U16(-int(body.bytes.size()) - kJumpSize)));
}

inline QByteArray DoAction(const Code& code)
{
    // The zero byte ends the action list.
    return Tag(TagCode::DoAction, code.bytes + U8(0));
}

inline QByteArray Label(const QByteArray& label)
{
    return Tag(TagCode::FrameLabel, Text(label));
}

class RecordingHost : public PlayerHost {
public:
    void ShowPlayerMessage(const QString& text, bool isError) override { (isError ? errors : lines).append(text); }
    void ReportScriptWarning(const ScriptWarning& warning) override
    {
        // The full report stays here even after TakeWarnings has emptied the short texts.
        reports.push_back(warning);
        // A message without a number, marked by 0, is kept as its subject alone.
        warnings.append(warning.messageId ? QString::number(warning.messageId) + u' ' + warning.subject
                                          : warning.subject);
    }
    bool IsTraceActionsOn() override { return tracesActions; }
    bool IsTraceStackOn() override { return tracesStack; }
    WarningLocation ScriptLocation() override { return location; }
    void SetScriptLocation(const WarningLocation& to) override { location = to; }
    void FSCommand(const QString& command, const QString& argument) override
    {
        PlayerHost::FSCommand(command, argument);
        // Noted after the base class has handled the command, with the location that holds by
        // then.
        commandLocations.append(location.statement);
    }
    bool IsKeyDown(int keyCode) override { return keyCode == heldKey; }
    bool IsGetUrlSpawnAllowed() override { return allowsBrowser; }
    // Addresses and programs share one list, in the order they were started.
    void OpenUrl(const QUrl& url) override { started.append(url.toString()); }
    void StartProgram(const QString& path) override { started.append(path); }
    QString ClipboardText() override { return clipboard; }
    void SetClipboardText(const QString& text) override { clipboard = text; }

    QStringList lines;
    QStringList errors;
    // The message's number, if it has one, and its subject.
    QStringList warnings;
    std::vector<ScriptWarning> reports;
    QStringList started;
    WarningLocation location;
    // The script location while each host command was carried out.
    QStringList commandLocations;
    QString clipboard;
    int heldKey = 0;
    bool tracesActions = false;
    bool tracesStack = false;
    bool allowsBrowser = false;
};

template <class Player>
struct ScriptedIn {
    // Ends the last frame and plays the first.
    ScriptedIn& Load(const QByteArray& tags, int version = 6, int frames = 1)
    {
        // The closing ShowFrame is added here, so tags for two frames contain just one of their
        // own.
        player.LoadFromMemory(Movie(tags + ShowFrame(), {.frames = frames, .version = version}));
        return *this;
    }
    // Runs the code in level 0 and gives what it traced.
    QString Run(const Code& code)
    {
        // Drops earlier traces, such as those from loading, so the result holds this run alone.
        // Warnings are left as they are.
        host.lines.clear();
        SMovie& root = player.Root();
        // The span only views the bytes of the code, which outlives the RunActions call below.
        const std::span bytes(reinterpret_cast<const uint8_t*>(code.bytes.data()), size_t(code.bytes.size()));
        player.Display().Actions().Push({{{}, SwfReader(bytes)}, &root, root.rootObject});
        player.RunActions();
        return Traced();
    }
    QString Value(const Code& expression) { return Run(Trace(expression)); }
    QString Traced() const { return host.lines.join(u'|'); }
    // Emptying the list means that the next call gives only newer warnings.
    QString TakeWarnings() { return std::exchange(host.warnings, {}).join(u'|'); }

    // Must be declared before the player, which is built with it and destroyed first.
    RecordingHost host;
    Player player{host};
};

using Scripted = ScriptedIn<SPlayer>;
using Controlled = ScriptedIn<ControlPlayer>;

// The expression may begin with statements, as long as it leaves a value on top for Trace. Without
// a third entry the case expects no warning.
struct Case {
    Code expression;
    QString value;
    QString warnings = {};
};

template <class Player>
void ExpectCases(ScriptedIn<Player>& movie, const std::vector<Case>& cases)
{
    // The cases run in order in one movie, so variables set by one are still there for the next.
    for (const Case& entry : cases) {
        SCOPED_TRACE("case " + std::to_string(&entry - cases.data()));
        EXPECT_EQ(movie.Value(entry.expression), entry.value);
        // Taken after the value, since running the expression is what raises them; this also
        // clears them for the next case.
        EXPECT_EQ(movie.TakeWarnings(), entry.warnings);
    }
}

inline void ExpectCases(int version, const std::vector<Case>& cases)
{
    SCOPED_TRACE("version " + std::to_string(version));
    // The temporary lives until the whole call ends, so the reference that Load returns stays
    // valid.
    ExpectCases(Scripted().Load({}, version), cases);
}

} // namespace zanvo::testswf
