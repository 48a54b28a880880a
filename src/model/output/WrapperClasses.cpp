#include "model/output/WrapperClasses.h"

#include "model/output/OutputSupport.h"

using namespace Qt::StringLiterals;

namespace zanvo {
namespace {

// "this" stays a name: as the head of a path it would stand for the current target, which a getter is not run on.
void PushInner(CSwf& swf, const QString& member)
{
    swf.EmitGetVariable(u"this"_s);
    swf.PushString(member);
    swf.ActionGetMember();
}

void PushPrototype(CSwf& swf, const QString& className)
{
    swf.EmitGetPath(className + u".prototype"_s);
}

void EmitForwardedCall(CSwf& swf, const ForwardedMethod& method, const QStringList& parameters, const QString& member)
{
    if (method.argumentCount >= 0) {
        for (auto parameter = parameters.rbegin(); parameter != parameters.rend(); ++parameter)
            swf.EmitGetVariable(*parameter);
        swf.PushInteger(method.argumentCount);
        PushInner(swf, member);
        swf.PushString(method.name);
    } else {
        swf.EmitGetVariable(u"arguments"_s);
        PushInner(swf, member);
        swf.ActionStoreRegister(0);
        swf.PushInteger(2);
        swf.PushRegister(0);
        swf.PushString(method.name);
        swf.ActionGetMember();
        swf.PushString(u"apply"_s);
    }
    swf.ActionCallMethod();
    swf.ActionReturn();
}

} // namespace

void EmitForwardedProperties(CSwf& swf, const QString& className, const QStringList& names, bool readOnly,
                             const QString& member)
{
    if (names.isEmpty())
        return;
    swf.EmitDeleteGlobalResolve();
    for (const QString& name : names) {
        if (readOnly) {
            swf.PushNull();
        } else {
            PushFunction(swf, {u"x"_s}, [&] {
                PushInner(swf, member);
                swf.PushString(name);
                swf.EmitGetVariable(u"x"_s);
                swf.ActionSetMember();
            });
        }
        PushFunction(swf, {}, [&] {
            PushInner(swf, member);
            swf.PushString(name);
            swf.ActionGetMember();
            swf.ActionReturn();
        });
        swf.PushString(name);
        swf.EmitCallMethodOnPath(3, className + u".prototype"_s, u"addProperty"_s);
        swf.ActionPop();
    }
    swf.EmitInstallDebugResolve();
}

void EmitForwardedMethods(CSwf& swf, const QString& className, std::span<const ForwardedMethod> methods,
                          const QString& member)
{
    if (methods.empty())
        return;
    swf.EmitDeleteGlobalResolve();
    for (const ForwardedMethod& method : methods) {
        QStringList parameters;
        for (int index = 0; index < method.argumentCount; ++index)
            parameters << QChar(u'a' + index);
        PushPrototype(swf, className);
        swf.PushString(method.name);
        PushFunction(swf, parameters, [&] { EmitForwardedCall(swf, method, parameters, member); });
        swf.ActionSetMember();
    }
    swf.EmitInstallDebugResolve();
}

void EmitButtonMembers(CSwf& swf)
{
    EmitForwardedProperties(swf, kButtonWrapperClass, {u"enabled"_s, u"trackAsMenu"_s, u"useHandCursor"_s}, false,
                            kButtonInstanceName);
}

CharacterId WriteWrapperClass(CSwf& swf, const QString& className, const QString& frameLabel,
                              const std::function<void()>& emitMembers)
{
    return WriteInitSprite(
        swf, className,
        [&] {
            swf.PushMemberReference(u"_global"_s, className);
            PushFunction(swf, {}, [] {});
            swf.ActionSetMember();
            swf.PushMemberReference(className, u"prototype"_s);
            swf.EmitNewObject(u"MovieClip"_s);
            swf.ActionSetMember();
            emitMembers();
        },
        frameLabel);
}

void WriteButtonWrapperClass(CSwf& swf)
{
    WriteWrapperClass(swf, kButtonWrapperClass, kButtonWrapperClass, [&] { EmitButtonMembers(swf); });
}

} // namespace zanvo
