/*
 * Creates, copies, compares and describes a text, and holds the rules for which string it shows.
 * Changes to the content have missing faces replaced and then mark the layout as stale; letters
 * and fonts are not touched until something needs them. Copying takes over the content and the old
 * bounds but builds its own letters. Comparing lays out both texts first, because the layout
 * writes measures into the options that are compared.
 */
#include "text/TextObj.h"

#include "model/DocObj.h"
#include "model/symbol/SpriteObj.h"
#include "platform/CodePage.h"
#include "platform/StringTable.h"
#include "text/fonts/SwfFont.h"

#include <QGuiApplication>
#include <QPalette>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_MOVIE_USES_UNICODE, 7420, "has text that requires UNICODE");

constexpr int kDefaultFontSize = 36;
constexpr int kTextIcon = 662;
constexpr int kTextMenu = 9120;

// New text is written in the desktop's colour for text in windows, opaque.
CColor GetWindowTextColor()
{
    constexpr int kOpaque = 255;
    // The palette belongs to a QGuiApplication; a process without one gets the default colour.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    const QColor color = QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText);
    return {color.red(), color.green(), color.blue(), kOpaque};
}

} // namespace

void CTextObj::ClearSwfFonts()
{
    // The letters go first, so that none is left pointing into a font that is being destroyed.
    StoreChildren({});
    m_swfFonts.clear();
}

int GetMovieMinimumPlayerVersion(const CZanvoObj& object)
{
    const CDocObj* movie = object.GetDocObj();
    return movie ? movie->GetMinimumPlayerVersion() : 0;
}

CTextObj::CTextObj(CZanvoObj* parent) : CTextObj(IDS_TEXT_TYPE_NAME, parent) {}

CTextObj::CTextObj(const QString& text, CZanvoObj* parent) : CSymbolObj(parent)
{
    Init(text);
}

CTextObj::CTextObj(const CTextObj& source, CZanvoObj* parent) : CTextObj(parent)
{
    // The delegated constructor has already run Init, so this replaces the placeholder text on a
    // complete object.
    CopyTextFrom(source, true);
}

CTextObj::~CTextObj()
{
    ExpireWeakPointers();
    // The children belong to the base class, which C++ destroys after the members of this one.
    // Without this call the fonts would go before the letters that point at them.
    ClearSwfFonts();
}

void CTextObj::Init(const QString& text)
{
    CSymbolObj::Init(false);
    m_options = {};
    m_content = {};
    m_content.fonts.ChangeAll([](CFontStyleCore& style) {
        style.face = GetDefaultFontName();
        style.size = kDefaultFontSize;
    });
    m_content.colors.ChangeAll([](CColor& color) { color = GetWindowTextColor(); });
    m_content.SetText(text);
    // Null means that no movie is told of a replaced face.
    ResolveFaces(nullptr);
    m_shownName.reset();
    ClearSwfFonts();
    // Empty bounds tell the next layout that there is no earlier box, so it does not try to hold a
    // reference point in place.
    m_layout = {};
    // An index of -1 also means that the text is not being edited.
    m_caret = m_anchor = {};
    m_scroll = {};
    InvalidateLayout();
    SetRefPointType(kRefTopLeft, false);
}

void CTextObj::CopyTextFrom(const CTextObj& source, bool withScript)
{
    if (&source == this)
        return;
    // A pending change may still move the source.
    if (!source.m_layout.bounds.IsNull())
        source.EnsureLayout();
    CopyFrom(source, withScript);
    ClearSwfFonts();
    // These two settings stay those of the target, so they are put aside while the other options
    // are overwritten.
    const bool useBoundsForHitRect = m_options.useBoundsForHitRect;
    const double shapeQuality = m_options.shapeQuality;
    m_options = source.m_options;
    m_options.useBoundsForHitRect = useBoundsForHitRect;
    m_options.shapeQuality = shapeQuality;
    m_content = source.m_content;
    // The letters are not taken over, but the bounds are: they give the copy's first layout an
    // earlier box to compare with, so that its reference point stays put. The version serves as
    // long as the copy is outside a movie.
    m_layout.bounds = source.m_layout.bounds;
    m_layoutPlayerVersion = source.m_layoutPlayerVersion;
    InvalidateLayout();
}

