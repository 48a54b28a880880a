/*
 * Rebuilds script statements from SWF action records by running them on a stack that holds
 * expression texts instead of values. ConvertToStatements gives each record in turn to
 * RecordConversion, where pushes and operators combine stack entries, and records that act pop
 * their operands and make one statement for the current parent. Each entry carries a rank that
 * decides whether its text is quoted, parenthesised or wrapped in eval when it is used again. A
 * frame-loaded test becomes the parent of the records it skips. Decoded constants sit in
 * ActionConverter, beyond the life of one list.
 */
#include "exchange/import/ActionConversion.h"

#include "platform/CodePage.h"
#include "platform/NumberText.h"
#include "platform/names/ClipProperties.h"
#include "platform/names/ScriptText.h"
#include "platform/names/TargetPath.h"
#include "player/script/TargetPaths.h"
#include "script/ScriptEvaluation.h"
#include "statements/StatementCommands.h"
#include "statements/Statements.h"
#include "swf/records/ActionRecord.h"

#include <QtEndian>

#include <bit>
#include <cstring>

namespace zanvo {

namespace {

// How an expression text must be treated when it is used again.
enum Rank : int {
    // Negative ranks are literals. A string literal is held raw, without quotes, and OperandForm
    // adds them on use; a kLiteral text, such as 12 or true, is already in script form.
    kStringLiteral = -2,
    kLiteral = -1,
    // Text that can serve as a path as it stands, such as a variable or a member chain.
    kName = 0,
    // A finished expression, such as a call, that needs no parentheses as an operand.
    kClosed = 1,
    // From here on the rank is the level of the outermost operator, and a higher number binds more
    // loosely. ApplyBinary compares these numbers, so their order matters.
    kMultiplicative = 2,
    kAdditive = 3,
    kRelational = 4,
    kEquality = 5,
    kLogicalAnd = 6,
    kLogicalOr = 7,
};

struct Entry {
    QString text;
    int rank = kName;
};

struct BinaryOperator {
    // The text goes between the operands without added blanks, so operators that are words bring
    // their own.
    ActionCode code;
    const char* text;
    int level;
};

// Two codes may share a text, as Less and Less2 do, but Add and Add2 differ: one is written as the
// word plus, the other as the sign. FindBinaryOperator takes the first row with a matching code.
constexpr BinaryOperator kBinaryOperators[] = {
    {ActionCode::Add, " plus ", kAdditive},
    {ActionCode::Subtract, "-", kAdditive},
    {ActionCode::Multiply, "*", kMultiplicative},
    {ActionCode::Divide, "/", kMultiplicative},
    {ActionCode::Equals, "==", kEquality},
    {ActionCode::Less, "<", kRelational},
    {ActionCode::And, "&&", kLogicalAnd},
    {ActionCode::Or, "||", kLogicalOr},
    {ActionCode::StringEquals, " eq ", kEquality},
    {ActionCode::StringAdd, " add ", kAdditive},
    {ActionCode::StringLess, " lt ", kRelational},
    {ActionCode::Modulo, "%", kMultiplicative},
    {ActionCode::Add2, "+", kAdditive},
    {ActionCode::Less2, "<", kRelational},
    {ActionCode::Equals2, "==", kEquality},
    {ActionCode::Greater, ">", kRelational},
    {ActionCode::StringGreater, " gt ", kRelational},
};

// Push value types.
enum PushType : std::uint8_t {
    // These numbers are fixed by the SWF format and must not be renumbered.
    kPushString = 0,
    kPushFloat = 1,
    kPushNull = 2,
    kPushUndefined = 3,
    kPushRegister = 4,
    kPushBoolean = 5,
    kPushDouble = 6,
    kPushInteger = 7,
    kPushConstant8 = 8,
    kPushConstant16 = 9,
};

// Matched in the default branch of ConvertOther. Its payload holds the label in 16-bit units, not
// in the string encoding of the other actions.
constexpr ActionCode kFrameLabelRecord = static_cast<ActionCode>(0xFF);
constexpr char16_t kTargetSeparator = u':';

QString OperandForm(const Entry& entry)
{
    return entry.rank == kStringLiteral ? QuoteScriptString(entry.text) : entry.text;
}

// A computed callee has no name to write, so it goes through eval: the closed text x() gives
// eval(x()). Names and literals are resolved as target paths instead.
QString CalleeForm(const Entry& entry)
{
    if (entry.text.isEmpty())
        return {};
    return entry.rank > kName ? "eval(" + entry.text + u')' : ResolveTargetPath(entry.text, false);
}

QString ObjectPrefix(const Entry& object, bool evalWhenNotName)
{
    if (object.text.isEmpty())
        return {};
    // The flag matters only for literals: with it they go into eval too, as CallMethod wants, and
    // without it they are read as paths, as GetMember wants. Anything ranked above a name goes
    // into eval either way.
    if (evalWhenNotName ? object.rank != kName : object.rank > kName)
        return "eval(" + object.text + ").";
    return ResolveTargetPath(object.text, false) + u'.';
}

bool IsIntegerText(const QString& text)
{
    // Only text that survives the round trip unchanged counts, so 12 is an integer, while 012 and
    // 12px are not.
    return text == IntToString(StringToInt(text));
}

bool IsNumberText(const QString& text)
{
    return IsIntegerText(text) || text == DoubleToString(StringToDouble(text));
}

// A flag operand counts by its integer; a pushed boolean reads as the text true.
bool IsSetFlag(const Entry& entry)
{
    return (entry.rank == kLiteral && entry.text == u"true") || StringToInt(entry.text) != 0;
}

QString PropertyName(const QString& name)
{
    // GetProperty and SetProperty name a property by its number; a name that is not an integer is
    // kept as it is.
    return IsIntegerText(name) ? GetScriptPropertyName(StringToInt(name)) : name;
}

// "target:name" apart; without a separator the target is empty.
std::pair<QString, QString> SplitTarget(const QString& text)
{
    const qsizetype colon = text.indexOf(kTargetSeparator);
    return colon < 0 ? std::pair(QString(), text) : std::pair(text.left(colon), text.mid(colon + 1));
}

// Reads typed values from a payload and never past its end.
class PayloadReader {
public:
    explicit PayloadReader(const QByteArray& payload) : m_data(payload) {}

