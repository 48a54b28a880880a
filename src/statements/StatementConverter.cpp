#include "statements/StatementConverter.h"

#include "script/lexer/TextScanners.h"
#include "statements/Statements.h"
#include "statements/events/EventObj.h"

namespace zanvo {

namespace {

using Statement = std::unique_ptr<CActionObj>;
using Arguments = std::span<const ExpressionText>;

std::vector<ExpressionText> ParseArgumentList(CScriptTokenStream& stream)
{
    std::vector<ExpressionText> arguments;
    if (stream.GetToken().IsEnd() || stream.GetToken().IsSymbol(u')'))
        return arguments;
    for (;; stream.NextToken()) {
        arguments.push_back(ScanExpressionText(stream, u","));
        if (!stream.GetToken().IsSymbol(u','))
            return arguments;
    }
}

std::vector<ExpressionText> ParseArgumentListFromText(const QString& text)
{
    ScriptTextReader reader(text);
    return ParseArgumentList(reader.stream);
}

// An argument that is missing reads as an empty expression.
ExpressionText At(Arguments arguments, std::size_t index)
{
    return index < arguments.size() ? arguments[index] : ExpressionText();
}

Arguments From(Arguments arguments, std::size_t index)
{
    return arguments.subspan(std::min(index, arguments.size()));
}

QString PlainText(const ExpressionText& argument)
{
    return argument.GetValue().ToString();
}

StatementValue ValueOf(const ExpressionText& argument)
{
    return {PlainText(argument), !argument.literal};
}

SendMethod MethodOf(const ExpressionText& argument)
{
    const QString name = PlainText(argument).toUpper();
    return name == u"GET" ? SendMethod::Get : name == u"POST" ? SendMethod::Post : SendMethod::None;
}

bool EndsWithPlay(const QString& name)
{
    return name.endsWith(u"play", Qt::CaseInsensitive);
}

void SetFrame(FrameAddress& address, const ExpressionText& frame)
{
    const bool isLabel = frame.literal && frame.literal->IsString();
    address.SetMode(isLabel ? FrameMode::Label : FrameMode::Number);
    address.SetFrameText(frame.literal && !isLabel ? QString::number(frame.literal->ToInt()) : PlainText(frame));
}

// Only startDrag itself takes its bounds as two corners; the other forms take one axis after the other.
void SetDragArguments(CActionStartDrag& drag, const QString& name, Arguments arguments)
{
    const auto is = [&](QStringView form) { return name.compare(form, Qt::CaseInsensitive) == 0; };
    if (is(u"startDragLocked") || is(u"startDragUnlocked")) {
        drag.SetLockFlag(is(u"startDragLocked"));
    } else if (!arguments.empty()) {
        drag.lockCenter = arguments.front().text;
        arguments = From(arguments, 1);
    }
    const bool byCorners = is(u"startDrag");
    drag.constrain = !arguments.empty();
    drag.left = At(arguments, 0).text;
    drag.top = At(arguments, byCorners ? 1 : 2).text;
    drag.right = At(arguments, byCorners ? 2 : 1).text;
    drag.bottom = At(arguments, 3).text;
}

class Converter {
public:
    Converter(const QString& text, CEventObj* event) : m_reader(text, true), m_stream(m_reader.stream), m_event(event)
    {
    }

    Statement Convert();

private:
    // Each reader starts behind the word that it is listed for, and m_word is that word as it was typed.
    struct Form {
        std::initializer_list<QStringView> words;
        Statement (Converter::*read)();
    };
    static const Form kKeywords[];
    static const Form kCommands[];
    static const Form kMethods[];

    const CScriptToken& Token() const { return m_stream.GetToken(); }
    bool Accept(char16_t symbol);
    bool WordIs(QStringView word) const { return m_word.compare(word, Qt::CaseInsensitive) == 0; }
    const Form* Find(std::span<const Form> forms, Qt::CaseSensitivity sensitivity) const;
    ExpressionText Scan(QStringView stop = u";") { return ScanExpressionText(m_stream, stop); }
    ExpressionText ScanOperand();
    std::vector<ExpressionText> ScanArguments();
    QString ScanType(QStringView stop);
    template <class T, class... Settings>
    std::unique_ptr<T> Make(Settings... settings) const
    {
        auto statement = std::make_unique<T>(m_event, settings...);
        statement->SetTarget(m_target);
        return statement;
    }

