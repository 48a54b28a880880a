/*
 * Holds the colours, switches, indentation, font and custom keywords that script editors share,
 * and moves them between memory and one section of the profile. Defaults are set first, partly
 * from the desktop palette, and stored entries are then laid over them, so an entry that was never
 * written leaves its default standing. GetScriptEditorSettings() does this once and hands out the
 * same object from then on. Changing a field announces nothing; Save() writes the entries and then
 * emits Changed() through the notifier.
 */
#include "framework/script/ScriptEditorSettings.h"

#include "platform/Options.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"

#include <QGuiApplication>
#include <QPalette>

namespace zanvo {

namespace {

constexpr QStringView kSection = u"ScriptPanel";

using S = ScriptEditorSettings;

// Indexed by ScriptEditorSettings::Colour, so the order must match the enumerators: KeywordColour
// is 10 and finds "KwdCol". A name changed here no longer finds the value stored under the old
// one.
constexpr QStringView kColourEntries[S::kColourCount] = {
    u"TxtCol", u"StrBG",  u"TSACol", u"BSACol", u"TSIACol", u"BSIACol", u"LOCol",  u"BOCol",
    u"TLNCol", u"BLNCol", u"KwdCol", u"CmtCol", u"NumTxt",  u"OpTxt",   u"StrCol", u"SBCol",
    u"SEfg",   u"SEbg",   u"SAbg",   u"SBbg",   u"MCFgCol", u"MCBgCol",
};

ColorRef SystemColour(QPalette::ColorRole role)
{
    return RefOfColour(QGuiApplication::palette().color(QPalette::Active, role));
}

} // namespace

// Red sits in the lowest byte: 0x0000FF gives pure red and 0xFF0000 pure blue, the reverse of the
// usual RRGGBB reading. Bits above the third byte are ignored.
QColor ColourOfRef(ColorRef colour)
{
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>(colour >> 8 & 0xFF),
                  static_cast<int>(colour >> 16 & 0xFF));
}

// The inverse of ColourOfRef(); alpha is dropped.
ColorRef RefOfColour(const QColor& colour)
{
    return static_cast<ColorRef>(colour.blue() << 16 | colour.green() << 8 | colour.red());
}

// Also run by the constructor, so Load() has a complete set of values to fall back on.
void ScriptEditorSettings::ResetToDefaults()
{
    const ColorRef text = SystemColour(QPalette::Text);
    const ColorRef window = SystemColour(QPalette::Base);
    colours[TextColour] = text;
    colours[Background] = window;
    colours[SelectedText] = SystemColour(QPalette::HighlightedText);
    colours[SelectedBackground] = SystemColour(QPalette::Highlight);
    colours[InactiveSelectedText] = text;
    colours[InactiveSelectedBackground] = SystemColour(QPalette::Button);
    colours[OutlineLines] = 0x808080;
    colours[OutlineBackground] = window;
    colours[LineNumberText] = 0x009900;
    colours[LineNumberBackground] = window;
    colours[KeywordColour] = 0xFF0000;
    colours[CommentColour] = 0x808080;
    colours[NumberColour] = 0x0000FF;
    colours[OperatorColour] = text;
    colours[StringColour] = 0x009900;
    colours[SideStrip] = SystemColour(QPalette::Light);
    colours[ErrorText] = 0x0000FF;
    colours[ErrorBackground] = 0x4FFFFF;
    colours[StatementBackground] = 0xEEEEEE;
    colours[CurrentLineMarker] = 0x009900;
    colours[MatchedBracketText] = text;
    colours[MatchedBracketBackground] = 0xCCFF99;
    outlining = true;
    lineNumbers = true;
    keepTabs = kOptionScriptKeepTabs.defaultValue;
    checkWhileTyping = true;
    highlightStatement = false;
    matchBrackets = true;
    indentWidth = kOptionScriptIndentWidth.defaultValue;
    fontSize = 9;
    fontName = IDS_SCRIPT_EDITOR_FONT;
    userKeywords.clear();
}