    bool AtEnd() const { return m_offset >= m_data.size(); }
    qsizetype Offset() const { return m_offset; }
    void Seek(qsizetype offset) { m_offset = offset; }

    template <class T>
    std::optional<T> Read()
    {
        // Compares what is left rather than advancing first, so a value cut off by the end of the
        // payload is refused and the offset stays where it was.
        if (m_data.size() - m_offset < qsizetype(sizeof(T)))
            return std::nullopt;
        T value;
        // A value can start at any byte of the payload, so it is copied out rather than read
        // through a cast pointer, which could be misaligned.
        std::memcpy(&value, m_data.constData() + m_offset, sizeof(T));
        m_offset += sizeof(T);
        return qFromLittleEndian(value);
    }

    // A string without its terminator; one that runs to the end of the payload ends there.
    std::pair<const char*, qsizetype> ReadString()
    {
        const char* start = m_data.constData() + m_offset;
        const qsizetype rest = m_data.size() - m_offset;
        const auto* end = static_cast<const char*>(std::memchr(start, 0, rest));
        const qsizetype length = end ? end - start : rest;
        // Steps over the terminator only when there is one. This keeps the offset within the
        // payload, which the size computed by the next read relies on; at the very end a further
        // call gives an empty string.
        m_offset += length + (end ? 1 : 0);
        return {start, length};
    }

private:
    // A reference, not a copy: the payload must outlive the reader and the byte pointers that
    // ReadString returns.
    const QByteArray& m_data;
    qsizetype m_offset = 0;
};

} // namespace

// One record list's pass. The stack lives for the list; the constant pool belongs to the converter.
class RecordConversion {
public:
    explicit RecordConversion(ActionConverter& converter) : m_converter(converter) {}

