/*
 * Reads the script of a placed object into handler objects with their settings and positions.
 * ParseList repeats three steps: ParseEvent finds and reads a head, ParseBody passes the braces,
 * and the positions noted on the way go into the event. When checking, bodies are parsed in full
 * and the first syntax error ends the list; when applying, bodies are skipped by counting braces,
 * and broken parts are passed over. The parser and its stream share one current token, so each
 * step must leave it on the first token that it did not use.
 */
#include "statements/events/EventParser.h"

#include "model/symbol/SymbolObj.h"
#include "script/ScriptParsing.h"
#include "script/lexer/TextScanners.h"
#include "script/parser/ScriptParser.h"
#include "statements/events/EventKinds.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_EVENT_OLD_ENTER_FRAME, 6220,
           "Please use onSelfEvent(enterFrame) instead of the deprecated onEnterFrame");
ZANVO_TEXT(IDS_EVENT_OLD_CHANGE, 6221, "Please use onSelfEvent(changed) instead of the deprecated onChange");
ZANVO_TEXT(IDS_EVENT_EXPECTED, 6222, "event");
ZANVO_TEXT(IDS_EVENT_OLD_LOAD, 6223, "Please use onSelfEvent(load) instead of the deprecated onLoad");
ZANVO_TEXT(IDS_EVENT_FUNCTION_NAME_EXPECTED, 0, "function name");

using Event = std::unique_ptr<CEventObj>;
using Support = bool (CSymbolObj::*)() const;

// What stands between the parentheses of "on" or "onSelfEvent".
struct HandlerWords {
    bool self = false;
    bool load = false;
    bool init = false;
    bool enterFrame = false;
    bool firstFrame = false;
    bool changed = false;
    quint32 flags = 0;
};

Event MakeHandler(const HandlerWords& words)
{
    // The order of the tests decides when several words were given: enterFrame wins over load, and
    // load over init.
    Event event;
    if (words.enterFrame)
        event = std::make_unique<CEventEnterFrame>();
    else if (words.load)
        event = std::make_unique<CEventLoad>();
    else if (words.init)
        event = std::make_unique<CEventInit>();
    else if (words.changed)
        event = std::make_unique<CEventChanged>();
    else
        event = std::make_unique<CEventObj>();
    // The setters run while the event has no parent, so they find no owner whose script they could
    // edit.
    event->SetIncludingFirstFrame(words.firstFrame);
    event->SetSelfEvent(words.self);
    // Flags read beside a word such as "load" are dropped if the event made for it is not a mouse
    // event.
    if (event->IsMouseEvent())
        event->SetFlags(words.flags);
    return event;
}

class EventParser {
public:
    EventParser(CScriptParser& parser, EventParsing mode, const CSymbolObj* owner)
        : m_parser(parser), m_stream(parser.GetStream()), m_checking(mode == EventParsing::Check), m_owner(owner)
    {
    }

    ParsedEvents ParseList();
    Event ParseEvent(CScriptPositionInfo& start, bool resetKeepingTrivia);

private:
    const CScriptToken& Token() const { return m_stream.GetToken(); }
    bool IsAtHead() const;
    bool Accept(char16_t symbol);
    bool AcceptWord(QStringView word);
    bool Require(char16_t symbol);
    bool Fail(const QString& expected);
    // Records where the head failed; the message is raised beside it.
    bool Failed();
    void FailAtStrayToken();
    void CheckSupport(Support supports, const QString& kind);

    Event ParseHandlerHead();
    bool ParseClipWords(HandlerWords& words);
    bool ParseConditions(HandlerWords& words);
    Event ParseFrameHead();
    Event ParseFunctionHead();
    bool ParseParameters(QStringList& parameters);
    bool ParseBody();
    bool SkipBlock();
    void SkipBrokenHandler();

    CScriptParser& m_parser;
    CScriptTokenStream& m_stream;
    bool m_checking;
    const CSymbolObj* m_owner;
    // Cleared by every syntax error of a head or a body; a refusal leaves it.
    bool m_valid = true;
};

bool EventParser::IsAtHead() const
{
    // "function" has to be spelled exactly; the other heads may differ in case.
    return Token().IsWordNoCase(u"on") || Token().IsWordNoCase(u"onSelfEvent") || Token().IsWordNoCase(u"onFrame") ||
           Token().IsWord(u"function");
}

bool EventParser::Accept(char16_t symbol)
{
    if (!Token().IsSymbol(symbol))
        return false;
    m_stream.NextToken();
    return true;
}

bool EventParser::AcceptWord(QStringView word)
{
    if (!Token().IsWordNoCase(word))
        return false;
    m_stream.NextToken();
    return true;
}

