#pragma once

#include "effects/EffectObj.h"

namespace zanvo {

constexpr int kTextEffectDuration = 20;

// Base of the effects that move the elements of their target one by one: the letters of a text, the parts of a group.
class CTextEffectObj : public CEffectObj {
public:
    using CEffectObj::CEffectObj;

    void Serialize(CArchive& ar) override;

    bool IsTextEffect() const override { return true; }
    bool IsComplex() const override;
    // Moves the target as one element even when it could be split.
    virtual bool IsWholeObject() const { return false; }
    // Whether an element can play forwards and then back.
    virtual bool AllowsLoop() const { return false; }
    QColor GetBarColor() const override;
    QColor GetBarTextColor() const override;

    // The elements start from where the previous text effect has left them.
    void BeginEffect(CSwf* swf, bool continuing) override;

private:
    bool IsIdle() const { return !IsComplex() && !IsWholeObject(); }
};

} // namespace zanvo