    // Returns the statement made and appended to `parent`, or null, and how many records a frame-loaded test skips.
    std::pair<CActionObj*, int> ConvertToStatement(const CActionRecord& record, CZanvoObj& parent)
    {
        // Only the state of a single record is cleared. The stack is kept, because the operands of
        // a statement were pushed by the records before it.
        m_parent = &parent;
        m_made.reset();
        m_skip = 0;
        if (const BinaryOperator* op = FindBinaryOperator(record.code))
            ApplyBinary(*op);
        else
            ConvertOther(record);
        // Filled in before it joins the parent.
        CActionObj* made = m_made ? parent.AppendChild(std::move(m_made)) : nullptr;
        return {made, made ? m_skip : 0};
    }

private:
    static const BinaryOperator* FindBinaryOperator(ActionCode code)
    {
        const auto* found = std::ranges::find(kBinaryOperators, code, &BinaryOperator::code);
        return found == std::end(kBinaryOperators) ? nullptr : found;
    }

    // Handlers ask this before they pop, since Pop on an empty vector is undefined behaviour. A
    // record that finds too few entries is passed over and leaves the stack as it was.
    bool Has(qsizetype count) const { return std::ssize(m_stack) >= count; }
    Entry Pop()
    {
        Entry top = m_stack.back();
        m_stack.pop_back();
        return top;
    }
    // Takes up to `count` entries, nearest the top first, joined in their operand forms.
    QString PopList(int count)
    {
        QStringList items;
        // A count larger than the stack ends with the stack. The first argument lies nearest the
        // top: for f(1,2) the pushes are 2, 1, the count 2 and f, and the list reads 1,2.
        for (int index = 0; index < count && !m_stack.empty(); ++index)
            items.append(OperandForm(Pop()));
        return items.join(u',');
    }
    // A negative count is taken as zero. The caller must have made sure of an entry.
    int PopCount() { return std::max(0, StringToInt(Pop().text)); }
    void Push(QString text, int rank) { m_stack.push_back({std::move(text), rank}); }

    // The statement that the insert command makes, kept until the record is converted.
    template <class T>
    T* Make(StatementCommand command)
    {
        // One call per record: a second would destroy the first statement and leave the caller's
        // pointer to it dangling. The returned pointer stays valid when ConvertToStatement moves
        // the ownership to the parent.
        m_made = CreateStatementForCommand(command, m_parent);
        T* made = dynamic_cast<T*>(m_made.get());
        Q_ASSERT(made);
        return made;
    }

    void MakeGoto(FrameMode mode, const QString& frame, bool play = false)
    {
        auto* made = Make<CActionGotoFrame>(kInsertGotoFrameAndPlay);
        made->SetScene({});
        made->SetMode(mode);
        made->SetFrameText(frame);
        // GotoFrame and GoToLabel leave this false; a Play record after them becomes a statement
        // of its own.
        made->play = play;
    }

    void ApplyBinary(const BinaryOperator& op)
    {
        if (!Has(2))
            return;
        // The right operand was pushed last, so it comes off first; swapping these two lines would
        // turn a-b into b-a.
        const Entry right = Pop();
        const Entry left = Pop();
        const auto operand = [&](const Entry& entry) {
            const QString text = OperandForm(entry);
            // An operand of the same level is wrapped as well, because a-(b-c) must not become
            // a-b-c. With a*b as an operand of +, rank 2 is below level 3 and no parentheses are
            // added; with a+b as an operand of *, 3 is not below 2 and (a+b)*c results.
            return entry.rank >= op.level ? u'(' + text + u')' : text;
        };
        Push(operand(left) + QString::fromLatin1(op.text) + operand(right), op.level);
    }

    void ApplyUnary(const std::function<QString(const Entry&)>& form)
    {
        if (Has(1))
            Push(form(Pop()), kClosed);
    }

    void ReadPush(const QByteArray& payload)
    {
        PayloadReader reader(payload);
        // One record may push several values; they go on in file order, so the last ends on top.
        // If the payload ends inside a value, those before it stay pushed.
        while (!reader.AtEnd()) {
            const auto type = reader.Read<std::uint8_t>();
            if (!ReadPushValue(reader, *type))
                return;
        }
    }

