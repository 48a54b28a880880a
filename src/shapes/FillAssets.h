#pragma once

#include "platform/SmartHandle.h"
#include "swf/records/ColorRecords.h"

#include <QImage>

#include <vector>

namespace zanvo {

class CSwf;

// A colour that fills and the library can share.
class CSolidColor : public CRGBA {
public:
    CSolidColor() = default;
    explicit CSolidColor(const CColor& color) : CRGBA(color) {}

    void Serialize(CArchive& ar) override;
};

// One stop of a gradient: a colour at a position from 0 to 255.
class CGradRecord : public CRGBA {
public:
    CGradRecord() = default;
    CGradRecord(const CColor& color, int ratio);

    int GetRatio() const { return m_ratio; }
    void SetRatio(int ratio);

    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

private:
    std::uint8_t m_ratio = 0;
};

// What happens to a stop that lands on the position of another.
enum class EqualRatio { Replace, Keep };

// A ramp of colours, its stops sorted by position.
class CGradient : public CChild {
public:
    static constexpr int kMaxStops = 8;

    CGradient() = default;
    CGradient(const CColor& first, const CColor& last, bool radial = false);

    bool IsRadial() const { return m_radial; }
    void SetRadial(bool radial) { m_radial = radial; }

    int GetRecordCount() const { return static_cast<int>(m_stops.size()); }
    // Null when the index is out of range.
    CGradRecord* GetRecord(int index) const;
    CColor GetColorAt(double ratio) const;

    // Each answers the index of the stop, or -1 when the gradient is full or the index is out of range.
    int InsertRecord(std::unique_ptr<CGradRecord> stop, EqualRatio equal);
    int AddColor(const CColor& color, int ratio, EqualRatio equal = EqualRatio::Keep);
    int MoveRecord(int index, int ratio);
    void RemoveAll() { m_stops.clear(); }

    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

private:
    std::vector<std::unique_ptr<CGradRecord>> m_stops;
    bool m_radial = false;
};

// What a bitmap fill needs of a picture. To be stored with a shape, the class must also be a registered CObject.
class FillImage {
public:
    // A picture as a movie holds it, which may be with fewer or more pixels than its nominal size.
    struct Definition {
        int characterId = 0;
        QSize pixelSize;
    };

    virtual ~FillImage() = default;

    // The size in pixels that a fill with the identity matrix shows; empty without pixels.
    virtual QSize GetNominalSize() const = 0;
    // Premultiplied ARGB, as the stage shows it.
    virtual QImage GetStageImage() const = 0;
    virtual bool IsSmoothed() const = 0;
    // The name of the file that the picture came from, for labels; may be empty.
    virtual QString GetSourceName() const = 0;
    // Defines the picture in the movie unless it is there already. The id is 0 when there is nothing to define.
    virtual Definition DefineIn(CSwf& swf) = 0;
    // A picture that outlives the character map of an imported movie; the same one at every call.
    virtual CSmartHandle<FillImage> ShareImage() = 0;
};

// Finds the library items that fills are linked to by name. A shape asks its owner for this interface.
class FillLibrary {
public:
    virtual CSmartHandle<CSolidColor> FindLibraryColor(const QString& name) const = 0;
    virtual CSmartHandle<CGradient> FindLibraryGradient(const QString& name) const = 0;
    virtual CSmartHandle<FillImage> FindLibraryImage(const QString& name) const = 0;

protected:
    ~FillLibrary() = default;
};

} // namespace zanvo