bool EventParser::Require(char16_t symbol)
{
    if (Accept(symbol))
        return true;
    // The unexpected token stays current, so the caller can report it or skip on from it.
    RaiseExpectedSymbol(symbol, Token().GetText());
    return Failed();
}

bool EventParser::Fail(const QString& expected)
{
    RaiseExpected(expected, Token().GetText());
    return Failed();
}

bool EventParser::Failed()
{
    // The answer is false in every case, which lets callers return the call itself.
    m_valid = false;
    RecordScriptErrorPosition(m_stream);
    return false;
}

// The old handler names are told by the token's text, whatever its kind.
void EventParser::FailAtStrayToken()
{
    const QString text = Token().GetText();
    const auto is = [&text](QStringView name) { return text.compare(name, Qt::CaseInsensitive) == 0; };
    // The message for an old name is chosen before Fail raises the error.
    if (is(u"onLoad"))
        SetScriptErrorMessageId(IDS_EVENT_OLD_LOAD);
    else if (is(u"onEnterFrame"))
        SetScriptErrorMessageId(IDS_EVENT_OLD_ENTER_FRAME);
    else if (is(u"onChange"))
        SetScriptErrorMessageId(IDS_EVENT_OLD_CHANGE);
    Fail(IDS_EVENT_EXPECTED);
}

// A refusal is raised but does not clear `m_valid`, so parsing goes on. Without an owner
// everything is accepted.
void EventParser::CheckSupport(Support supports, const QString& kind)
{
    if (!m_owner || (m_owner->*supports)())
        return;
    RecordScriptErrorPosition(m_stream);
    RaiseEventNotAllowed(kind, m_owner);
}

// With `resetKeepingTrivia` the text is read again from its start, and a comment or line break there stands
// where the head should.
Event EventParser::ParseEvent(CScriptPositionInfo& start, bool resetKeepingTrivia)
{
    if (resetKeepingTrivia) {
        // Trivia is kept just while the reset reads the first token; the tokens after it come
        // without.
        m_stream.SetKeepTrivia(true);
        m_stream.Reset();
        m_stream.SetKeepTrivia(false);
    }
    for (;;) {
        while (Accept(u';')) {
        }
        // Taken after the semicolons, so that they count as text before the handler.
        start = m_stream.GetTokenStart();
        if (Token().IsEnd())
            return nullptr;
        if (IsAtHead())
            break;
        if (m_checking) {
            FailAtStrayToken();
            // The stray token is used up, so a later call does not meet it again.
            m_stream.NextToken();
            return nullptr;
        }
        // Applying passes over what stands between handlers.
        m_stream.NextToken();
    }
    Event event = Token().IsWord(u"function")        ? ParseFunctionHead()
                  : Token().IsWordNoCase(u"onFrame") ? ParseFrameHead()
                                                     : ParseHandlerHead();
    // Needed for a head that fails in ParseTypeAnnotation, which belongs to the other parser and
    // cannot clear this flag.
    if (!event)
        m_valid = false;
    return event;
}

Event EventParser::ParseHandlerHead()
{
    HandlerWords words{.self = Token().IsWordNoCase(u"onSelfEvent")};
    m_stream.NextToken();
    if (!Require(u'('))
        return nullptr;
    if (!words.self) {
        while (Accept(u',')) {
        }
        words.changed = AcceptWord(u"changed");
    }
    // After "on" the conditions are tried in any case, even behind "changed". After "onSelfEvent"
    // they are tried only if ParseClipWords stopped at a word it does not know.
    const bool hasConditions = !words.self || ParseClipWords(words);
    if ((hasConditions && !ParseConditions(words)) || !Require(u')'))
        return nullptr;

    // The kind is picked in the same order as in MakeHandler, so the message names the event that
    // is made.
    if (words.enterFrame || words.load || words.init)
        CheckSupport(&CSymbolObj::SupportsClipEvents, words.enterFrame ? "enterFrame" : words.load ? "load" : "init");
    else if (words.changed)
        CheckSupport(&CSymbolObj::SupportsTextEvents, "changed");
    return MakeHandler(words);
}

// True when something else follows, which may be mouse conditions.
bool EventParser::ParseClipWords(HandlerWords& words)
{
    do {
        if (AcceptWord(u"enterFrame")) {
            words.enterFrame = true;
            // "load" beside "enterFrame" means that the first frame is included, in either order.
            // For "load, enterFrame" the load set earlier moves to `firstFrame` here; for
            // "enterFrame, load" the branch below sets `firstFrame` directly.
            words.firstFrame |= std::exchange(words.load, false);
        } else if (AcceptWord(u"load")) {
            (words.enterFrame ? words.firstFrame : words.load) = true;
        } else if (AcceptWord(u"init")) {
            words.init = true;
        } else if (AcceptWord(u"includingFirstFrame")) {
            // Either of the first frame words implies enterFrame, even when that word is absent.
            // If both are given, the later one decides.
            words.enterFrame = words.firstFrame = true;
        } else if (AcceptWord(u"excludingFirstFrame")) {
            words.enterFrame = true;
            words.firstFrame = false;
        } else {
            // The word is left in place unless it is "changed", so for "enterFrame, x"
            // ParseConditions starts at x.
            words.changed = AcceptWord(u"changed");
            return !words.changed;
        }
    } while (Accept(u','));
    return false;
}