    // False when the payload ends inside the value.
    bool ReadPushValue(PayloadReader& reader, std::uint8_t type)
    {
        switch (type) {
        case kPushString: {
            const auto [bytes, length] = reader.ReadString();
            const QString text = m_converter.DecodeString(bytes, length);
            // A pushed string that reads as a number becomes a plain literal and is later written
            // without quotes; other text is quoted when used as an operand.
            Push(text, IsNumberText(text) ? kLiteral : kStringLiteral);
            return true;
        }
        case kPushFloat: {
            const auto bits = reader.Read<std::uint32_t>();
            if (bits)
                Push(DoubleToString(std::bit_cast<float>(*bits)), kLiteral);
            return bits.has_value();
        }
        case kPushNull:
        // Both are written as NULL, so the script no longer tells them apart.
        case kPushUndefined: Push("NULL", kName); return true;
        case kPushRegister: {
            const auto number = reader.Read<std::uint8_t>();
            // A register has no name in the file, so its number makes one: register 3 reads as
            // _t3.
            if (number)
                Push("_t" + QString::number(*number), kName);
            return number.has_value();
        }
        case kPushBoolean: {
            const auto value = reader.Read<std::uint8_t>();
            if (value)
                Push(*value ? "true" : "false", kLiteral);
            return value.has_value();
        }
        case kPushDouble: {
            // The format puts the high word of a double first, each word little-endian, so a
            // single 64-bit read would swap the halves. For 1.0 the words arrive as 0x3FF00000 and
            // then 0.
            const auto high = reader.Read<std::uint32_t>();
            const auto low = reader.Read<std::uint32_t>();
            if (high && low)
                Push(DoubleToString(std::bit_cast<double>(std::uint64_t(*high) << 32 | *low)), kLiteral);
            return high && low;
        }
        case kPushInteger: {
            const auto value = reader.Read<std::int32_t>();
            if (value)
                Push(IntToString(*value), kLiteral);
            return value.has_value();
        }
        case kPushConstant8:
        case kPushConstant16: {
            std::optional<int> index;
            if (type == kPushConstant8) {
                // The two push types differ only in the width of the index.
                if (const auto small = reader.Read<std::uint8_t>())
                    index = *small;
            } else if (const auto large = reader.Read<std::uint16_t>()) {
                index = *large;
            }
            // An index beyond the pool still pushes a value, so that the stack keeps its shape.
            if (index)
                Push(m_converter.m_constants.value(*index), kStringLiteral);
            return index.has_value();
        }
        default: return true;
        }
    }

    void ReadConstantPool(const QByteArray& payload)
    {
        PayloadReader reader(payload);
        const std::optional<std::uint16_t> count = reader.Read<std::uint16_t>();
        // A new pool replaces the old one entirely; nothing is merged, and a payload too short for
        // its count leaves the pool empty.
        m_converter.m_constants.clear();
        // The stated count is only an upper limit: reading also stops at the end of the payload,
        // so a count of 100 with three strings gives three constants.
        for (int index = 0; count && index < *count && !reader.AtEnd(); ++index) {
            const auto [bytes, length] = reader.ReadString();
            m_converter.m_constants.append(m_converter.DecodeString(bytes, length));
        }
    }

    void GetVariable()
    {
        if (!Has(1))
            return;
        const Entry name = Pop();
        // A name that is itself computed can only be looked up when the script runs, hence eval.
        if (name.rank > kName)
            return Push("eval(" + name.text + u')', kClosed);
        const auto [target, variable] = SplitTarget(name.text);
        // The string /clip:x splits into the target /clip and the variable x, and gives the
        // resolved path, a dot and x. It ranks as a name, so that a later member access can extend
        // it.
        Push((target.isEmpty() ? QString() : ResolveTargetPath(target, false) + u'.') + variable, kName);
    }

