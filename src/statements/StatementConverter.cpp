/*
 * Turns the text of one script statement into a statement object and appends it to an event. The
 * entry functions rewind the token stream and hand it to a short-lived converter. That skips
 * leading separators and looks up the first word among keywords and commands; failing that, it
 * splits the statement into path, name and arguments and looks up the name among methods, with a
 * plain call or an assignment as what is left. The chosen reader takes only the head of the
 * statement, so a block that follows is not read. Path, word and arguments pass to the readers
 * through members.
 */
#include "statements/StatementConverter.h"

#include "platform/names/TargetPath.h"
#include "script/builtins/DragCommands.h"
#include "script/parser/ScriptParser.h"
#include "statements/Statements.h"
#include "statements/events/EventObj.h"

namespace zanvo {

namespace {

using Statement = std::unique_ptr<CActionObj>;
using Arguments = std::span<const ExpressionText>;

bool IsStatementCloser(const CScriptToken& token)
{
    return token.IsSymbol(u')') || token.IsSymbol(u'}') || token.IsSymbol(u']') || token.IsSymbol(u';');
}

bool Accept(CScriptTokenStream& stream, char16_t symbol)
{
    const bool isThere = stream.GetToken().IsSymbol(symbol);
    if (isThere)
        stream.NextToken();
    return isThere;
}

// A negative int passed as the index turns into a huge std::size_t and so counts as missing. The
// pointer aims into the caller's list and is good only while that list lives.
const ExpressionText* At(Arguments arguments, std::size_t index)
{
    return index < arguments.size() ? &arguments[index] : nullptr;
}

QString TextAt(Arguments arguments, std::size_t index)
{
    const ExpressionText* argument = At(arguments, index);
    return argument ? argument->text : QString();
}

// A single literal by its value, anything else by its text.
QString PlainText(const ExpressionText& argument)
{
    return argument.GetValue().ToString();
}

// A missing argument leaves an empty expression.
StatementValue ValueOf(const ExpressionText* argument)
{
    // The second member tells an expression from a fixed text: "a.html" becomes a.html with false,
    // base + ".html" keeps its text with true.
    return argument ? StatementValue{PlainText(*argument), !argument->literal} : StatementValue{{}, true};
}

// A clip named by a text is addressed by its path; any other expression stays as typed.
QString TargetPathOf(const ExpressionText& argument)
{
    return argument.literal && argument.literal->IsString() ? ResolveTargetPath(argument.literal->ToString())
                                                            : argument.text;
}

// The method is left alone unless the argument names one.
void SetMethod(SendMethod& method, const ExpressionText* argument)
{
    // Without an argument the name is empty and matches neither, so the statement keeps the method
    // it was built with.
    const QString name = argument ? PlainText(*argument) : QString();
    if (name.compare(u"GET", Qt::CaseInsensitive) == 0)
        method = SendMethod::Get;
    else if (name.compare(u"POST", Qt::CaseInsensitive) == 0)
        method = SendMethod::Post;
}

bool EndsWithPlay(const QString& name)
{
    return name.endsWith(u"play", Qt::CaseInsensitive);
}

// A string is a label; any other literal a frame number; anything else an expression for the frame.
void SetGotoFrame(FrameAddress& address, const ExpressionText& frame)
{
    if (frame.literal && !frame.literal->IsString()) {
        address.SetFrameNumber(frame.literal->ToInt());
        return;
    }
    address.SetMode(frame.literal ? FrameMode::Label : FrameMode::Number);
    address.SetFrameText(PlainText(frame));
}

// The word is one of the drag commands.
DragCommand FindDragCommand(const QString& word, Qt::CaseSensitivity sensitivity)
{
    const auto* found = std::ranges::find_if(
        kDragCommands, [&](const DragCommandName& form) { return word.compare(form.name, sensitivity) == 0; });
    return found != std::end(kDragCommands) ? found->command : DragCommand::StartDrag;
}

// isNearTarget names the other clip before the distances.
void SetNearArguments(CActionIfNear& near, Arguments arguments, bool namesOther)
{
    // isNearTarget(b, 10, 20) gives other b and distances 10 and 20; isNearThis(10, 20) starts
    // with the distances, so the index moves down by one. Missing ones become empty.
    const std::size_t first = namesOther ? 1 : 0;
    near.otherObject = namesOther ? TextAt(arguments, 0) : QString();
    near.distanceX = TextAt(arguments, first);
    near.distanceY = TextAt(arguments, first + 1);
}

// The lock and bounds are kept as typed; a bound that is given constrains the drag.
void SetDragArguments(CActionStartDrag& drag, DragCommand command, Arguments arguments, bool onClip)
{
    // Which argument means what depends on the command, the number of arguments and the form, so
    // the layout is worked out first and the rest goes by its indexes.
    const DragArguments at = LayOutDragArguments(command, static_cast<int>(arguments.size()), onClip);
    if (const ExpressionText* target = at.target >= 0 ? At(arguments, at.target) : nullptr)
        drag.SetTarget(TargetPathOf(*target));
    // These two words carry the lock themselves; otherwise the flag comes from an argument, if
    // there is one, and is stored as text.
    if (command == DragCommand::Locked || command == DragCommand::Unlocked)
        drag.SetLockFlag(command == DragCommand::Locked);
    else if (At(arguments, at.lock))
        drag.lockCenter = TextAt(arguments, at.lock);
    const auto [left, top, right, bottom] = at.bounds;
    drag.constrain = At(arguments, left) != nullptr;
    drag.left = TextAt(arguments, left);
    drag.top = TextAt(arguments, top);
    drag.right = TextAt(arguments, right);
    drag.bottom = TextAt(arguments, bottom);
    // Written on a clip, a sixth argument stands in for the bottom.
    if (onClip && command == DragCommand::OptionalLock && At(arguments, bottom + 1))
        drag.bottom = TextAt(arguments, bottom + 1);
}

// Good for one statement: path and arguments are not cleared between calls. The stream and the
// event belong to the caller and must outlive the converter.
class Converter {
public:
    Converter(CScriptTokenStream& stream, CEventObj* event) : m_stream(stream), m_event(event) {}