bool EventParser::ParseConditions(HandlerWords& words)
{
    const Support supports = words.self ? &CSymbolObj::AcceptsSelfMouseEvents : &CSymbolObj::AcceptsButtonMouseEvents;
    do {
        // The search itself uses up the matching word, since AcceptWord moves on when it succeeds.
        const auto named = std::ranges::find_if(
            kMouseConditionNames, [this](const MouseCondition& condition) { return AcceptWord(condition.name); });
        if (named != std::end(kMouseConditionNames)) {
            words.flags |= named->mask;
            CheckSupport(supports, named->name.toString());
        } else if (AcceptWord(u"keyPress")) {
            if (!Require(u'('))
                return false;
            // A code is told from a digit key by its spelling, which the token's value has lost.
            const QString key =
                Token().kind == TokenNumber
                    ? m_stream.GetTextBetween(m_stream.GetTokenStart().expandedOffset, m_stream.GetCursor())
                    : Token().GetText();
            words.flags |= KeyFlagsFromText(key);
            m_stream.NextToken();
            if (!Require(u')'))
                return false;
        }
    } while (Accept(u','));
    // An unknown word also ends up here, still unused; the caller then fails on it when it
    // requires the closing parenthesis.
    return true;
}

Event EventParser::ParseFrameHead()
{
    CheckSupport(&CSymbolObj::SupportsFrameEvents, Token().GetText());
    m_stream.NextToken();
    if (!Require(u'('))
        return nullptr;
    if (Token().kind == TokenString) {
        // A leading string is passed over without being kept, but a comma has to follow it.
        m_stream.NextToken();
        if (!Accept(u',')) {
            RaiseExpectedCommaOrParen(Token().GetText());
            Failed();
            return nullptr;
        }
    }
    // A negative frame is written as it is stored.
    const bool negative = Accept(u'-');
    // Frames are written from 1 and stored from 0: 5 is stored as 4, and 0 as -1, while -3 stays
    // -3. The limit is one above the largest frame because of that subtraction.
    const int number = std::clamp(Token().value.ToInt(), 0, CEffectObj::kMaxFrame + 1);
    auto event = std::make_unique<CEventAtFrame>(nullptr, negative ? -number : number - 1);
    m_stream.NextToken();
    if (Accept(u',')) {
        if (AcceptWord(u"afterPlacedObjectEvents"))
            event->SetAfterPlacedObjectEvents(true);
        else if (!AcceptWord(u"beforePlacedObjectEvents") && !Fail("before/afterPlacedObjectEvents"))
            return nullptr;
    }
    return Require(u')') ? std::move(event) : nullptr;
}

Event EventParser::ParseFunctionHead()
{
    CheckSupport(&CSymbolObj::SupportsFunctionEvents, Token().GetText());
    m_stream.NextToken();
    if (Token().kind != TokenWord && !Fail(IDS_EVENT_FUNCTION_NAME_EXPECTED))
        return nullptr;
    auto function = std::make_unique<CEventFunction>();
    function->SetFunctionName(Token().GetText());
    m_stream.NextToken();
    QStringList parameters;
    // The parameter list may be missing altogether; the function then has no arguments.
    if (Accept(u'(') && !ParseParameters(parameters))
        return nullptr;
    for (const QString& parameter : parameters)
        function->AddArgument(parameter);
    return function;
}

bool EventParser::ParseParameters(QStringList& parameters)
{
    ScriptNode type;
    do {
        if (Token().kind != TokenWord)
            continue;
        const QString name = Token().GetText();
        m_stream.NextToken();
        if (!m_parser.ParseTypeAnnotation(type))
            return false;
        // A type that is a plain identifier is kept with the name, as in "x:Number"; for other
        // types the name stands alone.
        parameters.append(type && type->IsId() ? name + u':' + type->GetTokenText() : name);
    } while (Accept(u','));
    if (!Accept(u')')) {
        RaiseExpectedCommaOrParen(Token().GetText());
        return Failed();
    }
    // The result type is read to get past it and is not kept.
    return m_parser.ParseTypeAnnotation(type);
}