    void GetMember(bool isProperty)
    {
        if (!Has(2))
            return;
        const Entry name = Pop();
        const Entry object = Pop();
        // Only a literal can be written after the dot. For any other name a marker text is pushed,
        // so that later records still find one value where they expect it.
        if (name.rank >= kName)
            return Push("\"#ERROR#\"", kName);
        Push(ObjectPrefix(object, false) + (isProperty ? PropertyName(name.text) : name.text), kName);
    }

    void CallFunction(bool construct)
    {
        if (!Has(2))
            return;
        const Entry name = Pop();
        // The count lies directly under the name and must come off before the arguments, since it
        // says how many entries belong to the call.
        const int count = PopCount();
        const QString arguments = PopList(count);
        if (construct)
            Push("new " + CalleeForm(name) + (count > 0 ? u'(' + arguments + u')' : QString()), kClosed);
        else
            Push(CalleeForm(name) + u'(' + arguments + u')', kClosed);
    }

    void CallMethod()
    {
        if (!Has(3))
            return;
        const Entry method = Pop();
        const Entry object = Pop();
        const QString arguments = PopList(PopCount());
        // An empty object gives no prefix, and the result reads as a plain function call.
        Push(ObjectPrefix(object, true) + CalleeForm(method) + u'(' + arguments + u')', kClosed);
    }

    // Both need the count and at least one entry below it.
    void InitArray()
    {
        if (Has(2))
            Push(u'[' + PopList(PopCount()) + u']', kClosed);
    }

    void InitObject()
    {
        if (!Has(2))
            return;
        const int count = PopCount();
        QStringList properties;
        // Each round takes two entries, so the stack is tested again every time; a count that is
        // too large ends the object early.
        for (int index = 0; index < count && Has(2); ++index) {
            // The value was pushed after its name and therefore lies on top of it.
            const Entry value = Pop();
            const Entry name = Pop();
            properties.append(name.text + u':' + OperandForm(value));
        }
        Push(u'{' + properties.join(u',') + u'}', kClosed);
    }

    // The frame of a GotoFrame2 or WaitForFrame2, which may name a target before a colon.
    template <class Statement>
    void ResolveFrame(Statement& statement, const Entry& frame)
    {
        QString text = frame.text;
        // Only a literal is split, because a colon in a computed expression need not separate a
        // target.
        if (frame.rank < 0) {
            const auto [target, rest] = SplitTarget(text);
            if (!target.isEmpty())
                statement.SetTarget(target);
            text = rest;
        }
        // A pushed string that is not a number names a label as it stands; it is not read as an expression.
        const bool isLabel = frame.rank == kStringLiteral && !IsNumberText(text);
        // The number test matters because constants from the pool rank as strings whatever their
        // text: a constant 5 is still evaluated as an expression, while intro is taken as a label.
        const std::optional<int> number = isLabel ? std::nullopt : TryEvaluateInteger(text);
        // Evaluated for expressions that come out as text. The integer is preferred below, so a
        // text that gives both is a frame number.
        const std::optional<QString> label = isLabel ? std::optional(text) : TryEvaluateString(text);
        if (number) {
            statement.SetFrameNumber(*number);
        } else if (label) {
            statement.SetMode(FrameMode::Label);
            statement.SetFrameText(*label);
        } else {
            // An expression with no fixed value is kept as text for the frame number, to be worked
            // out when the movie runs.
            statement.SetMode(FrameMode::Number);
            statement.SetFrameText(text);
        }
    }

    // A call whose result is dropped stands as a statement of its own; any other value is simply dropped.
    void PopStatement()
    {
        if (!Has(1))
            return;
        const Entry value = Pop();
        // The closing parenthesis leaves out closed values such as [1,2] or {a:1}, which have no
        // effect as statements.
        if (value.rank == kClosed && value.text.endsWith(u')'))
            Make<CActionStatement>(kInsertStatement)->text = value.text;
    }

