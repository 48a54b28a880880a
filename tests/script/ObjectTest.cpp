/*
 * Checks the script objects: property lookup and enumeration, prototypes and classes, arrays,
 * scopes and computed properties. Most objects are made for a global, which supplies the built-in
 * classes and can reach the objects made for it: its Reset empties them even while handles are
 * still held, then leaves the built-ins usable. A scope joins a target object and a global to run
 * statements. Expression objects work without a global and keep computed values until told to drop
 * them.
 */
#include "script/objects/ZSArray.h"
#include "script/objects/ZSFunction.h"
#include "script/objects/ZSGlobal.h"
#include "script/objects/ZSObjectWithExpressions.h"
#include "script/objects/ZSScope.h"
#include "support/TestSupport.h"
#include "swf/debug/TraceOutput.h"

namespace zanvo {
namespace {

class ScriptObjects : public testing::Test {
protected:
    template <class Object = CZSObject>
    CSmartHandle<Object> Make()
    {
        return MakeScriptObject<Object>(global.get());
    }

    // Lists what a script would enumerate, in order; properties marked as not enumerated are
    // missing here even though Get finds them.
    static QString Names(const CZSValue& object)
    {
        QStringList names;
        object.ListPropertyNames(names);
        return names.join(u' ');
    }

    CSmartHandle<CZSGlobal> global = MakeScriptObject<CZSGlobal>();
};

TEST_F(ScriptObjects, EnumerateByBucketThenInheritedNames)
{
    const auto object = Make();
    for (const char* name : {"0", "1", "2", "3", "A"}) // "0" and "A" share a bucket
        object->SetProperty(name, 1);
    const auto parent = Make();
    parent->SetProperty("x", 5);
    object->DefineProperty("__proto__", {.attributes = PropertyNotEnumerated, .value = parent});

    // In the shared bucket the later name, A, comes before 0. The parent's x follows the object's
    // own names, and __proto__ is hidden by its attribute.
    EXPECT_EQ(Names(object), "3 A 0 1 2 x");
    EXPECT_EQ(object->Get("x").ToInt(), 5);
    EXPECT_TRUE(object->Get("x", true).IsUndefined());
    EXPECT_EQ(object->Get("toString").GetTypeOf(), "function");
}

TEST_F(ScriptObjects, AttributesAndAccessorsGuardOnlyUpdates)
{
    const auto object = Make();
    object->DefineProperty("fixed", {.attributes = PropertyReadOnly | PropertyNotDeletable, .value = 1});
    // The third argument asks for an update of an existing property. True means that the property
    // was found, not that it changed: the value stays 1 until the plain SetProperty below replaces
    // it.
    EXPECT_TRUE(object->SetProperty("fixed", 2, true));
    object->DeleteProperty("fixed");
    EXPECT_EQ(object->Get("fixed").ToInt(), 1);
    object->SetProperty("fixed", 3);
    EXPECT_EQ(object->Get("fixed").ToInt(), 3);
    EXPECT_FALSE(object->SetProperty("absent", 1, true));

    // One function serves as both getter and setter: with an argument it stores it first, and it
    // then returns the stored value plus 100. Setting 7 therefore reads back as 107.
    const auto accessor = MakeScriptObject<CZSFunctionNative>(global.get(), [](CZSScope* scope, auto& arguments) {
        if (!arguments.empty())
            scope->GetThis()->SetProperty("stored", arguments[0]);
        return scope->GetThis()->Get("stored").Add(100);
    });
    object->DefineProperty("computed", {.getter = accessor, .setter = accessor});
    object->SetProperty("computed", 7, true);
    EXPECT_EQ(object->Get("computed").ToInt(), 107);
}

TEST_F(ScriptObjects, NamesIgnoreCaseWhenTheGlobalDoes)
{
    global->SetCaseSensitive(false);
    const auto object = Make();
    object->SetProperty("Foo", 1);
    EXPECT_EQ(object->Get("FOO").ToInt(), 1);
    EXPECT_EQ(Names(object), "foo");
}

TEST_F(ScriptObjects, ClassesConstructAndExtend)
{
    const auto base = Make<CZSClass>();
    base->InitClass(global->GetObjectClass());
    const auto derived = Make<CZSFunction>();
    derived->Extend(base);
    const auto instance = derived->Construct();

    EXPECT_EQ(instance->GetClassConstructor(), derived);
    EXPECT_TRUE(instance->IsDirectInstanceOf(derived));
    // The direct checks look one step up, while the others climb the whole chain, here from
    // derived to base to the Object class.
    EXPECT_FALSE(instance->IsDirectInstanceOf(base));
    EXPECT_TRUE(instance->IsInstanceOf(base));
    EXPECT_FALSE(instance->IsInstanceOf(global->GetArrayClass()));
    EXPECT_TRUE(derived->IsDirectSubclassOf(base));
    EXPECT_TRUE(derived->IsSubclassOf(global->GetObjectClass()));
}

TEST_F(ScriptObjects, MethodsRunWithTheObjectAsThisAndTheCallersTarget)
{
    const auto object = Make();
    object->SetProperty("n", 4);
    object->SetProperty("twice", MakeScriptObject<CZSFunctionNative>(global.get(), [](CZSScope* scope, auto&) {
                            return CZSValue(scope->GetThis()->Get("n").ToInt() * 2 +
                                            (scope->GetTarget() == scope->GetThis()));
                        }));
    // Without a caller the object is its own target, which adds 1 to 4 * 2. The caller below has
    // another target, so the same method gives 8.
    EXPECT_EQ(object->CallMethodNoArgs(nullptr, "twice").ToInt(), 9);
    CZSScope caller;
    caller.Init(Make(), global.get());
    EXPECT_EQ(object->CallMethodNoArgs(&caller, "twice").ToInt(), 8);
    EXPECT_TRUE(object->CallMethodNoArgs(&caller, "n").IsUndefined());
    EXPECT_TRUE(object->CallNoArgs(&caller).IsUndefined());
    EXPECT_EQ(object->GetConstructorHandle(), global->GetObjectClass());
    // The links made by Initialize are not enumerated but are counted.
    EXPECT_EQ(object->GetPropertyCount(), 5);
    EXPECT_EQ(Names(object), "twice n");
}

TEST_F(ScriptObjects, ADetachedObjectIsEmptyAndOutlivesAReset)
{
    const auto object = Make();
    object->SetProperty("x", 1);
    // Detaching empties the object and also takes it out of the reach of the global's Reset, so it
    // can still be used afterwards.
    object->Detach();
    EXPECT_EQ(object->GetPropertyCount(), 0);
    global->Reset();
    EXPECT_FALSE(object->IsDestroyed());
    object->SetProperty("y", 2);
    EXPECT_EQ(object->Get("y").ToInt(), 2);
}

TEST_F(ScriptObjects, CirclesAndLongChainsEnd)
{
    const auto a = Make();
    const auto b = Make();
    a->SetProto(b);
    b->SetProto(a);
    EXPECT_TRUE(a->Get("absent").IsUndefined());
    EXPECT_FALSE(a->IsInstanceOf(global->GetArrayClass()));

    const auto array = Make<CZSArray>();
    array->SetProperty("0", array);
    // The outer brackets are the array itself; its element is the same array, shown as [...] so
    // that the conversion ends.
    EXPECT_EQ(array->ToString(), "[[...]]");

    ScriptObjectHandle head = std::make_shared<CZSObjectBase>();
    const std::weak_ptr<CZSObjectBase> tail = head;
    for (int link = 0; link < 100'000; ++link) {
        const auto next = std::make_shared<CZSObjectBase>();
        // Each new object holds the one before it, so releasing the head frees 100,001 objects in
        // a row. Freeing them by nested destructor calls could exhaust the stack. The tail is the
        // first object made and expires when the whole chain is gone.
        next->SetProperty("next", std::exchange(head, next));
    }
    head.reset();
    EXPECT_TRUE(tail.expired());
}

TEST_F(ScriptObjects, ResetDestroysObjectsAndRestoresBuiltins)
{
    const CZSValue held = Make();
    std::weak_ptr<CZSObjectBase> circle;
    {
        // Once this block ends, the object is kept alive by its own "self" property, so it can
        // expire only if the reset clears its properties.
        const auto object = Make();
        object->SetProperty("self", object);
        circle = object;
    }
    global->Reset();

    EXPECT_TRUE(held.IsNullObject());
    EXPECT_TRUE(circle.expired());
    EXPECT_EQ(global->Get("Array").Get("NUMERIC").ToInt(), 16);
    EXPECT_EQ(global->Get("Array").Get("prototype").Get("push").GetTypeOf(), "function");
    EXPECT_EQ(Names(global) + Names(global->Get("Array")), "");
}

// Records the order in which its world destroys it among others.
class OrderedObject : public CZSObjectBase {
public:
    OrderedObject(CZSGlobal* global, std::vector<int>* destroyed, int number)
        : CZSObjectBase(global), m_destroyed(destroyed), m_number(number)
    {
    }
    void RemoveAllProperties() override
    {
        // The pointer is cleared on the first call, so an object is recorded once even if its
        // properties are removed again.
        if (std::vector<int>* destroyed = std::exchange(m_destroyed, nullptr))
            destroyed->push_back(m_number);
        CZSObjectBase::RemoveAllProperties();
    }

private:
    std::vector<int>* m_destroyed;
    int m_number;
};

TEST_F(ScriptObjects, AResetDestroysTheOldestObjectsFirst)
{
    std::vector<int> destroyed;
    std::vector<ScriptObjectHandle> objects;
    std::vector<int> made;
    for (int number = 0; number < 40; ++number) {
        // The handles kept here show that the reset marks objects as destroyed without waiting for
        // their last handle to go.
        objects.push_back(std::make_shared<OrderedObject>(global.get(), &destroyed, number));
        made.push_back(number);
    }
    global->Reset();
    EXPECT_EQ(destroyed, made);
    EXPECT_TRUE(std::ranges::all_of(objects, [](const ScriptObjectHandle& object) { return !IsLive(object); }));
}

TEST_F(ScriptObjects, ArrayLengthFollowsItsIndexes)
{
    const auto array = Make<CZSArray>();
    const auto length = [&] { return array->Get("length").ToInt(); };
    // Index 2 makes the length 3; "-1" and "1.5", set after it, do not raise it.
    for (const char* name : {"0", "+1", "2", "-1", "1.5"})
        array->SetProperty(name, 1);
    EXPECT_EQ(length(), 3);
    array->DeleteElement("1");
    EXPECT_EQ(length(), 3);
    array->DeleteElement("2");
    EXPECT_EQ(length(), 2);
    array->DeleteElement("0");
    EXPECT_EQ(length(), 0);
    // Deleting an element past the end lengthens nothing.
    array->SetProperty("1", 1);
    array->DeleteElement("7");
    EXPECT_EQ(length(), 2);
    // The length falls from 2 to 0, not to 1, because no element was ever set again at 0.
    array->DeleteElement("1");
    EXPECT_EQ(length(), 0);
    // A leading zero makes the index octal, so the element is stored at 8 and the length becomes
    // 9.
    array->SetProperty("010", u"eight");
    EXPECT_EQ(array->Get("8").ToString(), "eight");
    EXPECT_EQ(length(), 9);
    EXPECT_TRUE(array->Get("push").IsUndefined());
    // An update of a missing element stores nothing, yet the length follows its index.
    EXPECT_FALSE(array->SetProperty("0x0B", 1, true));
    // 0x0B is 11, which makes the length 12.
    EXPECT_EQ(length(), 12);
    EXPECT_TRUE(array->Get("11").IsUndefined());
    // A negative index recomputes the length as well: with nothing above it left, the array is empty.
    array->DeleteProperty("8");
    array->DeleteElement("-1");
    EXPECT_EQ(length(), 0);
}

TEST_F(ScriptObjects, ScopesAssignToLocalsBeforeTheTarget)
{
    const auto object = Make();
    CZSScope scope;
    scope.Init(object, global.get());
    // A declared name stays in the scope, while the undeclared "fresh" is created on the target
    // object, so it alone is enumerated there.
    scope.ExecuteStatements("var local = 1; local = 2; fresh = local; trace(fresh)");
    EXPECT_EQ(Names(object), "fresh");
    EXPECT_EQ(scope.CallFunction("trace", {u"a", 1, true}).ToString(), "a,1,true");
    // Both lines go to the debug panel, not to the warning list.
    const std::deque<TraceEntry>& traced = GetTraceEntries();
    // The entries are read from the back, as earlier ones may be present. The assertion must stop
    // the test on a shorter list, since size() - 2 would wrap around.
    ASSERT_GE(traced.size(), 2U);
    EXPECT_EQ(traced[traced.size() - 2].text, "2");
    EXPECT_EQ(traced.back().text, "a,1,true");
    EXPECT_TRUE(Recorded().warningLines.isEmpty());

    // Without a global the same scope finds no built-ins, and calling an unknown function gives
    // undefined.
    scope.Init(object, nullptr);
    EXPECT_TRUE(scope.GetValue("Object").IsUndefined());
    EXPECT_TRUE(scope.GetValue("trace").IsUndefined());
    EXPECT_TRUE(scope.CallFunctionNoArgs("trace").IsUndefined());
}

TEST_F(ScriptObjects, TheGlobalAnswersTraceWithoutHoldingIt)
{
    CZSValue trace;
    EXPECT_TRUE(global->GetProperty("trace", trace));
    EXPECT_EQ(trace.GetTypeOf(), "function");
    EXPECT_EQ(Names(global), "");
    EXPECT_EQ(global->CallMethod(nullptr, "trace", {u"b", 2}).ToString(), "b,2");
    EXPECT_EQ(GetTraceEntries().back().text, "b,2");

    // A reset keeps the own built-ins, which the classes made afterwards link to again.
    const ScriptObjectHandle objectClass = global->GetObjectClass();
    global->Reset();
    EXPECT_EQ(global->GetObjectClass(), objectClass);
    EXPECT_EQ(global->Get("Object").ToObject(), objectClass);
    EXPECT_EQ(global->Get("Function").Get("prototype").Get("call").GetTypeOf(), "function");
}

TEST(ExpressionObject, ComputesOnFirstReadUntilItForgets)
{
    const auto object = MakeScriptObject<CZSObjectWithExpressions>();
    object->SetProperty("n", 3);
    object->SetExpression("w", "2 * n");
    object->SetExpression("h", "w + 1");
    EXPECT_EQ(object->Get("h").ToInt(), 7);
    // With n = 3, w is 6 and h is 7. Changing n does not touch the kept values; once they are
    // dropped, w becomes 10 and h 11.
    object->SetProperty("n", 5);
    EXPECT_EQ(object->Get("h").ToInt(), 7);
    object->DropExpressionValues();
    EXPECT_EQ(object->Get("h").ToInt(), 11);

    CArchive stored;
    object->SetExpression("h", "");
    object->StoreExpressions(stored);
    const auto copy = MakeScriptObject<CZSObjectWithExpressions>();
    CArchive loading(stored.Data());
    copy->LoadExpressions(loading);
    EXPECT_EQ(copy->GetExpression("w"), "2 * n");
    EXPECT_FALSE(copy->HasExpression("h"));

    EXPECT_TRUE(copy->HasAnyExpression());
    copy->RemoveAllExpressions();
    EXPECT_FALSE(copy->HasAnyExpression());
    EXPECT_TRUE(copy->Get("w").IsUndefined());
}

TEST(ExpressionObject, ReportsCirclesAndEndlessChains)
{
    const auto object = MakeScriptObject<CZSObjectWithExpressions>();
    object->SetExpression("a", "b");
    object->SetExpression("b", "a");
    EXPECT_TRUE(object->Get("a").IsUndefined());
    // The circle has two members but is reported once, under the name that was read.
    ASSERT_EQ(Recorded().warningLines.size(), 1);
    EXPECT_TRUE(Recorded().warningLines[0].startsWith("The value of a depends on itself"));

    // This chain has no circle: p0 needs p1, and so on up to p20000, which has no expression.
    // Reading p0 has to end in a warning instead of nesting 20,000 evaluations.
    for (int index = 0; index < 20'000; ++index)
        object->SetExpression(QString("p%1").arg(index), QString("p%1").arg(index + 1));
    EXPECT_TRUE(object->Get("p0").IsUndefined());
    EXPECT_TRUE(Recorded().warningLines.last().startsWith("cannot evaluate"));
}

} // namespace
} // namespace zanvo
