#include "script/emit/calls/CallSite.h"

namespace zanvo {

using namespace routine;
using enum ActionCode;

namespace {

// Scripts count characters from 0, MBStringExtract from 1.
Routine PositionFromOne(Site c, int index)
{
    const std::optional<CZSValue> position = c.Constant(c.arguments[index]);
    return position ? Literal(CZSValue::FromWideInteger(std::int64_t{position->ToInt()} + 1))
                    : Routine{c[index], Increment};
}

Routine CharAt(Site c)
{
    return {c[0], PositionFromOne(c, 1), 1, MBStringExtract};
}

Routine CharCodeAt(Site c)
{
    return {CharAt(c), MBCharToAscii};
}

Routine Concat(Site c)
{
    return {c[0], c.ForEachFurther([](const Routine& next) { return Routine{next, StringAdd}; })};
}

Routine FromCharCodes(Site c)
{
    return {c[0], MBAsciiToChar, c.ForEachFurther([](const Routine& next) {
                return Routine{next, MBAsciiToChar, StringAdd};
            })};
}

Routine ChangeCase(Site c)
{
    return {Assign(0, c[0]),
            Step(c.Is(u"toLowerCase") ? &CActionWriter::EmitToLowerCase : &CActionWriter::EmitToUpperCase)};
}

// The registers of the routines that cut a piece out of a text.
enum CutRegister { kText, kLength, kStart, kEnd };

Routine LoadCut(Site c)
{
    RegisterLoads loads;
    loads.Add(kText, c[0]);
    loads.Add(kStart, c[1]);
    const Routine measure = Assign(kLength, {Register(kText), MBStringLength});
    if (c.Count() < 3)
        return {loads.Code(), measure, Assign(kEnd, Register(kLength))};
    loads.Add(kEnd, c[2]);
    return {loads.Code(), measure};
}

Routine IfNegative(int number, const Routine& value)
{
    return Unless({Register(number), 0, Less, Not}, Assign(number, value));
}

Routine Confine(int number)
{
    return {IfNegative(number, 0),
            Unless({Register(number), Register(kLength), Less}, Assign(number, Register(kLength)))};
}

Routine ConfineFromEnd(int number)
{
    return {IfNegative(number, {Register(number), Register(kLength), Add}), Confine(number)};
}

Routine Between(int from, int to)
{
    return {Register(kText), Register(from), Increment, Register(to), Register(from), Subtract, MBStringExtract};
}

Routine BetweenOr(const Routine& otherwise)
{
    return IfElse({Register(kStart), Register(kEnd), Less}, Between(kStart, kEnd), otherwise);
}

Routine Slice(Site c)
{
    return {LoadCut(c), ConfineFromEnd(kStart), ConfineFromEnd(kEnd), BetweenOr("")};
}

// Unlike slice, substring counts neither end from the end of the text: a negative end is 0.
Routine Substring(Site c)
{
    return {LoadCut(c), Confine(kStart), Confine(kEnd), BetweenOr(Between(kEnd, kStart))};
}

Routine Substr(Site c)
{
    const Routine count = Register(kEnd);
    const Routine piece = {Register(kText), Register(kStart), Increment, count, MBStringExtract};
    return {LoadCut(c), ConfineFromEnd(kStart), IfNegative(kEnd, 0), IfElse({0, count, Less}, piece, "")};
}

// A blank is a character below "!": a space or a control character. The left scan looks for the first other
// character, the right scan for the last; a text of blanks only gives "" and skips the rest.
Routine Trim(Site c)
{
    enum TrimRegister { kText, kLength, kAt };
    const bool left = !c.Is(u"trimRight");
    const bool right = !c.Is(u"trimLeft");
    const bool both = left && right;
    const Routine isBlankAt = {Register(kText), Register(kAt), 1, MBStringExtract, "!", StringLess};
    const Routine load = Assign(kLength, {AssignAndKeep(kText, c[0]), MBStringLength});
    // One pass over the text: from `first`, stepping by `step` until `isPast`; `found` is written at the first
    // character that is not blank and leaves the scan.
    const auto scan = [=](CActionWriter& writer, const Routine& first, const Routine& isPast, ActionCode step,
                          const Routine& found, JumpList& toEnd, bool skipsRest) {
        Assign(kAt, first).Write(writer);
        int head = 0;
        writer.MarkLabel(head);
        isPast.Write(writer);
        int allBlank = kNoJump;
        writer.ActionIf(allBlank);
        isBlankAt.Write(writer);
        int blank = kNoJump;
        writer.ActionIf(blank);
        found.Write(writer);
        int done = kNoJump;
        writer.ActionJump(done);
        writer.PatchJumpHere(blank);
        Assign(kAt, {Register(kAt), step}).Write(writer);
        int back = kNoJump;
        writer.ActionJump(back);
        writer.PatchJump(head, back);
        writer.PatchJumpHere(allBlank);
        Routine("").Write(writer);
        if (skipsRest)
            writer.EmitJumpToList(toEnd);
        writer.PatchJumpHere(done);
    };
    const Routine rest = {Register(kText), Register(kAt), 0x7FFFFFFF, MBStringExtract};
    const Routine leftFound = both ? Assign(kLength, {AssignAndKeep(kText, rest), MBStringLength}) : rest;
    const Routine rightFound = {Register(kText), 0, Register(kAt), MBStringExtract};
    return {load, Routine([=](CActionWriter& writer) {
                JumpList toEnd;
                if (left)
                    scan(writer, 1, {Register(kLength), Register(kAt), Less}, Increment, leftFound, toEnd, right);
                if (right)
                    scan(writer, Register(kLength), {Register(kAt), 1, Less}, Decrement, rightFound, toEnd, false);
                writer.PatchAllHere(toEnd);
            })};
}

Routine Set(const char* variable, const Routine& value)
{
    return {VariableName(variable), value, SetVariable};
}

// An operand of a search: a constant as it is, anything else through a variable.
struct SearchText {
    SearchText(Site c, int index, const char* variable, const char* lengthVariable)
    {
        if (const std::optional<QString> constant = c.ConstantText(c.arguments[index])) {
            text = *constant;
            knownLength = static_cast<int>(constant->size());
            length = *knownLength;
        } else {
            compute = {VariableName(variable), c[index]};
            store = SetVariable;
            measure = Set(lengthVariable, {Variable(variable), MBStringLength});
            text = Variable(variable);
            length = Variable(lengthVariable);
        }
    }