    template <class T>
    Statement Plain()
    {
        return Make<T>();
    }
    // keyword (text)
    template <class T, QString T::*kField>
    Statement Operand()
    {
        auto statement = Make<T>();
        (*statement).*kField = ScanOperand().text;
        return statement;
    }
    // keyword text;
    template <class T>
    Statement Jump()
    {
        auto statement = Make<T>();
        if (!Token().StartsStatementAfterNewline())
            statement->value = Scan().text;
        return statement;
    }

    Statement Catch();
    Statement Declaration();
    Statement If();
    Statement SpecialTest(const QString& condition);
    Statement Else();
    Statement For();
    Statement Case();
    Statement TellTarget();

    Statement Label();
    Statement Sound();
    Statement Javascript();
    Statement FSCommand();
    Statement DragCommand();
    Statement NeighbourScene();
    Statement GotoScene();
    Statement UnloadLevel();

    Statement CallFrame();
    Statement Duplicate();
    Statement GetUrl();
    Statement Goto();
    Statement Load();
    Statement Mail();
    Statement Skip();
    Statement DragMethod();
    Statement CallFunction();
    Statement CallOrAssignment();

    ScriptTextReader m_reader;
    CScriptTokenStream& m_stream;
    CEventObj* m_event;
    QString m_word;
    // Of a method call.
    QString m_target;
    std::vector<ExpressionText> m_arguments;
};

const Converter::Form Converter::kKeywords[] = {
    {{u"throw"}, &Converter::Jump<CActionThrow>},
    {{u"return"}, &Converter::Jump<CActionReturn>},
    {{u"break"}, &Converter::Plain<CActionBreak>},
    {{u"try"}, &Converter::Plain<CActionTry>},
    {{u"catch"}, &Converter::Catch},
    {{u"finally"}, &Converter::Plain<CActionFinally>},
    {{u"continue"}, &Converter::Plain<CActionContinue>},
    {{u"var", u"const"}, &Converter::Declaration},
    {{u"if"}, &Converter::If},
    {{u"else"}, &Converter::Else},
    {{u"for"}, &Converter::For},
    {{u"switch"}, &Converter::Operand<CActionSwitch, &CActionSwitch::value>},
    {{u"case"}, &Converter::Case},
    {{u"default"}, &Converter::Plain<CActionDefault>},
    {{u"while"}, &Converter::Operand<CActionWhile, &CActionWhile::condition>},
    {{u"do"}, &Converter::Plain<CActionDo>},
    {{u"tellTarget"}, &Converter::TellTarget},
    {{u"with"}, &Converter::Operand<CActionWith, &CActionWith::object>},
};

// In any letter case.
const Converter::Form Converter::kCommands[] = {
    {{u"setLabel", u"setLabelAnchor"}, &Converter::Label},
    {{u"preloadContent"}, &Converter::Plain<CActionPreloadContent>},
    {{u"stopAllSounds"}, &Converter::Plain<CActionStopSounds>},
    {{u"playSound", u"stopSound"}, &Converter::Sound},
    {{u"trace"}, &Converter::Operand<CActionTrace, &CActionTrace::expression>},
    {{u"javascript"}, &Converter::Javascript},
    {{u"fscommand"}, &Converter::FSCommand},
    {{u"startDrag", u"startDragOptionalLock", u"startDragLocked", u"startDragUnlocked"}, &Converter::DragCommand},
    {{u"stopDrag"}, &Converter::Plain<CActionStopDrag>},
    {{u"nextSceneAndPlay", u"nextSceneAndStop", u"nextScene", u"prevSceneAndPlay", u"prevSceneAndStop", u"prevScene"},
     &Converter::NeighbourScene},
    {{u"gotoSceneAndPlay", u"gotoSceneAndStop"}, &Converter::GotoScene},
    {{u"unloadMovieNum"}, &Converter::UnloadLevel},
};

// These find their target and arguments already read.
const Converter::Form Converter::kMethods[] = {
    {{u"call"}, &Converter::CallFrame},
    {{u"duplicateSprite", u"duplicateMovieClip"}, &Converter::Duplicate},
    {{u"getURL", u"getURLGet", u"getURLPost"}, &Converter::GetUrl},
    {{u"gotoAndPlay", u"gotoAndStop"}, &Converter::Goto},
    {{u"loadMovie", u"loadVariables", u"loadMovieNum", u"loadVariablesNum"}, &Converter::Load},
    {{u"mailto", u"mailTo"}, &Converter::Mail},
    {{u"nextFrameAndPlay", u"nextFrameAndStop", u"nextFrame", u"prevFrameAndPlay", u"prevFrameAndStop", u"prevFrame",
      u"skipFrameAndPlay", u"skipFrameAndStop"},
     &Converter::Skip},
    {{u"play"}, &Converter::Plain<CActionPlay>},
    {{u"removeSprite", u"removeMovieClip"}, &Converter::Plain<CActionRemoveSprite>},
    {{u"startDrag", u"startDragOptionalLock", u"startDragLocked", u"startDragUnlocked"}, &Converter::DragMethod},
    {{u"stop"}, &Converter::Plain<CActionStop>},
    {{u"unloadMovie"}, &Converter::Plain<CActionUnloadMovie>},
};

const Converter::Form* Converter::Find(std::span<const Form> forms, Qt::CaseSensitivity sensitivity) const
{
    for (const Form& form : forms) {
        if (std::ranges::any_of(form.words, [&](QStringView word) { return word.compare(m_word, sensitivity) == 0; }))
            return &form;
    }
    return nullptr;
}

bool Converter::Accept(char16_t symbol)
{
    const bool isThere = Token().IsSymbol(symbol);
    if (isThere)
        m_stream.NextToken();
    return isThere;
}

ExpressionText Converter::ScanOperand()
{
    Accept(u'(');
    return Scan();
}

std::vector<ExpressionText> Converter::ScanArguments()
{
    return Accept(u'(') || !Token().IsSymbol(u';') ? ParseArgumentList(m_stream) : std::vector<ExpressionText>();
}

QString Converter::ScanType(QStringView stop)
{
    if (!Accept(u':'))
        return {};
    return Accept(u'*') ? "*" : Scan(stop).text;
}

Statement Converter::Convert()
{
    while (Token().IsSymbol(u';') || Token().kind == TokenNewline) {
        // Comments count only on the first line.
        m_stream.SetKeepTrivia(Token().kind != TokenNewline);
        m_stream.NextToken();
    }
    m_stream.SetKeepTrivia(false);
    if (Token().IsEnd())
        return nullptr;
    if (Token().kind == TokenLineComment || Token().kind == TokenBlockComment) {
        auto comment = Make<CActionComment>(Token().kind == TokenBlockComment);
        comment->text = Token().GetText();
        return comment;
    }
    if (Token().IsSymbol(u'{'))
        return Make<CActionBlock>();
    if (Token().IsSymbol(u'}'))
        return Make<CActionCloseBlock>();

    m_word = Token().kind == TokenWord ? Token().GetText() : QString();
    const Form* form = Find(kKeywords, Qt::CaseSensitive);
    if (!form)
        form = Find(kCommands, Qt::CaseInsensitive);
    if (!form)
        return CallOrAssignment();
    m_stream.NextToken();
    return (this->*form->read)();
}

Statement Converter::CallOrAssignment()
{
    const bool isPrefixed = Token().IsOperator(u"++") || Token().IsOperator(u"--");
    const QString prefix = isPrefixed ? Token().GetText() : QString();
    if (isPrefixed)
        m_stream.NextToken();
    const CallStatementParts parts = SplitCallStatement(m_stream);
    m_target = parts.targetPath;
    m_word = parts.name.text == u"()" ? QString() : parts.name.text;
    if (parts.hasCall || parts.name.text == u"()") {
        m_arguments = ParseArgumentListFromText(parts.arguments.text);
        const Form* form = Find(kMethods, Qt::CaseSensitive);
        return form ? (this->*form->read)() : CallFunction();
    }
    auto assignment = Make<CActionAssign>();
    assignment->name = m_word;
    assignment->operation = FindAssignOperator(isPrefixed ? prefix : Token().GetText());
    if (assignment->TakesValue() && !Token().IsSymbol(u';')) {
        m_stream.NextToken();
        assignment->value = Scan().text;
    }
    return assignment;
}

Statement Converter::Catch()
{
    auto statement = Make<CActionCatch>();
    Accept(u'(');
    statement->variable = Scan(u":").text;
    statement->type = ScanType(u";");
    return statement;
}

Statement Converter::Declaration()
{
    auto statement = Make<CActionDeclaration>(m_word == u"const");
    if (Token().kind != TokenOperator && !Token().IsEnd()) {
        statement->name = Token().GetText();
        m_stream.NextToken();
    }
    statement->type = ScanType(u"=");
    if (Accept(u'='))
        statement->value = Scan().text;
    return statement;
}

Statement Converter::If()
{
    const QString condition = ScanOperand().text;
    if (Statement test = SpecialTest(condition))
        return test;
    auto statement = std::make_unique<CActionIf>(m_event);
    statement->condition = condition;
    return statement;
}

// Null unless the condition is one of the tests that have a statement of their own, and nothing else.
Statement Converter::SpecialTest(const QString& condition)
{
    ScriptTextReader reader(condition);
    const CallStatementParts call = SplitCallStatement(reader.stream);
    if (!call.hasCall || !reader.stream.GetToken().IsEnd())
        return nullptr;
    m_target = call.targetPath;
    const auto is = [&](QStringView name) {
        return call.name.text.compare(name, m_target.isEmpty() ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
    };
    const std::vector<ExpressionText> arguments = ParseArgumentListFromText(call.arguments.text);
    if (is(u"chance") && m_target.isEmpty()) {
        auto test = Make<CActionIfRandom>();
        test->chance = call.arguments.text;
        return test;
    }
    if (is(u"isNearTarget") || is(u"isNearThis")) {
        auto test = Make<CActionIfNear>();
        const Arguments distances = From(arguments, is(u"isNearTarget") ? 1 : 0);
        test->otherObject = is(u"isNearTarget") ? At(arguments, 0).text : QString();
        test->distanceX = At(distances, 0).text;
        test->distanceY = At(distances, 1).text;
        return test;
    }
    const bool namesScene = is(u"sceneFrameLoaded") && (m_target.isEmpty() || m_target == u"_root");
    if (!namesScene && !is(u"frameLoaded"))
        return nullptr;
    auto test = Make<CActionIfFrameLoaded>();
    if (namesScene)
        test->SetScene(PlainText(At(arguments, 0)));
    SetFrame(*test, At(arguments, namesScene ? 1 : 0));
    return test;
}

Statement Converter::Else()
{
    auto statement = Make<CActionElse>(Token().IsWord(u"if"));
    if (statement->elseIf) {
        m_stream.NextToken();
        statement->condition = ScanOperand().text;
    }
    return statement;
}

Statement Converter::For()
{
    auto loop = Make<CActionFor>();
    loop->first = ScanOperand().text;
    ScriptTextReader head(loop->first);
    const QString variable = ScanExpressionText(head.stream, u"in").text;
    loop->forIn = head.stream.GetToken().IsWord(u"in");
    if (loop->forIn) {
        head.stream.NextToken();
        loop->first = variable;
        loop->third = ScanExpressionText(head.stream, u";").text;
        return loop;
    }
    for (QString* part : {&loop->second, &loop->third}) {
        if (Accept(u';'))
            *part = Scan().text;
    }
    return loop;
}

Statement Converter::Case()
{
    auto statement = Make<CActionCase>();
    statement->value = Scan(u":").text;
    return statement;
}

Statement Converter::TellTarget()
{
    m_target = ScanOperand().text;
    return Make<CActionSetTarget>();
}

Statement Converter::Label()
{
    auto label = Make<CActionLabel>();
    label->anchor = WordIs(u"setLabelAnchor");
    label->SetLabelName(PlainText(ScanOperand()));
    return label;
}

Statement Converter::Sound()
{
    auto sound = Make<CActionPlaySound>(WordIs(u"stopSound"));
    const std::vector<ExpressionText> arguments = ScanArguments();
    const auto value = [&](std::size_t index) { return At(arguments, index).GetValue(); };
    sound->contentName = value(0).ToString();
    PlaySoundSettings settings{.noRestart = value(1).ToInt() != 0,
                               .loops = value(3).ToInt(),
                               .fadeInFirstLoop = value(4).ToBool(),
                               .fadeOutLastLoop = value(5).ToBool(),
                               .envelope = FindSoundEffect(value(6).ToString())};
    if (arguments.size() > 2)
        settings.volume = value(2).ToNumber(false);
    sound->SetSettings(settings);
    return sound;
}

Statement Converter::Javascript()
{
    auto statement = Make<CActionJavascript>();
    statement->script = ValueOf(ScanOperand());
    return statement;
}

Statement Converter::FSCommand()
{
    auto statement = Make<CActionFSCommand>();
    const std::vector<ExpressionText> arguments = ScanArguments();
    statement->command = ValueOf(At(arguments, 0));
    statement->argument = ValueOf(At(arguments, 1));
    return statement;
}

Statement Converter::DragCommand()
{
    const std::vector<ExpressionText> arguments = ScanArguments();
    m_target = At(arguments, 0).text;
    auto drag = Make<CActionStartDrag>();
    SetDragArguments(*drag, m_word, From(arguments, 1));
    return drag;
}

Statement Converter::NeighbourScene()
{
    auto jump = Make<CActionGotoFrame>(FrameMode::Number, EndsWithPlay(m_word), "1");
    jump->SetScene(m_word.startsWith(u"next", Qt::CaseInsensitive) ? kNextScene : kPreviousScene);
    return jump;
}

Statement Converter::GotoScene()
{
    m_arguments = ScanArguments();
    m_arguments.resize(2);
    return Goto();
}

Statement Converter::UnloadLevel()
{
    auto statement = Make<CActionUnloadMovie>(true);
    if (const QString level = ScanOperand().text; !level.isEmpty())
        statement->level = level;
    return statement;
}

Statement Converter::CallFrame()
{
    auto statement = Make<CActionCall>();
    statement->frame = ValueOf(At(m_arguments, 0));
    return statement;
}

Statement Converter::Duplicate()
{
    auto statement = Make<CActionDuplicateSprite>();
    statement->name = ValueOf(At(m_arguments, 0));
    if (m_arguments.size() > 1)
        statement->depth = m_arguments[1].text;
    return statement;
}

Statement Converter::GetUrl()
{
    auto statement = Make<CActionGotoURL>();
    statement->url = ValueOf(At(m_arguments, 0));
    statement->window = ValueOf(At(m_arguments, 1));
    statement->method = MethodOf(m_word == u"getURL" ? At(m_arguments, 2) : ExpressionText{m_word.sliced(6)});
    return statement;
}

Statement Converter::Goto()
{
    auto jump = Make<CActionGotoFrame>(FrameMode::Number, EndsWithPlay(m_word));
    const bool namesScene = m_arguments.size() > 1;
    if (namesScene)
        jump->SetScene(PlainText(m_arguments[0]));
    SetFrame(*jump, At(m_arguments, namesScene ? 1 : 0));
    return jump;
}

Statement Converter::Load()
{
    const bool intoLevel = m_word.endsWith(u"Num");
    auto statement = Make<CActionLoadMovie>(intoLevel, !m_word.startsWith(u"loadMovie"));
    statement->url = ValueOf(At(m_arguments, 0));
    if (intoLevel && m_arguments.size() > 1)
        statement->level = m_arguments[1].text;
    statement->method = MethodOf(At(m_arguments, intoLevel ? 2 : 1));
    return statement;
}

Statement Converter::Mail()
{
    auto mail = Make<CActionMailto>();
    for (std::size_t index = 0; StatementValue * value : {&mail->recipient, &mail->copy, &mail->subject, &mail->body})
        *value = ValueOf(At(m_arguments, index++));
    return mail;
}

Statement Converter::Skip()
{
    const QString distance = m_word.startsWith(u"next")   ? "1"
                             : m_word.startsWith(u"prev") ? "-1"
                                                          : At(m_arguments, 0).text;
    return Make<CActionGotoFrame>(FrameMode::Skip, EndsWithPlay(m_word), distance);
}

Statement Converter::DragMethod()
{
    auto drag = Make<CActionStartDrag>();
    SetDragArguments(*drag, m_word, m_arguments);
    return drag;
}

Statement Converter::CallFunction()
{
    auto call = Make<CActionCallFunction>();
    call->functionName = m_word;
    for (const ExpressionText& argument : m_arguments)
        call->arguments.append(argument.text);
    return call;
}

} // namespace

std::unique_ptr<CActionObj> ConvertScriptToStatement(const QString& text, CEventObj* event)
{
    const ScriptSemanticsScope semantics(true);
    return Converter(text, event).Convert();
}

CActionObj* ConvertScriptStatement(const QString& text, CEventObj& event)
{
    return event.AppendChild(ConvertScriptToStatement(text, &event));
}

} // namespace zanvo