    void SetVariable()
    {
        if (!Has(2))
            return;
        const Entry value = Pop();
        const Entry name = Pop();
        auto* made = Make<CActionAssign>(kInsertAssign);
        // A name that is no literal goes into the statement unsplit. A literal such as /clip:x
        // becomes the name x with the target /clip, and one without a colon gets an empty target.
        if (name.rank >= kName) {
            made->name = name.text;
        } else {
            const auto [target, variable] = SplitTarget(name.text);
            made->name = variable;
            made->SetTarget(target);
        }
        made->value = OperandForm(value);
    }

    void SetMember(bool isProperty)
    {
        if (!Has(3))
            return;
        // Value, name and object come off in the reverse of the order in which they were pushed.
        const Entry value = Pop();
        const Entry name = Pop();
        const Entry object = Pop();
        auto* made = Make<CActionAssign>(kInsertAssign);
        made->name = isProperty ? PropertyName(name.text) : name.text;
        made->SetTarget(object.text);
        // An empty value is written as a pair of quotes whatever its rank; otherwise the
        // assignment would have nothing on its right side.
        made->value = value.text.isEmpty() ? QStringLiteral("\"\"") : OperandForm(value);
    }

    void StartDrag()
    {
        if (!Has(3))
            return;
        const Entry target = Pop();
        const Entry lock = Pop();
        const Entry constraint = Pop();
        auto* made = Make<CActionStartDrag>(kInsertStartDrag);
        made->SetLockFlag(IsSetFlag(lock));
        made->constrain = IsSetFlag(constraint);
        // The bounds are on the stack only when the constraint flag is set; popping them without
        // it would take entries that belong to later records.
        if (made->constrain) {
            // The order is that of the stack, with the bottom bound uppermost. A bound that is
            // missing becomes empty.
            for (QString* bound : {&made->bottom, &made->right, &made->top, &made->left})
                *bound = Has(1) ? Pop().text : QString();
        }
        made->SetTarget(target.text);
    }

    void GetUrl(const QByteArray& payload)
    {
        PayloadReader reader(payload);
        const auto [urlBytes, urlLength] = reader.ReadString();
        const auto [targetBytes, targetLength] = reader.ReadString();
        const QString url = m_converter.DecodeString(urlBytes, urlLength);
        const QString target = m_converter.DecodeString(targetBytes, targetLength);
        static constexpr QLatin1StringView kFsCommand("fscommand:");
        static constexpr QLatin1StringView kJavascript("javascript:");
        // The two prefixes are tested before the target, so fscommand:quit is a command even when
        // its target names a level. The rest of the address becomes the command, here quit, and
        // the target its argument.
        if (url.startsWith(kFsCommand, Qt::CaseInsensitive)) {
            auto* made = Make<CActionFSCommand>(kInsertFSCommand);
            made->command = {url.mid(kFsCommand.size())};
            made->argument = {target};
        } else if (url.startsWith(kJavascript, Qt::CaseInsensitive)) {
            Make<CActionJavascript>(kInsertJavascript)->script = {url.mid(kJavascript.size())};
        } else if (const int level = LevelNumber(QByteArrayView(targetBytes, targetLength)); level >= 0) {
            // A target that names a level loads a movie into it, and an empty address unloads that
            // level.
            auto* made =
                url.isEmpty() ? Make<CActionLoadMovie>(kInsertUnloadMovie) : Make<CActionLoadMovie>(kInsertLoadMovie);
            made->url = {url};
            made->level = QString::number(level);
        } else {
            auto* made = Make<CActionGotoURL>(kInsertGotoURL);
            made->url = {url};
            // The statement's own target would not show in its script: the target of a web address is the window
            // that shows it.
            made->window = {target};
        }
    }

    void FrameLabel(const QByteArray& payload)
    {
        QString label;
        // The label is read two bytes at a time as UTF-16; a single byte left over at the end is
        // ignored here.
        for (qsizetype at = 0; at + 1 < payload.size(); at += 2)
            label.append(QChar(qFromLittleEndian<char16_t>(payload.constData() + at)));
        const qsizetype end = label.indexOf(QChar(0));
        // The byte after the terminator marks an anchor. For 41 00 42 00 00 00 01 the terminator
        // is unit 2, so byte 6 is tested: it lies within the seven bytes and is not zero, and AB
        // is an anchor. Without that byte the label is an ordinary one.
        const bool anchor = end >= 0 && 2 * (end + 1) < payload.size() && payload.at(2 * (end + 1)) != 0;
        if (end >= 0)
            label.truncate(end);
        auto* made = Make<CActionLabel>(kInsertLabel);
        made->SetLabelName(label);
        made->anchor = anchor;
    }