    Statement Convert();

private:
    // Each reader starts on the token behind the word that it is listed for, and m_word is that word as typed.
    struct Form {
        // The backing arrays of the words live as long as the static tables that hold the lists,
        // so keeping an initializer_list as a member works here; a Form built from a passing list
        // would dangle.
        std::initializer_list<QStringView> words;
        Statement (Converter::*read)();
    };
    static const Form kKeywords[];
    static const Form kCommands[];
    static const Form kMethods[];

    const CScriptToken& Token() const { return m_stream.GetToken(); }
    bool WordIs(QStringView word) const { return m_word.compare(word, Qt::CaseInsensitive) == 0; }
    template <class Matches>
    static const Form* Find(std::span<const Form> forms, Matches matches);
    // Ends in front of an unmatched closing parenthesis as well as at the stop word, so the closer
    // is still there for the caller to test.
    ExpressionText Scan(QStringView stop = u";") { return ScanExpressionText(m_stream, stop); }
    // The expression after a command word, in parentheses or not; nothing when the statement closes at once.
    std::optional<ExpressionText> ScanOperand();
    ArgumentList ScanArguments();
    QString ScanType(QStringView stop);
    // The target is set while the statement is made, so a reader that finds the target itself has
    // to store it in m_target before calling this, or call SetTarget afterwards.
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
        if (const auto operand = ScanOperand())
            (*statement).*kField = operand->text;
        return statement;
    }
    // keyword text;
    template <class T>
    Statement Jump()
    {
        auto statement = Make<T>();
        // A token that starts a statement after a line break is no value, so a bare return at the
        // end of a line does not swallow the next line.
        if (!Token().IsSymbol(u';') && !Token().StartsStatementAfterNewline())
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
    Statement PlaySound();
    Statement StopSound();
    Statement Javascript();
    Statement FSCommand();
    Statement Drag();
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
    Statement Remove();
    Statement DragOnClip();
    Statement CallFunction();
    Statement CallOrAssignment();

    CScriptTokenStream& m_stream;
    CEventObj* m_event;
    QString m_word;
    // Of a method call: the path before the name, and the text between the parentheses with its arguments.
    QString m_target;
    ExpressionText m_argumentText;
    ArgumentList m_arguments;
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
    {{u"stopSound"}, &Converter::StopSound},
    {{u"playSound"}, &Converter::PlaySound},
    {{u"trace"}, &Converter::Operand<CActionTrace, &CActionTrace::expression>},
    {{u"javascript"}, &Converter::Javascript},
    {{u"fscommand"}, &Converter::FSCommand},
    {{u"startDrag", u"startDragOptionalLock", u"startDragLocked", u"startDragUnlocked"}, &Converter::Drag},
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
    {{u"removeSprite", u"removeMovieClip"}, &Converter::Remove},
    {{u"startDrag", u"startDragOptionalLock", u"startDragLocked", u"startDragUnlocked"}, &Converter::DragOnClip},
    {{u"stop"}, &Converter::Plain<CActionStop>},
    {{u"unloadMovie"}, &Converter::Plain<CActionUnloadMovie>},
};

// The caller brings the comparison, so one search serves exact words, words in any case and method
// names. The first form with a matching word wins.
template <class Matches>
const Converter::Form* Converter::Find(std::span<const Form> forms, Matches matches)
{
    for (const Form& form : forms) {
        if (std::ranges::any_of(form.words, matches))
            return &form;
    }
    return nullptr;
}

std::optional<ExpressionText> Converter::ScanOperand()
{
    if (IsStatementCloser(Token()))
        return std::nullopt;
    // The opening parenthesis is dropped here and the scan ends at its partner, so trace(a) yields
    // a.
    Accept(m_stream, u'(');
    return Scan();
}

ArgumentList Converter::ScanArguments()
{
    if (IsStatementCloser(Token()))
        return {};
    Accept(m_stream, u'(');
    return ParseArgumentList(m_stream);
}

QString Converter::ScanType(QStringView stop)
{
    // In var n:Number = 5 the colon is taken and the scan stops at the equals sign. A lone * is an
    // operator and no expression, so it is taken separately.
    if (!Accept(m_stream, u':'))
        return {};
    return Accept(m_stream, u'*') ? "*" : Scan(stop).text;
}

Statement Converter::Convert()
{
    // Trivia is wanted from the first token on, or a comment in front would be gone before it
    // could become a statement.
    m_stream.SetKeepTrivia(true);
    m_stream.Reset();
    for (;;) {
        m_stream.SetKeepTrivia(true);
        while (Token().IsSymbol(u';'))
            m_stream.NextToken();
        // Switched off before the line break is passed, so NextToken leaves out comments on later
        // lines. It also stays off for the readers, which therefore do not meet comments or line
        // breaks inside a statement.
        m_stream.SetKeepTrivia(false);
        if (Token().kind != TokenNewline)
            break;
        // Comments count only on the first line.
        m_stream.NextToken();
    }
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

    // Empty when the statement begins with a symbol, as in ++i or (a).b().
    m_word = Token().kind == TokenWord ? Token().GetText() : QString();
    const Form* form = Find(kKeywords, [&](QStringView word) { return Token().IsWord(word); });
    if (!form)
        form = Find(kCommands, [&](QStringView word) { return Token().IsWordNoCase(word); });
    // The stream must still stand on the first token here, since path and name are read from it.
    // Only a reader found above starts behind its word.
    if (!form)
        return CallOrAssignment();
    m_stream.NextToken();
    return (this->*form->read)();
}

// a.b.play() splits into the path a.b and the name play and is found among the methods; a.b.f(1)
// becomes a function call; x += 2 becomes an assignment with name x, operator += and value 2.
Statement Converter::CallOrAssignment()
{
    // ++a.i would otherwise lose its name: the operator is read as if it followed.
    const bool isPrefixed = Token().IsOperator(u"++") || Token().IsOperator(u"--");
    const QString prefix = isPrefixed ? Token().GetText() : QString();
    if (isPrefixed)
        m_stream.NextToken();
    const CallStatementParts parts = SplitCallStatement(m_stream);
    m_target = parts.targetPath;
    // () is the name given to a call without one. The word is left empty, matches no method and so
    // ends up as a function call.
    m_word = parts.name.text == u"()" ? QString() : parts.name.text;
    if (parts.hasCall || parts.name.text == u"()") {
        m_argumentText = parts.arguments;
        m_arguments = ParseArgumentListFromText(parts.arguments.text);
        const Form* form = Find(kMethods, [&](QStringView name) { return ScriptNamesEqual(m_word, name, nullptr); });
        return form ? (this->*form->read)() : CallFunction();
    }
    auto assignment = Make<CActionAssign>();
    assignment->name = m_word;
    // For ++i the operator was passed already and comes from the prefix; for i++ it is the current
    // token.
    assignment->operation = FindAssignOperator(isPrefixed ? prefix : Token().GetText());
    // A semicolon ends the statement, so what follows it is no value.
    if (assignment->TakesValue() && !Token().IsSymbol(u';')) {
        m_stream.NextToken();
        assignment->value = Scan().text;
    }
    return assignment;
}

Statement Converter::Catch()
{
    auto statement = Make<CActionCatch>();
    if (IsStatementCloser(Token()))
        return statement;
    // catch (e:Error) gives variable e and type Error; the scan for the name has to stop at the
    // colon.
    Accept(m_stream, u'(');
    statement->variable = Scan(u":").text;
    // A type may be a path of names, so it runs to the closing parenthesis.
    statement->type = ScanType(u";");
    return statement;
}

Statement Converter::Declaration()
{
    auto statement = Make<CActionDeclaration>(m_word == u"const");
    // An operator is no name: var ; declares nothing.
    if (Token().kind != TokenOperator && !Token().IsEnd()) {
        statement->name = Token().GetText();
        m_stream.NextToken();
    }
    statement->type = ScanType(u"=");
    if (Accept(m_stream, u'='))
        statement->value = Scan().text;
    return statement;
}

Statement Converter::If()
{
    const std::optional<ExpressionText> condition = ScanOperand();
    if (!condition)
        return Make<CActionIf>();
    // The special tests read a copy of the condition, so when none fits, the stream is unchanged
    // and the condition can go into a plain if.
    if (Statement test = SpecialTest(condition->text))
        return test;
    auto statement = Make<CActionIf>();
    statement->condition = condition->text;
    return statement;
}

// Null unless the condition is one of the tests that have a statement of their own, and nothing else.
Statement Converter::SpecialTest(const QString& condition)
{
    // Two ways of writing a test are tried. A bare word is matched in any letter case and its
    // arguments are read directly; otherwise the condition is split as a call, which may have a
    // clip's path in front.
    ScriptTextReader reader(condition);
    CScriptTokenStream& stream = reader.stream;
    const auto opensWith = [&](QStringView word) { return stream.GetToken().IsWordNoCase(word); };
    const bool isNearTarget = opensWith(u"isNearTarget");
    const bool isNearThis = opensWith(u"isNearThis");
    const bool namesScene = opensWith(u"sceneFrameLoaded");
    const bool isFrameTest = opensWith(u"frameLoaded") || namesScene;
    Statement test;
    if (opensWith(u"chance")) {
        stream.NextToken();
        Accept(stream, u'(');
        auto random = Make<CActionIfRandom>();
        random->chance = ScanExpressionText(stream, u";").text;
        test = std::move(random);
    } else if (isNearTarget || isNearThis || isFrameTest) {
        stream.NextToken();
        Accept(stream, u'(');
        const ArgumentList arguments = ParseArgumentList(stream);
        if (isFrameTest) {
            auto loaded = Make<CActionIfFrameLoaded>();
            loaded->SetMode(FrameMode::Number);
            if (namesScene && At(arguments, 0))
                loaded->SetScene(PlainText(arguments[0]));
            // sceneFrameLoaded("Menu", 5) has the scene first and the frame second; frameLoaded(5)
            // has only the frame, at index 0.
            if (const ExpressionText* frame = At(arguments, namesScene ? 1 : 0)) {
                const bool isLabel = frame->literal && frame->literal->IsString();
                loaded->SetMode(isLabel ? FrameMode::Label : FrameMode::Number);
                loaded->SetFrameText(isLabel ? frame->literal->ToString() : frame->text);
            }
            test = std::move(loaded);
        } else {
            auto near = Make<CActionIfNear>();
            SetNearArguments(*near, arguments, isNearTarget);
            test = std::move(near);
        }
    }
    if (test) {
        // The test must fill the whole condition: frameLoaded(5) && ready still has && after the
        // parenthesis and falls back to a plain if.
        if (!Accept(stream, u')') || !stream.GetToken().IsEnd())
            return nullptr;
        return test;
    }

    // No token has been taken at this point, because each branch that reads on also makes a test.
    const CallStatementParts call = SplitCallStatement(stream);
    const auto is = [&](QStringView name) { return ScriptNamesEqual(call.name.text, name, nullptr); };
    // A test of a scene that a clip's statement writes goes through the main timeline.
    const bool namesRootScene = is(u"sceneFrameLoaded") && call.targetPath == u"_root";
    const bool isLoadTest = is(u"frameLoaded") || namesRootScene;
    if (!call.hasCall || !stream.GetToken().IsEnd() || !(isLoadTest || is(u"isNearTarget") || is(u"isNearThis")))
        return nullptr;
    // Only a test that stands takes the path of its call: the plain if has none.
    m_target = call.targetPath;
    if (isLoadTest) {
        auto loaded = Make<CActionIfFrameLoaded>();
        loaded->SetMode(FrameMode::Number);
        // Kept in a variable of this block because frame points into it below.
        const ArgumentList arguments = namesRootScene ? ParseArgumentListFromText(call.arguments.text) : ArgumentList();
        if (namesRootScene && At(arguments, 0))
            loaded->SetScene(PlainText(arguments[0]));
        const ExpressionText* frame = namesRootScene ? At(arguments, 1) : &call.arguments;
        if (frame && !frame->text.isEmpty())
            SetGotoFrame(*loaded, *frame);
        return loaded;
    }
    auto near = Make<CActionIfNear>();
    // Reading an empty list would overwrite the distances with empty texts, so it is skipped and
    // they stay as built.
    if (!call.arguments.text.isEmpty())
        SetNearArguments(*near, ParseArgumentListFromText(call.arguments.text), is(u"isNearTarget"));
    return near;
}

Statement Converter::Else()
{
    // The token behind else decides the kind. The condition of an else if is stored as text and
    // does not go through the special tests.
    auto statement = Make<CActionElse>(Token().IsWord(u"if"));
    if (statement->elseIf) {
        m_stream.NextToken();
        if (const auto condition = ScanOperand())
            statement->condition = condition->text;
    }
    return statement;
}

Statement Converter::For()
{
    auto loop = Make<CActionFor>();
    // This stops at the first semicolon, so it holds i = 0 of a counting loop but all of k in
    // list.
    const std::optional<ExpressionText> first = ScanOperand();
    if (!first)
        return loop;
    ScriptTextReader head(first->text);
    const QString variable = ScanExpressionText(head.stream, u"in").text;
    // for (k in list) puts k in first and list in third and leaves second alone; for (i = 0; i <
    // 3; i++) fills all three in order.
    loop->forIn = head.stream.GetToken().IsWord(u"in");
    if (loop->forIn) {
        head.stream.NextToken();
        loop->first = variable;
        loop->third = ScanExpressionText(head.stream, u";").text;
        return loop;
    }
    loop->first = first->text;
    for (QString* part : {&loop->second, &loop->third}) {
        if (Token().IsSymbol(u')'))
            break;
        Accept(m_stream, u';');
        *part = Scan().text;
    }
    return loop;
}

Statement Converter::Case()
{
    auto statement = Make<CActionCase>();
    // No parenthesis is dropped, so case (a) + b: keeps the whole expression.
    if (!IsStatementCloser(Token()))
        statement->value = Scan(u":").text;
    return statement;
}

Statement Converter::TellTarget()
{
    // Stored first because Make hands m_target to the statement; the operand is taken as typed.
    if (const auto target = ScanOperand())
        m_target = target->text;
    return Make<CActionSetTarget>();
}

Statement Converter::Label()
{
    auto label = Make<CActionLabel>();
    label->anchor = WordIs(u"setLabelAnchor");
    if (const auto name = ScanOperand())
        label->SetLabelName(PlainText(*name));
    return label;
}

Statement Converter::PlaySound()
{
    auto sound = Make<CActionPlaySound>();
    const ArgumentList arguments = ScanArguments();
    // Reads without a range check, so each use needs its count test.
    const auto value = [&](std::size_t index) { return arguments[index].GetValue(); };
    const std::size_t count = arguments.size();
    if (count > 0)
        sound->contentName = value(0).ToString();
    // The settings start from those of the new statement, so arguments that are left out keep
    // their defaults. The order is name, no restart, volume, loops, fade in, fade out, envelope;
    // playSound("hit", 0, 80) sets only the first three.
    PlaySoundSettings settings = sound->GetSettings();
    if (count > 1)
        settings.noRestart = value(1).ToInt() != 0;
    if (count > 2)
        settings.volume = value(2).ToNumber();
    if (count > 3)
        settings.loops = value(3).ToInt();
    if (count > 4)
        settings.fadeInFirstLoop = value(4).ToBool();
    if (count > 5)
        settings.fadeOutLastLoop = value(5).ToBool();
    if (count > 6)
        settings.envelope = FindSoundEffect(value(6).ToString());
    sound->SetSettings(settings);
    return sound;
}

// The sound is named as a label is.
Statement Converter::StopSound()
{
    auto sound = Make<CActionPlaySound>(true);
    if (const auto name = ScanOperand())
        sound->contentName = PlainText(*name);
    return sound;
}

Statement Converter::Javascript()
{
    auto statement = Make<CActionJavascript>();
    const std::optional<ExpressionText> script = ScanOperand();
    statement->script = ValueOf(script ? &*script : nullptr);
    return statement;
}

Statement Converter::FSCommand()
{
    auto statement = Make<CActionFSCommand>();
    const ArgumentList arguments = ScanArguments();
    statement->command = ValueOf(At(arguments, 0));
    statement->argument = ValueOf(At(arguments, 1));
    return statement;
}

Statement Converter::Drag()
{
    auto drag = Make<CActionStartDrag>();
    SetDragArguments(*drag, FindDragCommand(m_word, Qt::CaseInsensitive), ScanArguments(), false);
    return drag;
}

Statement Converter::NeighbourScene()
{
    auto jump = Make<CActionGotoFrame>(FrameMode::Number, EndsWithPlay(m_word));
    // nextSceneAndStop becomes a jump to the scene marker kNextScene, frame 1, without playing.
    // The markers are the same ones the insert commands use.
    jump->SetScene(m_word.startsWith(u"next", Qt::CaseInsensitive) ? kNextScene : kPreviousScene);
    jump->SetFrameNumber(1);
    return jump;
}

Statement Converter::GotoScene()
{
    auto jump = Make<CActionGotoFrame>(FrameMode::Number, EndsWithPlay(m_word));
    const ArgumentList arguments = ScanArguments();
    if (const ExpressionText* scene = At(arguments, 0))
        jump->SetScene(PlainText(*scene));
    if (const ExpressionText* frame = At(arguments, 1))
        SetGotoFrame(*jump, *frame);
    return jump;
}

Statement Converter::UnloadLevel()
{
    auto statement = Make<CActionUnloadMovie>(true);
    // unloadMovieNum() has an empty operand and keeps the level the statement was built with.
    if (const auto level = ScanOperand(); level && !level->text.isEmpty())
        statement->level = level->text;
    return statement;
}

Statement Converter::CallFrame()
{
    auto statement = Make<CActionCall>();
    // The whole text between the parentheses is one value; it is not split at commas.
    statement->frame = ValueOf(&m_argumentText);
    return statement;
}

// Written bare, a call names the clip first when it has a place for it, as the compiler reads it.
Statement Converter::Duplicate()
{
    auto statement = Make<CActionDuplicateSprite>();
    // duplicateMovieClip(a, "b", 3) has three arguments and no path, so a is the clip, b the name
    // and 3 the depth. a.duplicateMovieClip("b", 3) starts with the name.
    const bool namesClip = m_target.isEmpty() && m_arguments.size() > 2;
    if (namesClip)
        statement->SetTarget(TargetPathOf(m_arguments[0]));
    const std::size_t first = namesClip ? 1 : 0;
    statement->name = ValueOf(At(m_arguments, first));
    if (m_arguments.size() > first + 1)
        statement->depth = m_arguments[first + 1].text;
    return statement;
}

Statement Converter::Remove()
{
    auto statement = Make<CActionRemoveSprite>();
    if (m_target.isEmpty() && !m_arguments.empty())
        statement->SetTarget(TargetPathOf(m_arguments.front()));
    return statement;
}

Statement Converter::GetUrl()
{
    auto statement = Make<CActionGotoURL>();
    statement->url = ValueOf(At(m_arguments, 0));
    statement->window = ValueOf(At(m_arguments, 1));
    if (m_word == u"getURLGet")
        statement->method = SendMethod::Get;
    else if (m_word == u"getURLPost")
        statement->method = SendMethod::Post;
    else
        SetMethod(statement->method, At(m_arguments, 2));
    return statement;
}

Statement Converter::Goto()
{
    auto jump = Make<CActionGotoFrame>(FrameMode::Number, EndsWithPlay(m_word));
    // gotoAndPlay("Menu", 3) names the scene first; with a single argument index 0 is the frame.
    const bool namesScene = m_arguments.size() > 1;
    if (namesScene)
        jump->SetScene(PlainText(m_arguments[0]));
    if (const ExpressionText* frame = At(m_arguments, namesScene ? 1 : 0))
        SetGotoFrame(*jump, *frame);
    return jump;
}

Statement Converter::Load()
{
    // loadMovieNum(url, 1, "GET") has the level second and the method third. Without a level the
    // method moves up, as in loadVariables(url, "POST").
    const bool intoLevel = m_word.endsWith(u"Num");
    auto statement = Make<CActionLoadMovie>(intoLevel, !m_word.startsWith(u"loadMovie"));
    statement->url = ValueOf(At(m_arguments, 0));
    if (intoLevel && m_arguments.size() > 1)
        statement->level = m_arguments[1].text;
    SetMethod(statement->method, At(m_arguments, intoLevel ? 2 : 1));
    return statement;
}

Statement Converter::Mail()
{
    auto mail = Make<CActionMailto>();
    // The order of this list is the order of the arguments; missing ones become empty expressions.
    for (std::size_t index = 0; StatementValue * value : {&mail->recipient, &mail->copy, &mail->subject, &mail->body})
        *value = ValueOf(At(m_arguments, index++));
    return mail;
}

Statement Converter::Skip()
{
    // For skipFrameAndPlay(3) the distance is the argument; next and prev replace it with 1 and
    // -1.
    auto jump = Make<CActionGotoFrame>(FrameMode::Skip, EndsWithPlay(m_word), TextAt(m_arguments, 0));
    if (m_word.startsWith(u"next"))
        jump->SetSkip(1);
    else if (m_word.startsWith(u"prev"))
        jump->SetSkip(-1);
    return jump;
}

Statement Converter::DragOnClip()
{
    auto drag = Make<CActionStartDrag>();
    // A bare drag word is caught earlier by the command table, so here the word came behind a path
    // and that path is the clip.
    SetDragArguments(*drag, FindDragCommand(m_word, Qt::CaseSensitive), m_arguments, true);
    return drag;
}

Statement Converter::CallFunction()
{
    auto call = Make<CActionCallFunction>();
    // The last resort for calls that have no statement of their own. Each argument keeps its text,
    // not its value.
    call->functionName = m_word;
    for (const ExpressionText& argument : m_arguments)
        call->arguments.append(argument.text);
    return call;
}

} // namespace

// At the end of the stream the list is empty, otherwise it has at least one entry, even an empty
// one: playSound() read from the stream gives one empty argument, f() read from its text gives
// none. The token that ends the list is left for the caller, which may need to check the closing
// parenthesis.
ArgumentList ParseArgumentList(CScriptTokenStream& stream)
{
    ArgumentList arguments;
    if (stream.GetToken().IsEnd())
        return arguments;
    // A parenthesis in front belongs to the first argument, so that (a) + b, c keeps both arguments whole.
    for (;; stream.NextToken()) {
        arguments.push_back(ScanExpressionText(stream, u","));
        if (!stream.GetToken().IsSymbol(u','))
            return arguments;
    }
}

ArgumentList ParseArgumentListFromText(const QString& text)
{
    ScriptTextReader reader(text);
    return ParseArgumentList(reader.stream);
}

CActionObj* ConvertScriptToActions(CScriptParser& parser, CEventObj* event)
{
    if (!event)
        return nullptr;
    // One converter per statement. The event is the parent of the new object and then takes it
    // over, so the pointer returned is only borrowed.
    Statement statement = Converter(parser.GetStream(), event).Convert();
    return statement ? event->AppendChild(std::move(statement)) : nullptr;
}

CActionObj* ConvertScriptStatementWithContext(CScriptTokenStream* stream, StatementConversionContext& context)
{
    if (!stream)
        return nullptr;
    stream->Reset();
    // The guard has to be a named local: it must be in force until the conversion below has
    // finished.
    const ScriptSemanticsScope semantics(!context.TargetsVersionBelow(5));
    CScriptParser parser(*stream);
    return ConvertScriptToActions(parser, context.event);
}

CActionObj* ConvertScriptStatement(CScriptTokenStream* stream, CEventObj* event)
{
    if (!stream)
        return nullptr;
    stream->Reset();
    StatementConversionContext context;
    context.event = event;
    return ConvertScriptStatementWithContext(stream, context);
}

} // namespace zanvo
