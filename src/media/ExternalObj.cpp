/*
 * Models a placed external media clip as a box in pixels with a URL and playback flags. The size
 * lives in m_width and m_height and the box is centred on the origin; resizing goes through
 * SetSize, which refreshes bounds and announces the change. Kinds without a display area report no
 * size, an empty box and no hits. While a handle is dragged, m_pendingSize feeds the previewed
 * outline, and named properties reach the same setters through a table.
 */
#include "media/ExternalObj.h"

#include "geometry/Numbers.h"
#include "model/storage/ObjectStorage.h"
#include "model/symbol/SymbolOptions.h"
#include "platform/Options.h"
#include "platform/StringTable.h"
#include "script/objects/ZSValue.h"

namespace zanvo {

ZANVO_TEXT(IDS_EXTERNAL_TYPE_NAME, 7227, "External Media");

ZANVO_SERIAL_CLASS(CExternalObj, CExternalObj::kSchema);

namespace {

constexpr int kDefaultWidth = 160;
constexpr int kDefaultHeight = 120;
// Kinds that are kept and saved but show nothing.
constexpr int kHiddenKinds[] = {3, 4, 5};

// The properties that the property list and component parameters reach by name.
struct ExternalProperty {
    QStringView name;
    CZSValue (*get)(const CExternalObj&);
    void (*set)(CExternalObj&, const CZSValue&);
};

// Width and height each pass the other side's current value to SetSize, so changes by name get the
// same clamping and notification.
const ExternalProperty kProperties[] = {
    {u"url", [](const CExternalObj& o) { return CZSValue(o.GetUrl()); },
     [](CExternalObj& o, const CZSValue& v) { o.SetUrl(v.ToString()); }},
    {u"width", [](const CExternalObj& o) { return CZSValue(o.GetWidth()); },
     [](CExternalObj& o, const CZSValue& v) { o.SetSize(v.ToInt(), o.GetHeight()); }},
    {u"height", [](const CExternalObj& o) { return CZSValue(o.GetHeight()); },
     [](CExternalObj& o, const CZSValue& v) { o.SetSize(o.GetWidth(), v.ToInt()); }},
    {u"autoPlay", [](const CExternalObj& o) { return CZSValue(o.GetAutoPlay()); },
     [](CExternalObj& o, const CZSValue& v) { o.SetAutoPlay(v.ToBool()); }},
    {u"automaticScript", [](const CExternalObj& o) { return CZSValue(o.GetAutomaticScript()); },
     [](CExternalObj& o, const CZSValue& v) { o.SetAutomaticScript(v.ToBool()); }},
};

const ExternalProperty* FindProperty(const QString& name)
{
    for (const ExternalProperty& property : kProperties) {
        if (property.name == name)
            return &property;
    }
    return nullptr;
}

// Within the base folder, the part of the path after it; else the path as it stands.
QString RelativeUrl(const QString& path, const QString& base)
{
    // The case is ignored: with base "C:/Work/", "c:/work/clips/a.flv" becomes "clips/a.flv".
    if (!base.isEmpty() && path.size() >= base.size() && path.startsWith(base, Qt::CaseInsensitive))
        return path.mid(base.size());
    return path;
}

QString WorkingFolderBase()
{
    QString base = GetFolderOption(FolderKind::Working);
    // The closing slash stops "C:/Work" from matching "C:/Workshop/a.flv". An empty folder stays
    // empty, which leaves paths whole.
    if (!base.isEmpty() && !base.endsWith(u'/'))
        base += u'/';
    return base;
}

} // namespace

CExternalObj::CExternalObj(CZanvoObj* parent) : CSymbolObj(parent)
{
    ResetToDefaults();
}

// Runs before loading as well, so fields that an older version lacks keep these values.
void CExternalObj::ResetToDefaults()
{
    m_objectOption = 0;
    m_kind = kExternalFlv;
    m_url.clear();
    m_width = kDefaultWidth;
    m_height = kDefaultHeight;
    m_autoPlay = true;
    m_automaticScript = true;
}

bool CExternalObj::HasDisplayArea() const
{
    if (std::ranges::find(kHiddenKinds, m_kind) != std::end(kHiddenKinds))
        return false;
    // An FLV loses its area only when both sides are 0; 0 by 120 still counts. Other visible kinds
    // keep theirs at any size.
    return m_kind != kExternalFlv || m_width != 0 || m_height != 0;
}

void CExternalObj::SetUrlRelative(const QString& path, const QString& base)
{
    // The base is used as given, so it should end in a slash for the rest to be a relative path.
    m_url = RelativeUrl(path, base);
}

void CExternalObj::SetUrlFromPath(const QString& path)
{
    SetUrlRelative(path, WorkingFolderBase());
}

QString ExternalUrlFromPath(const QString& path)
{
    return RelativeUrl(path, WorkingFolderBase());
}

void CExternalObj::SetSize(int width, int height)
{
    if (width == m_width && height == m_height)
        return;
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    InvalidateBounds();
    NotifyChanged();
}

double CExternalObj::GetStageWidth() const
{
    return GetMatrix().GetScale().x * m_width;
}

double CExternalObj::GetStageHeight() const
{
    return GetMatrix().GetScale().y * m_height;
}

void CExternalObj::SetStageWidth(double width)
{
    // A scale of 0 can't be divided out, so the size stays. At scale 2, a stage width of 320
    // stores 160.
    if (const double scale = GetMatrix().GetScale().x; scale != 0)
        SetSize(RoundToInt(width / scale), m_height);
}

void CExternalObj::SetStageHeight(double height)
{
    if (const double scale = GetMatrix().GetScale().y; scale != 0)
        SetSize(m_width, RoundToInt(height / scale));
}

QString CExternalObj::GetTypeName() const
{
    return IDS_EXTERNAL_TYPE_NAME;
}

std::optional<CDoublePoint> CExternalObj::GetResizableSize() const
{
    if (!HasDisplayArea())
        return std::nullopt;
    return CDoublePoint(m_width, m_height);
}

CMatrix3 CExternalObj::GetMatrix() const
{
    // The stored matrix is only masked while there is no area; it applies again once the clip has
    // one.
    return HasDisplayArea() ? CSymbolObj::GetMatrix() : CMatrix3();
}

// Scaling the box changes its size in pixels, not its matrix.
void CExternalObj::ApplyMatrixToShape(const CMatrix3& source, const CMatrix3& target, bool, bool, bool movesAlong)
{
    // The scale of the step from source to target: from scale 1 to scale 2 gives 2, and a width of
    // 160 becomes 320.
    const CDoublePoint scale = target.Concatenated(source.GetInverse()).GetScale();
    const CMatrix3 own = GetMatrixAtCurrentFrame();
    if (movesAlong)
        SetMatrixAtCurrentFrame(target);
    const CDoublePoint refPoint = GetRefPointTransformed();
    if (movesAlong)
        SetMatrixAtCurrentFrame(own);
    const auto scaled = [](double factor, int size) {
        const double product = factor * size;
        // A zero or negative product gives 0, so no negative size comes out of the scaling.
        return product > 0 ? RoundToInt(product) : 0;
    };
    SetSize(scaled(scale.x, m_width), scaled(scale.y, m_height));
    // Moved last, since the resize changes the bounds.
    MoveRefPointTo(refPoint);
}

CDoubleRect CExternalObj::ComputeBounds(int, bool, bool) const
{
    if (!HasDisplayArea())
        return CDoubleRect(0, 0, 0, 0);
    // Half a side in twips, at 20 to the pixel: 160 by 120 pixels gives -1600, -1200 to 1600,
    // 1200.
    const double w = 10.0 * m_width;
    const double h = 10.0 * m_height;
    return CDoubleRect(-w, -h, w, h);
}

namespace {

CDoubleRect BoxOfSize(const CDoublePoint& pixels)
{
    const CDoublePoint half = pixels.Scaled(kTwipsPerPixel / 2.0);
    return {half.Negated(), half};
}

} // namespace

CDoubleRect CExternalObj::GetPreviewedBox() const
{
    // The pending value is a size in pixels only while the option is on; otherwise it is a ratio
    // and must not be drawn as a box.
    if (!m_pendingSize || !kOptionShowOriginalPosition.Get())
        return GetBounds();
    return BoxOfSize(*m_pendingSize);
}

CDoubleRect CExternalObj::GetSelectionStageBounds(bool applyStageMatrix) const
{
    return GetPreviewedSelectionBounds(GetPreviewedBox(), applyStageMatrix);
}

void CExternalObj::DrawSelectionOutline(QPainter& painter) const
{
    DrawPreviewedSelectionOutline(painter, GetPreviewedBox());
}

CDoublePoint CExternalObj::AdjustForDraggedSize(const CDoublePoint& point, bool followsSize) const
{
    if (!m_pendingSize)
        return point;
    // Without the preview the size is already set and the pending value is the ratio to the start size.
    if (!kOptionShowOriginalPosition.Get())
        return followsSize ? point * *m_pendingSize : point;
    const CDoubleRect bounds = GetBounds();
    // A flat box has no scale to map from, so the point stays where it is.
    if (IsAlmostZero(bounds.Width()) || IsAlmostZero(bounds.Height()))
        return point;
    CMatrix3 resizing;
    // With a current width of 160 and a pending one of 320, the right edge at 1600 maps to 3200.
    resizing.SetRectToRect(bounds, BoxOfSize(*m_pendingSize));
    return resizing.TransformPoint(point);
}

CDoublePoint CExternalObj::GetBoundsOffset() const
{
    const CDoubleRect bounds = ComputeBounds(0, false, false);
    // For 160 by 120 this gives 1600, 1200, the distance from the top left corner to the origin.
    return bounds.GetTopLeft().Negated();
}

int CExternalObj::HitTestHandle(const CDoublePoint& point, bool testReshapePoint) const
{
    return HasDisplayArea() ? CSymbolObj::HitTestHandle(point, testReshapePoint) : kNoHandle;
}

bool CExternalObj::HitTestPoint(int frame, const CDoublePoint& point, bool precise) const
{
    return HasDisplayArea() && CSymbolObj::HitTestPoint(frame, point, precise);
}

bool CExternalObj::GetNamedProperty(const QString& name, CZSValue& value)
{
    if (const ExternalProperty* property = FindProperty(name)) {
        value = property->get(*this);
        return true;
    }
    return CSymbolObj::GetNamedProperty(name, value);
}

bool CExternalObj::SetNamedProperty(const QString& name, const CZSValue& value)
{
    const ExternalProperty* property = FindProperty(name);
    if (!property)
        return CSymbolObj::SetNamedProperty(name, value);
    const CZSValue current = property->get(*this);
    // Compared in the type of the current value, so a new value that converts to the same thing
    // triggers no setter and no change notice.
    const bool same = current.IsString()    ? current.ToString() == value.ToString()
                      : current.IsBoolean() ? current.ToBool() == value.ToBool()
                                            : current.ToInt() == value.ToInt();
    if (!same)
        property->set(*this, value);
    // True also when nothing changed, because the name was recognised.
    return true;
}

void CExternalObj::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        ResetToDefaults();
    CSymbolObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    const int version = ar.Version(kSchema);
    ar.Int(m_kind);
    ar.String(m_url);
    ar.Int(m_width);
    ar.Int(m_height);
    // The order of the fields is the file format: later ones are appended, each behind the version
    // that brought it in. A version 1 record leaves autoPlay and automaticScript on.
    if (version >= 2)
        ar.Byte(m_autoPlay);
    if (version >= 3)
        ar.Int(m_objectOption);
    if (version >= 4)
        ar.Byte(m_automaticScript);
    if (ar.IsLoading()) {
        // Loading writes the fields directly, past the clamping in SetSize, so negative sizes are
        // cut to 0 here.
        m_width = std::max(m_width, 0);
        m_height = std::max(m_height, 0);
    }
}

} // namespace zanvo