    void ConvertOther(const CActionRecord& record)
    {
        const QByteArray& payload = record.payload;
        PayloadReader reader(payload);
        // The first group of cases changes only the stack or the constants, apart from Pop, which
        // may make a statement. The later cases make statements, and a code with no case leaves
        // everything as it is.
        switch (record.code) {
        case ActionCode::Push: ReadPush(payload); return;
        case ActionCode::ConstantPool: ReadConstantPool(payload); return;
        case ActionCode::Not:
            // Only binary expressions are wrapped, giving !(a==b) but !x and !f().
            ApplyUnary([](const Entry& e) {
                const QString text = OperandForm(e);
                return u'!' + (e.rank >= kMultiplicative ? u'(' + text + u')' : text);
            });
            return;
        case ActionCode::ToInteger: ApplyUnary([](const Entry& e) { return "int(" + OperandForm(e) + u')'; }); return;
        case ActionCode::ToNumber:
            ApplyUnary([](const Entry& e) { return "Math.number(" + OperandForm(e) + u')'; });
            return;
        case ActionCode::ToString: ApplyUnary([](const Entry& e) { return "String(" + OperandForm(e) + u')'; }); return;
        case ActionCode::Increment: ApplyUnary([](const Entry& e) { return u'(' + OperandForm(e) + "+1)"; }); return;
        case ActionCode::Decrement: ApplyUnary([](const Entry& e) { return u'(' + OperandForm(e) + "-1)"; }); return;
        case ActionCode::Pop: PopStatement(); return;
        case ActionCode::GetVariable: GetVariable(); return;
        case ActionCode::GetProperty: GetMember(true); return;
        case ActionCode::GetMember: GetMember(false); return;
        case ActionCode::CallFunction: CallFunction(false); return;
        case ActionCode::NewObject: CallFunction(true); return;
        case ActionCode::CallMethod: CallMethod(); return;
        case ActionCode::InitArray: InitArray(); return;
        case ActionCode::InitObject: InitObject(); return;

        // Steps to a neighbouring frame are gotos in Skip mode, with the distance as the frame
        // text.
        case ActionCode::NextFrame: MakeGoto(FrameMode::Skip, "1"); return;
        case ActionCode::PreviousFrame: MakeGoto(FrameMode::Skip, "-1"); return;
        case ActionCode::Play: Make<CActionPlay>(kInsertPlay); return;
        case ActionCode::Stop: Make<CActionStop>(kInsertStop); return;
        case ActionCode::StopSounds: Make<CActionStopSounds>(kInsertStopSounds); return;
        case ActionCode::GotoFrame:
            // The record counts frames from 0 and the statement from 1, so a stored 0 becomes
            // frame 1.
            if (const auto frame = reader.Read<std::uint16_t>())
                MakeGoto(FrameMode::Number, QString::number(*frame + 1));
            return;
        case ActionCode::GoToLabel: {
            const auto [bytes, length] = reader.ReadString();
            MakeGoto(FrameMode::Label, m_converter.DecodeString(bytes, length));
            return;
        }
        case ActionCode::GotoFrame2: {
            const auto flags = reader.Read<std::uint8_t>();
            if (!flags || !Has(1))
                return;
            // A scene bias that the flags announce has no place in the statement.
            MakeGoto(FrameMode::Number, {}, (*flags & 1) != 0);
            // The cast holds because MakeGoto has just put a CActionGotoFrame into m_made.
            // ResolveFrame then replaces the empty frame text.
            ResolveFrame(static_cast<CActionGotoFrame&>(*m_made), Pop());
            return;
        }
        case ActionCode::WaitForFrame: {
            const auto frame = reader.Read<std::uint16_t>();
            const auto skip = reader.Read<std::uint8_t>();
            if (!frame || !skip)
                return;
            auto* made = Make<CActionIfFrameLoaded>(kInsertIfFrameLoaded);
            made->SetScene({});
            made->SetFrameNumber(*frame + 1);
            // Handed back by ConvertToStatement, so that the caller can put the skipped records
            // inside this statement.
            m_skip = *skip;
            return;
        }
        case ActionCode::WaitForFrame2: {
            const auto skip = reader.Read<std::uint8_t>();
            if (!skip || !Has(1))
                return;
            auto* made = Make<CActionIfFrameLoaded>(kInsertIfFrameLoaded);
            made->SetScene({});
            ResolveFrame(*made, Pop());
            m_skip = *skip;
            return;
        }
        case ActionCode::SetVariable: SetVariable(); return;
        case ActionCode::SetProperty: SetMember(true); return;
        case ActionCode::SetMember: SetMember(false); return;
        case ActionCode::StartDrag: StartDrag(); return;
        case ActionCode::EndDrag: Make<CActionStopDrag>(kInsertStopDrag); return;
        case ActionCode::GetURL: GetUrl(payload); return;
        case ActionCode::If:
            // Taking the condition off matters as much as showing it: left on the stack, it would
            // be used as an operand by a later record.
            if (Has(1))
                Make<CActionComment>(kInsertLineComment)->text = " if/while/for?? " + Pop().text;
            return;
        default:
            if (record.code == kFrameLabelRecord)
                FrameLabel(payload);
            return;
        }
    }