    Routine compute;
    Routine store;
    Routine measure;
    Routine text;
    Routine length;
    std::optional<int> knownLength;
};

// The position, counted from 1, at which the search begins.
struct SearchStart {
    explicit SearchStart(Site c)
    {
        if (c.Count() < 3) {
            value = 1;
        } else if (const std::optional<CZSValue> constant = c.Constant(c.arguments[2])) {
            value = PositionFromOne(c, 2);
        } else {
            compute = {VariableName("_t2"), c[2], Increment};
            store = SetVariable;
            value = Variable("_t2");
        }
    }

    Routine compute;
    Routine store;
    Routine value;
};

Routine Search(Site c)
{
    const bool backwards = c.Is(u"lastIndexOf");
    const SearchText whole(c, 0, "_t0", "_t0l");
    const SearchText sought(c, 1, "_t1", "_t1l");
    const SearchStart start(c);
    const Routine position = Variable("_t");
    // The last position at which the sought text can begin.
    const std::optional<int> knownLast = whole.knownLength && sought.knownLength
                                             ? std::optional(*whole.knownLength - *sought.knownLength + 1)
                                             : std::nullopt;
    const Routine last = knownLast ? Routine(*knownLast) : Variable("_t4");
    const Routine isBeforeFirst = {position, 1, Less};
    const Routine isAfterLast = {last, position, Less};

    const bool hasStart = c.Count() > 2;
    // Everything is computed before anything is stored, since computing may call a function that uses them too.
    const Routine load = {whole.compute,
                          sought.compute,
                          start.compute,
                          start.store,
                          sought.store,
                          whole.store,
                          whole.measure,
                          sought.measure,
                          knownLast ? Routine() : Set("_t4", {whole.length, sought.length, Subtract, Increment})};
    // A start before the text would match text that is not there; one past the last possible start finds nothing.
    const Routine confine = {Unless({isBeforeFirst, Not}, Set("_t", 1)),
                             backwards ? Unless({isAfterLast, Not}, Set("_t", last)) : Routine()};
    const Routine missed = backwards ? isBeforeFirst : isAfterLast;
    const Routine matches = {whole.text, position, sought.length, MBStringExtract, sought.text, StringEquals};
    const Routine step = Set("_t", {position, backwards ? Decrement : Increment});
    // Running past the last place leaves "_t" 0, so that the answer is -1; a match leaves the place it was found at.
    const Routine scan([=](CActionWriter& writer) {
        int head = 0;
        writer.MarkLabel(head);
        missed.Write(writer);
        int notFound = kNoJump;
        writer.ActionIf(notFound);
        matches.Write(writer);
        int found = kNoJump;
        writer.ActionIf(found);
        step.Write(writer);
        int back = kNoJump;
        writer.ActionJump(back);
        writer.PatchJump(head, back);
        writer.PatchJumpHere(notFound);
        Set("_t", 0).Write(writer);
        writer.PatchJumpHere(found);
    });
    return {load,
            Set("_t", backwards && !hasStart ? last : start.value),
            hasStart ? confine : Routine(),
            scan,
            position,
            Decrement};
}

// Arrays have these methods too, but not in version 4.
template <CallCode kCode>
Routine OfText(Site c)
{
    if (c.arguments[0]->CanBeString(&c.context))
        return kCode(c);
    RaiseExpectingString(c.name);
    return c.Failed();
}

constexpr CallForm Emulated(const char* names, std::string_view operands, CallCode code)
{
    return {names, operands, code, Leaves::Value, EmitCallMethodOnFirstArgument};
}

constexpr CallForm kCharAt = Emulated("charAt", "sn", CharAt);
constexpr CallForm kCharCodeAt = Emulated("charCodeAt", "sn", CharCodeAt);
constexpr CallForm kSearch = Emulated("indexOf lastIndexOf", "ssN", Search);
constexpr CallForm kSubstr = Emulated("substr", "snN", Substr);
constexpr CallForm kChangeCase = Emulated("toLowerCase toUpperCase", "s", ChangeCase);
constexpr CallForm kTrim = {"trim trimLeft trimRight", "s", Trim};

} // namespace

const CallTable& GetStringCalls()
{
    static const CallTable table = {
        kCharAt,
        kCharCodeAt,
        kSearch,
        kSubstr,
        kChangeCase,
        kTrim,
        Emulated("concat", "sV*", Concat),
        Emulated("slice", "snN", Slice),
        {"substring", "snn", Actions<MBStringExtract>},
        {"length", "s", Actions<StringLength>},
        {"mblength", "s", Actions<MBStringLength>},
        {"ord", "s", Actions<CharToAscii>},
        {"mbord", "s", Actions<MBCharToAscii>},
        {"chr", "n", Actions<AsciiToChar>},
        {"mbchr", "n", Actions<MBAsciiToChar>},
        {"fromCharCode", "nV*", FromCharCodes},
    };
    return table;
}

const CallTable& GetStringMethods()
{
    static const CallTable table = {
        kCharAt,
        kCharCodeAt,
        kSearch,
        kSubstr,
        kChangeCase,
        kTrim,
        Emulated("concat", "v*", OfText<Concat>),
        Emulated("slice", "vnN", OfText<Slice>),
        Emulated("substring", "vvV", Substring),
    };
    return table;
}

} // namespace zanvo
