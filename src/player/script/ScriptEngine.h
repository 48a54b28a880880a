#pragma once

#include "player/script/ObjectInstance.h"
#include "player/script/ScriptDialect.h"
#include "swf/debug/TraceOutput.h"

#include <deque>

namespace zanvo {

class PlayerHost;
class SPlayer;

// A getURL, load or host command, which waits until the scripts have run.
struct UrlRequest {
    static constexpr int kMethodMask = 0x3F;
    static constexpr int kSendByGet = 1;
    static constexpr int kSendByPost = 2;
    static constexpr int kTargetIsClip = 0x40;
    static constexpr int kLoadVariables = 0x80;

    QByteArray url;
    QByteArray target;
    std::optional<QByteArray> postData = {};
    int flags = 0;
    // Of the script that asked; it is shown again while the request is carried out.
    WarningLocation location = {};
};

// The script side of one player: its objects, its operand stack and the running of its action lists.
class ScriptEngine {
public:
    static constexpr int kMaxDepth = 256;

    explicit ScriptEngine(SPlayer& player);
    ~ScriptEngine();

    SPlayer& GetPlayer() const { return m_player; }
    const ScriptDialect& Dialect() const { return *m_dialect; }
    // Before the first script runs. The dialect must outlive the engine.
    void SetDialect(const ScriptDialect& dialect) { m_dialect = &dialect; }

    // Conversions (ScriptConversions.cpp). They follow the version of the root movie.
    int Version() const;
    bool HasObjects() const { return Version() >= 5; }
    bool IsUnicode() const { return Version() >= 6; }
    TextUnits Units(bool multibyte) const;
    QString ToWide(QByteArrayView text) const;
    QByteArray ToBytes(QStringView text) const;
    // Whether variables and members that differ in case are different ones.
    bool MatchesCase() const;
    bool NamesEqual(QByteArrayView a, QByteArrayView b) const;
    ScriptValue Boolean(bool truth) const;
    // The text itself, or the string form of the object that it refers to.
    QByteArray PlainText(const QByteArray& text);
    QByteArray ValueToText(const ScriptValue& value);
    // What a value gives inside a text that a script builds. It runs no script.
    QByteArray TextOf(const ScriptValue& value);
    double ValueToNumber(const ScriptValue& value) const;
    bool LooseEquals(const ScriptValue& a, const ScriptValue& b);

    // Objects (ScriptObjects.cpp)
    SObjectInstance& NewObject(PlacedObject* owningClip);
    SObjectInstance& NewNativeFunction(NativeFunction function);
    SObjectInstance& ObjectForDisplayObject(PlacedObject& object);
    SObjectInstance* Resolve(const ScriptValue& value) const;
    SObjectInstance& GetGlobal();
    // Null for a class that the dialect lacks.
    SObjectInstance* GetClassObject(const QByteArray& className);
    SObjectInstance* GetClassPrototype(const QByteArray& className);
    void InstallMethods(SObjectInstance& object, const QByteArray& className);

    // Calls (ScriptCalls.cpp)
    ScriptValue CallFunction(SObjectInstance& function, ScriptCall& call);
    ScriptValue CallFunction(SObjectInstance& function, SObjectInstance* self,
                             std::span<const ScriptValue> arguments = {});
    // Runs the function on a new object.
    ScriptValue Construct(SObjectInstance& function, ScriptCall& call);
    // For a call that names no function object.
    ScriptValue CallBuiltInMethod(ScriptCall& call);

    // Runs `first`, then the queued action lists, then hands the URL requests on. While a script is running it
    // only runs `first`. Whoever calls a script function from outside does it in here.
    void Run(const std::function<void()>& first = {});
    bool IsRunning() const { return m_depth > 0; }
    bool IsInterrupted() const { return m_scriptsAborted || thrown; }
    // Counts one step towards the action limit; false once the scripts are aborted.
    bool CountAction();
    // One action can make or print a million array elements, so those have a limit of their own. False beyond it.
    bool CountElements(int count);

    // One level of nesting, unless there are too many already.
    class Nesting {
    public:
        explicit Nesting(ScriptEngine& engine) : m_engine(engine) { ++engine.m_depth; }
        Nesting(const Nesting&) = delete;
        ~Nesting() { --m_engine.m_depth; }
        bool IsTooDeep() const { return m_engine.m_depth > kMaxDepth; }

    private:
        ScriptEngine& m_engine;
    };

    // A called function or frame starts with no script location, and the caller's comes back when it ends.
    class CalledLevel {
    public:
        explicit CalledLevel(ScriptEngine& engine);
        CalledLevel(const CalledLevel&) = delete;
        ~CalledLevel();

    private:
        PlayerHost& m_host;
        WarningLocation m_callers;
    };

    void Push(ScriptValue value);
    // Undefined when the stack is empty.
    ScriptValue Pop();
    const std::vector<ScriptValue>& GetStack() const { return m_stack; }

