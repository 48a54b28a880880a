/*
 * Turns the two getURL actions into requests queued on the engine. GetUrl takes its texts from the
 * operands and adds the request as it is, while GetUrl2 takes them from the stack and goes through
 * QueueUrlRequest. That function makes a clip target absolute, attaches the sender's variables and
 * then adds the request. Both paths observe kMaxRequests, but a full queue makes GetUrl drop the
 * new request and QueueUrlRequest replace the last one.
 */
#include "player/display/PlacedObject.h"
#include "player/loading/FormData.h"
#include "player/script/ScriptContext.h"
#include "player/script/TargetPaths.h"
#include "player/script/actions/Actions.h"

namespace zanvo {
namespace {

constexpr size_t kMaxRequests = 32;

bool NamesLevel(const QByteArray& path)
{
    // The later of the first slash and the first dot, or -1 with neither. Only a single slash at
    // the very end is tolerated: in "_level0/a" the slash is at 7 but the last index is 8, so the
    // path names something below the level.
    const qsizetype end = std::max(path.indexOf('/'), path.indexOf('.'));
    return LevelNumber(path) >= 0 && (end < 0 || (end == path.size() - 1 && path.count('/') == 1));
}

// The request is handled when the current target is long forgotten, so its own must be absolute.
bool MakeTargetAbsolute(ScriptEngine& engine, PlacedObject* sender, UrlRequest& request)
{
    if (!NamesLevel(request.target)) {
        const PlacedObject* clip =
            request.target.isEmpty() ? sender : FindTarget(engine, sender, request.target, false);
        // A target that cannot be found, or an empty one without a sender, makes QueueUrlRequest
        // drop the request.
        if (!clip)
            return false;
        request.target = clip->TargetPathText(!ParentOf(*clip));
    }
    // Tested again because the path just written may itself be a bare level, which must not be
    // treated as a clip.
    if (NamesLevel(request.target))
        request.flags &= ~UrlRequest::kTargetIsClip;
    return true;
}

void AddVariables(const STimeline& timeline, UrlRequest& request)
{
    const int method = request.flags & UrlRequest::kMethodMask;
    if (method == UrlRequest::kSendByPost)
        request.postData = WriteFormData(timeline);
    if (method != UrlRequest::kSendByGet || timeline.variables.All().empty())
        return;
    QByteArray& url = request.url;
    if (url.contains('?')) {
        url += '&' + WriteFormData(timeline);
        return;
    }
    if (const qsizetype scheme = url.indexOf("://"); scheme >= 0 && url.indexOf('/', scheme + 3) < 0)
        url += '/';
    url += '?' + WriteFormData(timeline);
}

void GetUrl(ScriptContext& context)
{
    // Members in a braced list are initialised from left to right, so the URL is read before the
    // target.
    const UrlRequest request{.url = context.ReadText(), .target = context.ReadText()};
    if (context.engine.GetUrlRequests().size() < kMaxRequests)
        context.engine.AddUrlRequest(request);
    context.TraceAction(u"getURL(url=\"%s\",target=\"%s\")", request.url, request.target);
}

void GetUrl2(ScriptContext& context)
{
    UrlRequest request{.flags = context.operands.ReadU8()};
    request.target = request.flags & UrlRequest::kTargetIsClip ? context.PopName() : context.PopText();
    request.url = context.PopText();
    // The trace comes first because the request is moved away below.
    context.TraceAction(u"getUrl2(method=%x) \"%s\",\"%s\"", request.flags & ~UrlRequest::kLoadVariables,
                        request.target, request.url);
    QueueUrlRequest(context.engine, context.GetTarget(), std::move(request));
}

} // namespace

void QueueUrlRequest(ScriptEngine& engine, PlacedObject* senderObject, UrlRequest request)
{
    const WeakPtr<PlacedObject> sender = senderObject;
    if ((request.flags & UrlRequest::kTargetIsClip) && !MakeTargetAbsolute(engine, sender, request))
        return;
    // A sender that was null, or is gone by now, leaves the request without variables but does not
    // stop it.
    if (sender)
        AddVariables(*sender->timeline, request);
    std::vector<UrlRequest>& pending = engine.GetUrlRequests();
    if (pending.size() >= kMaxRequests)
        pending.pop_back();
    engine.AddUrlRequest(std::move(request));
}

void AddUrlActions(ScriptDialect& dialect)
{
    dialect.SetActions({{ActionCode::GetURL, GetUrl}, {ActionCode::GetURL2, GetUrl2}});
}

} // namespace zanvo