bool CTextObj::IsSameContentAs(const CSymbolObj& other) const
{
    const auto* text = dynamic_cast<const CTextObj*>(&other);
    if (!text || GetText() != text->GetText() || !IsSameFontRuns(*text) || !IsSameKerning(*text) ||
        !IsSameColoring(*text) || m_content.GetParagraphs() != text->m_content.GetParagraphs())
        return false;
    // The layout fills in the box.
    EnsureLayout();
    text->EnsureLayout();
    TextOptions options = text->m_options;
    // Setting these three to the same value on both sides leaves them out of the comparison.
    // IsEqual checks the first two itself.
    options.fontSharing = m_options.fontSharing;
    options.useParentName = m_options.useParentName;
    options.useBoundsForHitRect = m_options.useBoundsForHitRect;
    return options == m_options;
}

bool CTextObj::IsEqual(const CZanvoObj& other) const
{
    if (this == &other)
        return true;
    const auto* text = dynamic_cast<const CTextObj*>(&other);
    const auto settings = [](const TextOptions& options) {
        return std::tie(options.useParentName, options.fontSharing);
    };
    if (!text || !IsSameContentAs(*text) || settings(m_options) != settings(text->m_options))
        return false;
    // Both texts were laid out by IsSameContentAs above, which has to happen before their letters
    // are set aside. The destructors put the letters back once the base class has compared the
    // rest.
    const LettersAside ownLetters(*this);
    const LettersAside otherLetters(*text);
    return CSymbolObj::IsEqual(other);
}

void CTextObj::SetText(const QString& text)
{
    // An equal text returns early and so keeps its several styles, which SetText would otherwise
    // reduce to one.
    if (text == GetText())
        return;
    m_content.SetText(text);
    ResolveFaces(nullptr);
    InvalidateLayout();
    NotifyContentChanged();
}

void CTextObj::ReduceToSingleStyle()
{
    if (!m_content.ReduceToSingleStyle())
        return;
    ResolveFaces(nullptr);
    InvalidateLayout();
}

QString CTextObj::GetDisplayText() const
{
    // The nearest named ancestor that is not a button state gives the name. With the option off
    // the loop does not start, and without such an ancestor the text itself is shown.
    for (const CZanvoObj* outer = GetParent(); m_options.useParentName && outer; outer = outer->GetParent()) {
        if (!outer->IsButtonState() && outer->HasName())
            return outer->GetName();
    }
    return GetText();
}

bool CTextObj::NeedsUnicode() const
{
    return !IsAnsiText(GetDisplayText());
}

QString CTextObj::GetPlayer6Feature() const
{
    return NeedsUnicode() ? QString(IDS_MOVIE_USES_UNICODE) + u' ' + GetPathName() : QString();
}

bool CTextObj::HasContent() const
{
    // The first test rules out control characters and the plain space, the second wider blanks
    // such as the no-break space, so a static text of blanks and line ends has no content unless
    // it has a border.
    const auto isPrinted = [](QChar character) { return character > u' ' && !character.isSpace(); };
    return GetKind() != TextKind::Static || m_options.border || std::ranges::any_of(GetDisplayText(), isPrinted);
}

int CTextObj::CountChildrenWithContent() const
{
    // The children are the letters, so a stale layout would give the count of an earlier text.
    EnsureLayout();
    return CSymbolObj::CountChildrenWithContent();
}

QString CTextObj::GetTypeName() const
{
    return IDS_TEXT_TYPE_NAME;
}

QString CTextObj::GetLabelName() const
{
    return GetName() + u' ' + GetDisplayText();
}

int CTextObj::GetTreeIconId() const
{
    return kTextIcon;
}

int CTextObj::GetContextMenuId() const
{
    return kTextMenu;
}

// A field can only serve as a mask from inside a clip of its own.
bool CTextObj::HasScriptScopeOwn() const
{
    if (CSymbolObj::HasScriptScopeOwn())
        return true;
    const auto* clip = dynamic_cast<const CSpriteObj*>(GetParent());
    // Of the children of a masked clip only the last qualifies, and it must be a field that does
    // not use device text.
    return clip && clip->IsMasked() && clip->GetLastChild() == this && IsEditText() && !IsDeviceText();
}

} // namespace zanvo