// When applying, a head without a brace is a handler without a body and no error. When checking,
// the brace is required and the block is parsed as a statement.
bool EventParser::ParseBody()
{
    if (!Token().IsSymbol(u'{')) {
        if (!m_checking)
            return true;
        RaiseExpectedOpenBrace(Token().GetText());
        return Failed();
    }
    return m_checking ? m_parser.ParseStatement() != nullptr : SkipBlock();
}

bool EventParser::SkipBlock()
{
    // Has to start on the opening brace. In "{ a { b } c }" the depth runs 1, 2, 1, 0 and the loop
    // stops on the last brace, which Require then uses up. If the text ends first, Require raises
    // the error.
    for (int depth = 0; !Token().IsEnd(); m_stream.NextToken()) {
        if (Token().IsSymbol(u'{'))
            ++depth;
        else if (Token().IsSymbol(u'}') && --depth == 0)
            break;
    }
    return Require(u'}');
}

// Its body goes with it, so that a function inside is not taken for one of the object's.
void EventParser::SkipBrokenHandler()
{
    // Another head also ends the search, so the handler that follows a broken one is still read.
    while (!Token().IsEnd() && !IsAtHead() && !Token().IsSymbol(u'{'))
        m_stream.NextToken();
    if (Token().IsSymbol(u'{'))
        SkipBlock();
}

ParsedEvents EventParser::ParseList()
{
    ParsedEvents result;
    // A syntax error ends the list when checking, while applying carries on to the end of the
    // text.
    while (!Token().IsEnd() && (m_valid || !m_checking)) {
        EventPositions positions;
        Event event = ParseEvent(positions.headerStart, false);
        if (!event) {
            if (m_checking) {
                RaiseExpectedCloseBrace(Token().GetText());
                Failed();
            } else {
                SkipBrokenHandler();
            }
            continue;
        }
        positions.headerEnd = m_stream.GetPreviousEnd();
        // Without a brace the body starts and ends where the header ends, so HasBody is false for
        // the event.
        positions.bodyStart = Token().IsSymbol(u'{') ? m_stream.GetTokenStart() : positions.headerEnd;
        if (!ParseBody())
            m_valid = false;
        // Noted before the semicolons are passed, which keeps them out of the body; ReadTextsFrom
        // counts them to the close text.
        positions.bodyEnd = m_stream.GetPreviousEnd();
        // Also lets the loop see the end of the text. Otherwise ParseEvent would find no head
        // there, which counts as an error when checking.
        while (Accept(u';')) {
        }
        event->SetScriptPositions(positions);
        result.events.push_back(std::move(event));
    }
    result.valid = m_valid;
    return result;
}

} // namespace

// Works on the caller's parser and leaves the script semantics as the caller has set them, unlike
// the functions below that open their own scope.
ParsedEvents ParseEventList(CScriptParser& parser, EventParsing mode, const CSymbolObj* owner)
{
    return EventParser(parser, mode, owner).ParseList();
}

std::unique_ptr<CEventObj> ParseObjectEvents(CScriptTokenStream& stream, EventParsing mode, const CSymbolObj* owner,
                                             bool resetKeepingTrivia)
{
    const ScriptSemanticsScope semantics(true);
    CScriptParser parser(stream);
    // Receives the start of the head and is dropped: the event comes back without positions, and
    // the stream stands behind the head with the body unread.
    CScriptPositionInfo start;
    return EventParser(parser, mode, owner).ParseEvent(start, resetKeepingTrivia);
}

std::unique_ptr<CEventObj> ParseObjectEvents(CScriptTokenStream& stream, bool resetKeepingTrivia)
{
    // Without an owner no kind is refused, and applying passes over whatever stands before the
    // first head.
    return ParseObjectEvents(stream, EventParsing::Apply, nullptr, resetKeepingTrivia);
}

ParsedEvents CheckObjectScript(CScriptTokenStream& stream, EventParsing mode, const CSymbolObj* owner)
{
    const ScriptSemanticsScope semantics(true);
    CScriptParser parser(stream);
    return ParseEventList(parser, mode, owner);
}

ParsedEvents CheckObjectScript(CScriptTokenStream& stream, const CSymbolObj* symbol)
{
    // Applying goes on after errors, so the result may hold events even when it is not valid.
    return CheckObjectScript(stream, EventParsing::Apply, symbol);
}

bool ParseScriptText(const QString& text, const CSymbolObj* owner)
{
    const auto parse = [owner](CScriptParser& parser) {
        // The events are dropped; only whether the syntax held is passed on.
        return ParseEventList(parser, EventParsing::Check, owner).valid;
    };
    return ParseScriptText(text, parse, owner ? owner->GetPathName() : QString());
}

} // namespace zanvo
