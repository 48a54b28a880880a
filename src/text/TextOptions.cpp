/*
 * Turns the stored options of a text into the values that take effect, and changes some of those
 * options while keeping styles, box width and layout in step. The queries combine m_options with
 * the player version, the fonts of the runs or an enclosing scene, and leave the text unchanged.
 * The embedded character set filters a string of ANSI characters that is cached per code page and
 * guarded by a mutex. Setters that can give a text its box store the option first and then fit the
 * width, since the fit measures the text as it then stands.
 */
#include "model/DocObj.h"
#include "model/symbol/SceneObj.h"
#include "platform/CodePage.h"
#include "platform/names/TargetPath.h"
#include "swf/Swf.h"
#include "text/TextObj.h"

#include <map>
#include <mutex>
#include <ranges>

namespace zanvo {

namespace {

constexpr int kFirstHtmlVersion = 5;
constexpr int kFirstSubpixelFieldVersion = 7;

bool IsInEmbeddedGroup(QChar character, int flags)
{
    // A space comes with either letter group but not with digits, which bring the full stop
    // instead. Choosing digits alone thus gives "." and 0 to 9.
    const bool isSpace = character == u' ';
    return ((flags & kEmbedUpperCase) && (isSpace || character.isUpper())) ||
           ((flags & kEmbedLowerCase) && (isSpace || character.isLower())) ||
           ((flags & kEmbedDigits) && (character == u'.' || (character >= u'0' && character <= u'9'))) ||
           ((flags & kEmbedPunctuation) && (character.isPunct() || character.isSymbol()));
}

// The characters 32 to 255 of the ANSI code page. A double-byte page leaves out the bytes that only begin a
// character, a single-byte one its controls.
QString BuildAnsiCharacters()
{
    QString characters;
    const bool doubleByte = IsDoubleByteCodePage();
    for (unsigned code = u' '; code <= 0xFF; ++code) {
        const QChar character = AnsiCharToWide(code);
        const bool stands =
            doubleByte ? !IsAnsiLeadByte(std::uint8_t(code)) : character.category() != QChar::Other_Control;
        // A code that converts to a question mark is dropped unless it is 0x3F, the question mark
        // itself, so the result holds that character once.
        if (stands && (character != u'?' || code == '?'))
            characters += character;
    }
    return characters;
}

// Built once for each code page and shared by all fields.
QString GetAnsiCharacters()
{
    static std::mutex lock;
    static std::map<int, QString> built;
    const std::scoped_lock guard(lock);
    // The code page is the key, so a change of page gets its own string. Only a newly added entry
    // is filled, and the lock covers both steps.
    const auto [place, added] = built.try_emplace(kAnsiCodePage.Get());
    if (added)
        place->second = BuildAnsiCharacters();
    return place->second;
}

} // namespace

bool CTextObj::IsPixelText() const
{
    return IsDeviceText() || std::ranges::any_of(std::views::iota(0, m_content.fonts.GetCount()),
                                                 [this](int run) { return IsPixelFontType(GetRunFontType(run)); });
}

bool CTextObj::SnapsToPixels() const
{
    // A field with a pixel font snaps at player version 6 but not at 7; static text snaps at
    // either.
    return IsPixelText() && !(IsEditText() && GetPlayerVersion() >= kFirstSubpixelFieldVersion);
}

bool CTextObj::IsCentredField() const
{
    return GetKind() != TextKind::Static && GetSelectionAlignment() == kAlignCenter;
}

bool CTextObj::IsHtmlEffective(const CSwf* swf) const
{
    return m_options.html && (swf ? swf->GetVersion() : GetMovieMinimumPlayerVersion(*this)) >= kFirstHtmlVersion;
}

int CTextObj::GetEffectiveFontSharing() const
{
    if (m_options.fontSharing != kFontsSharingInherited)
        return m_options.fontSharing;
    // Reached only when the text inherits its setting; without a scene above it, the fonts are
    // shared in the movie.
    const CSceneObj* scene = FindSceneAncestor();
    return scene ? scene->ResolveSharedFonts() : kFontsSharedInMovie;
}

QString CTextObj::GetEmbedCharacterSet() const
{
    if (GetKind() == TextKind::Static)
        return {};
    const int flags = m_options.embedCharFlags;
    const QString ansi = GetAnsiCharacters();
    // With every group chosen the listed characters are not asked for; the dialog greys their field.
    if ((flags & kEmbedEverything) == kEmbedEverything)
        return ansi;
    QString characters = flags & kEmbedListed ? m_options.embedChars : QString();
    // A password field needs the asterisk it displays, even if no chosen group contains one.
    const bool hidesPassword = IsInputText() && m_options.password;
    for (const QChar character : ansi) {
        if ((hidesPassword && character == u'*') || IsInEmbeddedGroup(character, flags))
            characters += character;
    }
    return characters;
}

QString CTextObj::GetVariablePath() const
{
    const QString variable = NormalizeVariablePath(m_options.variable);
    if (variable.isEmpty())
        return QStringLiteral("text");
    if (variable.startsWith(u'/') || variable.startsWith(u"_level", Qt::CaseInsensitive))
        return variable;
    // A relative path is taken from one level up: "score" becomes "..:score", while "box:score"
    // becomes "../box:score".
    return (variable.contains(u'/') || variable.contains(u':') ? "../" : "..:") + variable;
}

bool CTextObj::SetVariableName(const QString& variable)
{
    const QStringView name = QStringView(variable).trimmed();
    const bool absolute = name.startsWith(u'/') || name.startsWith(u':');
    const QString path = absolute ? NormalizeAbsoluteVariablePath(variable) : NormalizeVariablePath(variable);
    // The new path is stored in either case; the result tells whether it differs from the old one,
    // and SetVariable redoes the layout only then.
    return std::exchange(m_options.variable, path) != path;
}

void CTextObj::SetVariable(const QString& variable)
{
    if (SetVariableName(variable))
        InvalidateLayout();
}

void CTextObj::AddRenamedVariable(CDocObj& movie, const QString& field, const QString& variable)
{
    ChangeReport::Changes& renamed = movie.GetChangeReport().renamedVariables;
    // Pairs that differ only in case count as one, and the spelling reported first stays.
    const auto isSame = [&](const std::pair<QString, QString>& pair) {
        return pair.first.compare(field, Qt::CaseInsensitive) == 0 &&
               pair.second.compare(variable, Qt::CaseInsensitive) == 0;
    };
    if (std::ranges::none_of(renamed, isSame))
        renamed.emplace_back(field, variable);
}

// A box without a width takes that of the text's bounds as it now stands.
void CTextObj::FitWidthToBounds()
{
    if (!HasBox() || m_options.boxWidth > 0)
        return;
    SetFieldWidth(GetTextBoundsPixels().Width());
    InvalidateLayout();
}

void CTextObj::SetKind(TextKind kind)
{
    if (kind == GetKind())
        return;
    // Runs while the old kind is still set, and also between dynamic and input.
    if (kind != TextKind::Static)
        ReduceToSingleStyle();
    SetOption(&TextOptions::kind, kind);
    FitWidthToBounds();
}

void CTextObj::SetUseMargins(bool on)
{
    if (on == m_options.useMargins)
        return;
    SetOption(&TextOptions::useMargins, on);
    FitWidthToBounds();
}

void CTextObj::SetUseDeviceFonts(bool on)
{
    // Switching in either direction reduces the styles; setting the same value again leaves them
    // alone.
    if (on != m_options.deviceFonts)
        ReduceToSingleStyle();
    SetOption(&TextOptions::deviceFonts, on);
}

} // namespace zanvo
