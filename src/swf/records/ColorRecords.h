#pragma once

#include "geometry/Color.h"
#include "swf/records/Tag.h"
#include "swf/writer/SwfTypes.h"

namespace zanvo {

// A colour inside a tag; the tag decides whether the alpha is stored.
class CRGBA : public CChild {
public:
    explicit CRGBA(const CColor& color = {}, CChild* parent = nullptr) : CChild(parent), m_color(color) {}

    const CColor& GetColor() const { return m_color; }
    void SetColor(const CColor& color) { m_color = color; }

    // Neither does anything outside a tag.
    virtual bool ReadSwf(CSwfArchive& archive);
    virtual void WriteSwf(CSwf& swf) const;

    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

private:
    CColor m_color;
};

// A colour transform inside a tag; only PlaceObject2 and DefineButton2 store its alpha terms.
class CCXform : public CChild, public CXform {
public:
    explicit CCXform(CChild* parent = nullptr) : CChild(parent) {}

    void AssignTerms(const CXform& terms) { CXform::operator=(terms); }
    bool ReadSwf(CSwfArchive& archive);
    void WriteSwf(CSwf& swf) const;

    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

private:
    bool HasAlpha() const;
};

class CSetBackgroundColor : public CTag {
public:
    CSetBackgroundColor() : CTag(TagCode::SetBackgroundColor) {}

    const CColor& GetColor() const { return m_color; }

    bool ReadSwf(CSwfArchive& archive) override;
    void WriteSwf(CSwf& swf) override;

    std::unique_ptr<CChild> CreateEmpty(CChild* parent) const override;
    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;

private:
    CColor m_color;
};

} // namespace zanvo
