/*
 * Stores, compares and draws the named colours and gradients of the library, and lets the movie
 * find or make them by name. An asset passes through Shared both when it is set and when it is
 * loaded, so an item does not take in one that still has a parent. Both classes serialize through
 * one template, so a change to the record layout there affects both.
 */
#include "model/library/StyleItems.h"

#include "model/DocObj.h"
#include "model/storage/ObjectStorage.h"
#include "shapes/FillAssets.h"

#include <QPainter>

namespace zanvo {

namespace {

constexpr int kSchema = 2;
constexpr int kColorIcon = 654;
constexpr int kGradientIcon = 655;

// A swatch shows opacity by letting a light grey through.
QColor OverGrey(const CColor& color)
{
    constexpr double kGrey = 192.0;
    const double opacity = color.Alpha() / 255.0;
    // Alpha 128 over black gives 127 / 255 * 192 = 95.6, which rounds to 96. Alpha 0 gives 192 for
    // any colour, and alpha 255 leaves the channel as it is.
    const auto mix = [opacity](int channel) {
        return std::min(255, int(0.5 + (1 - opacity) * kGrey + opacity * channel));
    };
    return {mix(color.Red()), mix(color.Green()), mix(color.Blue())};
}

// A shared asset has no owner.
template <class Asset>
CSmartHandle<Asset> Shared(CSmartHandle<Asset> asset)
{
    // This changes the asset itself, so others that hold the same asset see it too.
    if (asset)
        asset->SetParent(nullptr);
    return asset;
}

template <class Asset>
bool AreEqual(const CSmartHandle<Asset>& a, const CSmartHandle<Asset>& b)
{
    // Two null handles are equal, a null and a set one are not. Different assets are compared by
    // content.
    return a == b || (a && b && a->IsEqual(*b));
}

template <class Asset>
void SerializeItem(CArchive& ar, CContentObj& item, CSmartHandle<Asset>& asset)
{
    const CLoadFailObjs guard(ar, item);
    if (ar.IsLoading())
        item.ResetToDefaults(false);
    // Qualified because the Serialize overrides of both items call this template: a virtual call
    // would come straight back here.
    item.CContentObj::Serialize(ar);
    // A version 1 record has a name of its own at this place, which must be read before what
    // follows.
    if (ar.Version(kSchema) < 2)
        item.SetName(ar.ReadString());
    // The flag is part of the record and holds its place before the asset; nothing here acts on it
    // after loading.
    bool isSnapshot = IsUndoSnapshot(ar);
    ar.Dword(isSnapshot);
    ar.Object(asset);
    if (ar.IsLoading())
        asset = Shared(std::move(asset));
}

} // namespace

ZANVO_SERIAL_CLASS(CSolidColorObj, kSchema);
ZANVO_SERIAL_CLASS(CGradientObj, kSchema);

void CSolidColorObj::SetColor(CSmartHandle<CSolidColor> color)
{
    m_color = Shared(std::move(color));
}

int CSolidColorObj::GetTreeIconId() const
{
    return kColorIcon;
}

bool CSolidColorObj::IsEqual(const CZanvoObj& other) const
{
    // The cast is unchecked. AddToLibrary compares an item only with a namesake of the same kind,
    // which keeps it valid there.
    return CContentObj::IsEqual(other) && AreEqual(m_color, static_cast<const CSolidColorObj&>(other).m_color);
}

void CSolidColorObj::Serialize(CArchive& ar)
{
    SerializeItem(ar, *this, m_color);
}

bool CSolidColorObj::DrawPreview(QPainter& painter, const QRect& rect) const
{
    if (m_color)
        painter.fillRect(rect, OverGrey(m_color->GetColor()));
    return m_color != nullptr;
}

void CGradientObj::SetGradient(CSmartHandle<CGradient> gradient)
{
    m_gradient = Shared(std::move(gradient));
}

int CGradientObj::GetTreeIconId() const
{
    return kGradientIcon;
}

bool CGradientObj::IsEqual(const CZanvoObj& other) const
{
    return CContentObj::IsEqual(other) && AreEqual(m_gradient, static_cast<const CGradientObj&>(other).m_gradient);
}

void CGradientObj::Serialize(CArchive& ar)
{
    SerializeItem(ar, *this, m_gradient);
}

void DrawGradientPreview(QPainter& painter, const QRect& rect, const CGradient& gradient)
{
    QGradient ramp = gradient.IsRadial() ? QGradient(QRadialGradient(0.5, 0.5, 0.5)) : QLinearGradient(0, 0, 1, 0);
    // The points above are fractions of the filled rectangle, so one ramp fits a swatch of any
    // size.
    ramp.setCoordinateMode(QGradient::ObjectMode);
    for (int index = 0; index < gradient.GetRecordCount(); ++index) {
        const CGradRecord& stop = *gradient.GetRecord(index);
        // Ratios run from 0 to 255, positions from 0 to 1: a ratio of 51 lands at 0.2.
        ramp.setColorAt(stop.GetRatio() / 255.0, OverGrey(stop.GetColor()));
    }
    painter.fillRect(rect, ramp);
}

bool CGradientObj::DrawPreview(QPainter& painter, const QRect& rect) const
{
    if (m_gradient)
        DrawGradientPreview(painter, rect, *m_gradient);
    return m_gradient != nullptr;
}

CSmartHandle<CSolidColor> CDocObj::FindLibraryColor(const QString& name) const
{
    const auto* item = static_cast<const CSolidColorObj*>(FindLibraryItem(name, LibraryKind::SolidColor));
    return item ? item->GetSolidColor() : nullptr;
}

CSmartHandle<CGradient> CDocObj::FindLibraryGradient(const QString& name) const
{
    const auto* item = static_cast<const CGradientObj*>(FindLibraryItem(name, LibraryKind::Gradient));
    return item ? item->GetGradient() : nullptr;
}

CZanvoObj* CDocObj::MakeColorItem(CSmartHandle<CSolidColor> color, const QString& name)
{
    auto item = std::make_unique<CSolidColorObj>();
    item->SetColor(std::move(color));
    // Must be set before the item is added, because AddToLibrary looks for a namesake and may
    // answer an equal item that is already there.
    item->SetName(name);
    return AddToLibrary(std::move(item));
}

CZanvoObj* CDocObj::MakeGradientItem(CSmartHandle<CGradient> gradient, const QString& name)
{
    auto item = std::make_unique<CGradientObj>();
    item->SetGradient(std::move(gradient));
    item->SetName(name);
    return AddToLibrary(std::move(item));
}

} // namespace zanvo
