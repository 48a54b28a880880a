/*
 * Turns calls that open pages, load or unload movies and variables, send mail, print or run host
 * commands into the player's two URL actions. A constant URL and window can go into ActionGetURL
 * itself; other cases push the URL, then the target, and use ActionGetURL2, whose flags choose the
 * sending method and the kind of load. Mail, script, print and host commands are requests whose
 * URL begins with a special scheme. Global calls and calls on a clip have separate tables but
 * share most routines, with c.object telling them apart where needed.
 */
#include "platform/names/ScriptText.h"
#include "script/ScriptHost.h"
#include "script/emit/calls/CallSite.h"

namespace zanvo {

using namespace routine;
using enum ActionCode;

namespace {

// The flags of GetURL2.
enum UrlFlag { kSendByGet = 1, kSendByPost = 2, kIntoClip = 0x40, kLoadsVariables = 0x80 };

// Applies to constant mail URLs, measured after escaping; exactly 455 characters still pass.
constexpr int kLongestMailUrl = 455;

bool IsWord(const QString& text, QStringView word)
{
    return text.compare(word, Qt::CaseInsensitive) == 0;
}

// The action takes the target from the top of the stack and the URL from below it, so callers must
// push the URL first.
Routine Open(int flags)
{
    return Step(&CActionWriter::ActionGetURL2, flags);
}

// Both texts are stored in the action, so nothing may be pushed for it.
Routine OpenConstant(const QString& url, const QString& window = {})
{
    return Step(&CActionWriter::ActionGetURL, url, window);
}

// The method of an optional argument, which 6197 refuses when it is not one that sends.
int SendingMethod(Site c, int index)
{
    const int method = UrlMethodCode(index < c.Count() ? c.arguments[index] : nullptr, c.context);
    if (method >= 0)
        return method;
    RaiseExpecting("GET or POST");
    // Called to mark the call as failed; its routine is dropped. Returning 0 lets the caller
    // finish building its flags as if no method were given.
    c.Failed();
    return 0;
}

Routine Level(Site c, int index)
{
    const ScriptNode& level = c.arguments[index];
    // A literal 2 becomes the single constant "_level2"; anything else is joined to "_level" when
    // the movie runs.
    return level->IsLiteral() ? QString("_level" + level->GetTokenText()) : Routine{"_level", c[index], StringAdd};
}

// Called on a clip, a request sends that clip's variables.
Routine Request(Site c, const Routine& destination, int flags)
{
    return c.Switched(c.object, {c[0], destination}, Open(flags));
}

// With three arguments the third selects the sending method, and the URL is not recorded.
// Otherwise a constant URL is recorded with the owner, if there is one, even when the window has
// to be computed.
Routine GetUrl(Site c)
{
    if (c.Count() == 3)
        return Request(c, c[1], SendingMethod(c, 2));
    const std::optional<QString> url = c.ConstantText(c.arguments[0]);
    // A missing window counts as a constant empty text, so getURL with a constant URL alone still
    // takes the short action.
    const std::optional<QString> window = c.Count() > 1 ? c.ConstantText(c.arguments[1]) : QString();
    if (url && c.context.owner)
        c.context.owner->RecordUrl(url->trimmed());
    return url && window ? OpenConstant(*url, *window) : Routine{c[0], c.ValueOr(1, ""), Open(0)};
}

Routine GetUrlOfClip(Site c)
{
    // The method call leaves a result, which must be popped when nobody wants it. The actions of
    // GetUrl leave none, so an empty text stands in when a value is wanted.
    if (c.Count() == 3 && !c.IsVersion4())
        return {EmitAsMethodCall(c), c.context.wantValue ? Routine() : Pop};
    return {GetUrl(c), c.IfWanted("")};
}

Routine SendByAction(Site c)
{
    return Request(c, c.ValueOr(1, ""), c.Is(u"getURLGet") ? kSendByGet : kSendByPost);
}

Routine SendByMethod(Site c)
{
    // The arguments are pushed last to first, followed by their count of 3: the player sees
    // getURL(url, window, method), with an undefined window when none was given.
    return c.MethodCall({c.Is(u"getURLGet") ? "GET" : "POST", c.ValueOr(1, Undefined()), c[0], 3}, "getURL");
}

// The empty target together with kIntoClip means the clip in which the action runs. There is no
// target argument, so the method is argument 1. loadVariables(url, "POST") gives 0x80 + 0x40 + 2 =
// 0xC2.
template <int kFlags>
Routine LoadHere(Site c)
{
    return Request(c, "", kFlags | kIntoClip | SendingMethod(c, 1));
}

// The level name takes the place of a window, so kIntoClip is not set. loadMovieNum(url, 2, "GET")
// opens the URL in "_level2" with flag 1.
template <int kFlags>
Routine LoadIntoLevel(Site c)
{
    return Request(c, Level(c, 1), kFlags | SendingMethod(c, 2));
}

template <int kFlags>
Routine LoadIntoTarget(Site c)
{
    return Request(c, c[1], kFlags | SendingMethod(c, 2));
}

// Loading an empty URL into a target unloads what it holds.
Routine Unload(const Routine& target)
{
    return {"", target, Open(kIntoClip)};
}

Routine FsCommand(Site c)
{
    const QString scheme = "fscommand:";
    Routine url = {scheme, c[0], StringAdd};
    // A constant command is trimmed and escaped here, and recorded without the escaping. A
    // computed one is joined to the scheme as it is when the movie runs.
    if (const std::optional<QString> command = c.ConstantText(c.arguments[0])) {
        url = QString(scheme + EscapeUrl(command->trimmed()));
        if (c.context.owner)
            c.context.owner->RecordFSCommand(command->trimmed());
    }
    return {url, c.ValueOr(1, ""), Open(0)};
}

Routine JavaScript(Site c)
{
    const QString scheme = "javascript:";
    // Ends the script with an undefined value, since a browser would otherwise show the script's
    // result in place of the page.
    const QString stayOnPage = ";void(0)";
    if (const std::optional<QString> script = c.ConstantText(c.arguments[0]))
        return OpenConstant(EscapeUrl(scheme + script->trimmed() + stayOnPage));
    return {scheme, c[0], StringAdd, stayOnPage, StringAdd, "", Open(0)};
}

// to, [cc, [bcc,]] subject, body
Routine MailTo(Site c)
{
    // The operand pattern admits three to five arguments, so one to three leading names remain.
    // With four arguments the names are "", "cc=", "subject=" and "body=".
    const QStringList fields = QStringList{"", "cc=", "bcc="}.first(c.Count() - 2) + QStringList{"subject=", "body="};
    // Two forms grow side by side: url for the case that every part is constant, and computedUrl
    // for joining at run time. isConstant decides between them at the end.
    QString url = "mailto:";
    Routine computedUrl = url;
    bool isConstant = true;
    QChar separator = u'?';
    for (int index = 0; index < c.Count(); ++index) {
        // An empty constant is skipped along with its field name, and the separator stays unused.
        // With an empty cc and the subject "Hi" the first field is therefore "?subject=Hi".
        std::optional<QString> text = c.ConstantText(c.arguments[index]);
        if (text == QString())
            continue;
        // The mark in front keeps a body from being taken for a URL with a scheme of its own.
        if (text && index == c.Count() - 1)
            text = EscapeUrl(u'?' + *text).mid(1);
        if (index > 0) {
            const QString field = std::exchange(separator, u'&') + fields[index];
            url += field;
            computedUrl = {computedUrl, field, StringAdd};
        }
        isConstant &= text.has_value();
        // A computed part adds nothing here, which does no harm because url is then discarded.
        url += text.value_or(QString());
        computedUrl = {computedUrl, text ? *text : c[index], StringAdd};
    }
    if (!isConstant)
        return {computedUrl, "", Open(0)};
    url = EscapeUrl(url);
    return url.size() > kLongestMailUrl ? c.Fail(IDS_SCRIPT_MAIL_TOO_LONG) : OpenConstant(url);
}

// The URL is the command's name as written. Players know only the schemes of print and printAsBitmap, so the part
// that names the kind of target is left off. Called on a clip, an empty box is no box.
Routine Print(Site c, const Routine& target, int boxIndex)
{
    const bool isEmptyNone = c.object != nullptr;
    // printAsBitmapNum with the box "bmax" gives "printAsBitmap:#bmax".
    QString url = c.name;
    for (const QStringView kind : {u"Num", u"Target"}) {
        if (url.endsWith(kind, Qt::CaseInsensitive))
            url.chop(kind.size());
    }
    url += u':';
    // The box must be a constant, since its word is checked and built into the URL here. "bmovie"
    // means the same as no box and adds nothing.
    if (boxIndex < c.Count()) {
        std::optional<QString> box = c.ConstantText(c.arguments[boxIndex]);
        if (isEmptyNone && box && box->isEmpty())
            box = QStringLiteral("bmovie");
        if (!box || !(IsWord(*box, u"bmovie") || IsWord(*box, u"bmax") || IsWord(*box, u"bframe"))) {
            RaiseExpecting("bmovie, bmax or bframe");
            return c.Failed();
        }
        if (!IsWord(*box, u"bmovie"))
            url += u'#' + *box;
    }
    return {url, target, Open(0)};
}

constexpr CallForm Command(const char* names, std::string_view operands, CallCode code, CallCode method = nullptr)
{
    return {names, operands, code, Leaves::Nothing, method};
}

// These forms behave alike as global calls and on a clip, so both tables use them.
// loadVariablesTarget is not among them because its clip form adds kIntoClip.
constexpr CallForm kLoadMovieNum = Command("loadMovieNum", "vvV", LoadIntoLevel<0>);
constexpr CallForm kLoadMovieTarget = Command("loadMovieTarget", "vvV", LoadIntoTarget<0>);
constexpr CallForm kLoadVariablesNum = Command("loadVariablesNum", "vvV", LoadIntoLevel<kLoadsVariables>);

} // namespace

// Gives 0 for a missing or empty argument, which means nothing is sent, and the GetURL2 flag for
// GET or POST in any case. A text that is not constant, or any other word, gives -1, which callers
// must handle before combining flags.
int UrlMethodCode(const ScriptNode& argument, CScriptCodeContext& context)
{
    if (!argument)
        return 0;
    const std::optional<QString> method = ScriptCoder(context).ConstantText(argument);
    if (!method)
        return -1;
    if (method->isEmpty())
        return 0;
    if (IsWord(*method, u"GET"))
        return kSendByGet;
    return IsWord(*method, u"POST") ? kSendByPost : -1;
}

const CallTable& GetUrlCalls()
{
    static const CallTable table = {
        Command("getURL", "vVV", GetUrl),
        Command("getURLGet getURLPost", "vV", SendByAction),
        Command("fscommand", "vV", FsCommand),
        Command("javascript", "v", JavaScript),
        Command("mailto mailTo", "vvvVV", MailTo),
        Command("loadMovie", "vV", LoadHere<0>),
        Command("loadVariables", "vV", LoadHere<kLoadsVariables>),
        kLoadMovieNum,
        kLoadMovieTarget,
        kLoadVariablesNum,
        Command("loadVariablesTarget", "vvV", LoadIntoTarget<kLoadsVariables>),
        Command("unloadMovie", "", [](Site) { return Unload(""); }),
        Command("unloadMovieTarget", "v", [](Site c) { return Unload(c[0]); }),
        Command("unloadMovieNum", "v", [](Site c) { return Unload(Level(c, 0)); }),
        Command("print printAsBitmap", "V", [](Site c) { return Print(c, "", 0); }),
        Command("printNum printAsBitmapNum", "vV", [](Site c) { return Print(c, Level(c, 0), 1); }),
        Command("printTarget printAsBitmapTarget", "vV",
                [](Site c) { return Print(c, c.TargetPathValue(c.arguments[0]), 1); }),
    };
    return table;
}

const CallTable& GetUrlMethods()
{
    // Here unloadMovie and print take their target from the clip itself, so the box of print is
    // argument 0, not 1 as in printTarget.
    static const CallTable table = {
        {"getURL", "vVV", GetUrlOfClip, Leaves::ValueIfWanted},
        Command("getURLGet getURLPost", "vV", SendByAction, SendByMethod),
        Command("loadMovie", "vV", LoadHere<0>, EmitAsMethodCall),
        Command("loadVariables", "vV", LoadHere<kLoadsVariables>, EmitAsMethodCall),
        kLoadMovieNum,
        kLoadMovieTarget,
        kLoadVariablesNum,
        Command("loadVariablesTarget", "vvV", LoadIntoTarget<kLoadsVariables | kIntoClip>),
        Command(
            "unloadMovie", "", [](Site c) { return Unload(c.TargetString(c.object)); }, EmitAsMethodCall),
        Command("print printAsBitmap", "V", [](Site c) { return Print(c, c.TargetPathValue(c.object), 0); }),
    };
    return table;
}

} // namespace zanvo