    int Random(int range);
    std::vector<UrlRequest>& GetUrlRequests() { return m_requests; }
    // Appends a request of the running script.
    void AddUrlRequest(UrlRequest request);

    // Reports (ScriptReports.cpp). `clip` is the clip whose script ran into the problem, or null. A message id of 0
    // makes the subject the whole message; bytes are taken in the text of the root movie.
    void ReportPlayerWarning(const PlacedObject* clip, int messageId, const QString& subject, bool countAsError);
    void ReportWarningFromBytes(const PlacedObject* clip, int messageId, const QByteArray& subject, bool countAsError);
    // One for each message that a script may run into; the subject fills its "%1". All but the three that may be the
    // player's shortcoming rather than the movie's count as errors.
    void ReportUnknownClass(const PlacedObject* clip, const QByteArray& name);
    void ReportUnknownFunction(const PlacedObject* clip, const QByteArray& name);
    void ReportCannotLoadMovie(const PlacedObject* clip, const QByteArray& url);
    void ReportNotFound(const PlacedObject* clip, const QByteArray& name);
    void ReportNameClash(const PlacedObject* clip, const QByteArray& name);
    void ReportFrameLabelInIfLoaded(const PlacedObject* clip, const QByteArray& label);
    void ReportBadRadix(const PlacedObject* clip, const QByteArray& function);
    void ReportBadArgumentValue(const PlacedObject* clip, const QByteArray& function);
    void ReportBooleanHasNoMember(const PlacedObject* clip, const QByteArray& member);
    void ReportNullLeftOfDot(const PlacedObject* clip, const QByteArray& member);
    void ReportNumberHasNoMember(const PlacedObject* clip, const QByteArray& member);
    void ReportStringHasNoMember(const PlacedObject* clip, const QByteArray& member);
    void ReportUndefinedLeftOfDot(const PlacedObject* clip, const QByteArray& member);
    void ReportRecursionLimit(const PlacedObject* clip, const QByteArray& function);
    void ReportUrlLeadingSpaces(const PlacedObject* clip, const QByteArray& url);
    void ReportNotSupportedInPlayer(const PlacedObject* clip, const QByteArray& feature);
    void ReportTooManyArguments(const PlacedObject* clip, const QByteArray& function);
    void ReportLoadedVersionTooHigh(const PlacedObject* clip, const QByteArray& url, int playingVersion,
                                    int loadedVersion);
    void ReportMissingTarget(PlacedObject* clip, const QByteArray& path);
    void ReportWrongTypeMember(const PlacedObject* clip, ValueType type, const QByteArray& name);
    void ShowPlayerMessage(const QString& text);
    bool TracesActions() const { return m_tracesActions; }
    bool TracesStack() const { return m_tracesStack; }
    // A line of the interpreter's own trace, while actions are traced.
    void TraceActionLine(const QString& text);
    QString ListStack();

    // While this is set, every running list and function is left. It is dropped when the outermost list ends.
    std::optional<ScriptValue> thrown;

private:
    static constexpr int kMaxElementsPerRun = 1 << 22;

    struct ClassObjects {
        SObjectInstance* constructor = nullptr;
        // Holds the methods: the class's prototype among standard objects, else only a pattern for instances.
        SObjectInstance* methods = nullptr;
    };

    SObjectInstance& RegisterObject();
    void BuildSpecialObjects();
    void InstallFunctions(SObjectInstance& holder, const MethodTable& table, const NativeClass* checkedBy);
    void LinkSpecialObject(SObjectInstance& object);
    ScriptValue CallScriptFunction(SObjectInstance& function, ScriptCall& call);
    void RunQueuedLists();
    void FlushRequests();
    void StopRunaway();
    QString ReferencedFrom(const PlacedObject* clip) const;

    SPlayer& m_player;
    int& m_depth;
    bool& m_scriptsAborted;
    const ScriptDialect* m_dialect = &ScriptDialect::BuiltIn();

    std::deque<SObjectInstance> m_objects;
    SObjectInstance* m_global = nullptr;
    SObjectInstance* m_functionClass = nullptr;
    SObjectInstance* m_functionPrototype = nullptr;
    // The one "prototype" of all classes, unless objects are standard.
    SObjectInstance* m_sharedPrototype = nullptr;
    QHash<QByteArray, ClassObjects> m_classes;

    std::vector<ScriptValue> m_stack;
    ConstantPool m_outermostConstants;
    std::vector<UrlRequest> m_requests;
    ScriptRandom m_random;
    int m_actionsLeft = 0;
    int m_elementsLeft = kMaxElementsPerRun;
    // As it was when the first object was made, since the names of members are stored by it.
    bool m_matchesCase = false;
    bool m_isFlushing = false;
    bool m_tracesActions = false;
    bool m_tracesStack = false;
};

} // namespace zanvo
