#pragma once

#include "swf/TagCode.h"

#include <QStringList>

#include <functional>
#include <span>

namespace zanvo {

class CSwf;

// Script classes that make a wrapper sprite answer for the button or text field inside it, from version 6 on.

inline const QString kButtonWrapperClass = QStringLiteral("BUTTONWRAPPER");

struct ForwardedMethod {
    static constexpr int kAnyCount = -1;

    QString name;
    int argumentCount = 0;
};

void EmitForwardedProperties(CSwf& swf, const QString& className, const QStringList& names, bool readOnly,
                             const QString& member);
void EmitForwardedMethods(CSwf& swf, const QString& className, std::span<const ForwardedMethod> methods,
                          const QString& member);
// The properties that the button wrapper's class passes on to its button.
void EmitButtonMembers(CSwf& swf);

// Each defines its class, derived from MovieClip, once per movie, in a sprite under the label given.
// Gives the id of the sprite.
CharacterId WriteWrapperClass(CSwf& swf, const QString& className, const QString& frameLabel,
                              const std::function<void()>& emitMembers);
void WriteButtonWrapperClass(CSwf& swf);

} // namespace zanvo