    // Its private members are reachable because ActionConverter names zanvo::RecordConversion as a
    // friend; inside an unnamed namespace this would be a different class without that access.
    ActionConverter& m_converter;
    std::vector<Entry> m_stack;
    CZanvoObj* m_parent = nullptr;
    std::unique_ptr<CActionObj> m_made;
    int m_skip = 0;
};

namespace {

// Holds statements while they are turned into text.
class StatementList : public CActionObj {
public:
    using CActionObj::CActionObj;
};

} // namespace

QString ActionConverter::DecodeString(const char* bytes, qsizetype length) const
{
    return m_utf8 ? QString::fromUtf8(bytes, length) : AnsiToWide(QByteArrayView(bytes, length));
}

void ActionConverter::ConvertToStatements(const CActionRecords& records, CZanvoObj& parent)
{
    // A new object for each list, so entries left over from one list never reach the next. The
    // constants do carry over, so the lists of a movie should pass through one converter in their
    // order.
    RecordConversion conversion(*this);
    // The enclosing parents with the index at which each of them ends; 0 stands for the outermost,
    // which has no end.
    std::vector<std::pair<CZanvoObj*, qsizetype>> containers;
    CZanvoObj* current = &parent;
    qsizetype end = 0;
    for (qsizetype index = 0; index < records.size(); ++index) {
        // A loop, because nested tests can end at the same record. The test for 0 keeps the
        // outermost parent in place and means that `containers` is never empty when it is read.
        while (end != 0 && index >= end) {
            std::tie(current, end) = containers.back();
            containers.pop_back();
        }
        const auto [made, skip] = conversion.ConvertToStatement(records[index], *current);
        if (made && skip > 0) {
            containers.emplace_back(current, end);
            current = made;
            // A test at index 4 that skips 2 ends at 7: records 5 and 6 become its children, and
            // record 7 goes back to the enclosing parent.
            end = index + skip + 1;
        }
    }
}

QString ActionConverter::ConvertToScript(const CActionRecords& records)
{
    // Owns the statements only for this call, and just their text is returned. A constant pool
    // among the records still replaces the one in the converter.
    StatementList list;
    ConvertToStatements(records, list);
    QStringList lines;
    for (const CActionObj* statement : list.ChildrenOf<CActionObj>())
        lines.append(statement->GetIndentedLine(0));
    return lines.join(u'\n');
}

} // namespace zanvo