void ScriptEditorSettings::Load()
{
    for (int colour = 0; colour < kColourCount; ++colour) {
        colours[colour] =
            static_cast<ColorRef>(GetProfileInt(kSection, kColourEntries[colour], static_cast<int>(colours[colour])));
    }
    // The value already held serves as the fallback, as for the colours above.
    const auto readBool = [](QStringView entry, bool& value) { value = GetProfileInt(kSection, entry, value) != 0; };
    readBool(u"BrMtch", matchBrackets);
    readBool(u"OutL", outlining);
    readBool(u"LNum", lineNumbers);
    readBool(u"SAHighlight", highlightStatement);
    readBool(kOptionScriptKeepTabs.entry, keepTabs);
    readBool(u"AutoSyn", checkWhileTyping);
    indentWidth = ClampScriptIndentWidth(GetProfileInt(kSection, kOptionScriptIndentWidth.entry, indentWidth));
    fontSize = std::clamp(GetProfileInt(kSection, u"FontSize", fontSize), 1, 999);
    fontName = GetProfileString(kSection, u"Font", fontName);
    // Save() ends each keyword with a line feed, so "a\nb\n" would otherwise yield a third, empty
    // keyword.
    userKeywords = GetProfileString(kSection, u"UDK").split(u'\n', Qt::SkipEmptyParts);
}

void ScriptEditorSettings::Save() const
{
    for (int colour = 0; colour < kColourCount; ++colour)
        WriteProfileInt(kSection, kColourEntries[colour], static_cast<int>(colours[colour]));
    WriteProfileInt(kSection, u"BrMtch", matchBrackets);
    WriteProfileInt(kSection, u"OutL", outlining);
    WriteProfileInt(kSection, u"LNum", lineNumbers);
    WriteProfileInt(kSection, u"SAHighlight", highlightStatement);
    WriteProfileInt(kSection, kOptionScriptKeepTabs.entry, keepTabs);
    WriteProfileInt(kSection, u"AutoSyn", checkWhileTyping);
    WriteProfileInt(kSection, kOptionScriptIndentWidth.entry, indentWidth);
    WriteProfileInt(kSection, u"FontSize", fontSize);
    WriteProfileString(kSection, u"Font", fontName);
    QString joined;
    for (const QString& keyword : userKeywords)
        joined += keyword + u'\n';
    WriteProfileString(kSection, u"UDK", joined);
    // Comes last, so that a listener reading the profile finds the new entries. Saving a copy does
    // not update the shared object; assign the copy there first if listeners are to see its
    // values.
    emit ScriptEditorSettingsNotifier::Get().Changed();
}

// Constructing fresh defaults reads the palette of the moment. A colour without a stored entry is
// overwritten even if it was changed in memory, and Changed() is not emitted.
void ScriptEditorSettings::FollowSystemColours()
{
    const ScriptEditorSettings defaults;
    for (int colour = 0; colour < kColourCount; ++colour) {
        if (!HasProfileEntry(kSection, kColourEntries[colour]))
            colours[colour] = defaults.colours[colour];
    }
}

QColor ScriptEditorSettings::GetColour(Colour colour) const
{
    return ColourOfRef(colours[colour]);
}

QString ScriptEditorSettings::GetFontName() const
{
    return fontName.isEmpty() ? IDS_SCRIPT_EDITOR_FONT.Text() : fontName;
}

// In keep-tabs mode with an indent width of 4, 10 columns become two tabs and two blanks.
QString ScriptEditorSettings::MakeIndent(int columns) const
{
    QString indent(std::max(columns, 0), u' ');
    if (keepTabs && indentWidth > 0) {
        const int tabs = columns / indentWidth;
        indent = QString(tabs, u'\t') + QString(columns - tabs * indentWidth, u' ');
    }
    return indent;
}

// The first call reads the palette and the profile, so it belongs after the application object has
// been set up.
ScriptEditorSettings& GetScriptEditorSettings()
{
    static ScriptEditorSettings settings = [] {
        ScriptEditorSettings loaded;
        loaded.Load();
        return loaded;
    }();
    return settings;
}

ScriptEditorSettingsNotifier& ScriptEditorSettingsNotifier::Get()
{
    static ScriptEditorSettingsNotifier notifier;
    return notifier;
}

} // namespace zanvo
