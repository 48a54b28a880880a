#pragma once

#include "geometry/Color.h"
#include "platform/StringTable.h"

#include <QObject>
#include <QStringList>

namespace zanvo {

// The fixed-width font of script texts, unless the user chose another.
ZANVO_TEXT(IDS_SCRIPT_EDITOR_FONT, 7394, "Courier New");

// What every script editor shows and how it indents, kept in the section "ScriptPanel". Colours are 0x00BBGGRR.
struct ScriptEditorSettings {
    enum Colour {
        TextColour,
        Background,
        SelectedText,
        SelectedBackground,
        InactiveSelectedText,
        InactiveSelectedBackground,
        OutlineLines,
        OutlineBackground,
        LineNumberText,
        LineNumberBackground,
        KeywordColour,
        CommentColour,
        NumberColour,
        OperatorColour,
        StringColour,
        SideStrip,
        ErrorText,
        ErrorBackground,
        StatementBackground,
        CurrentLineMarker,
        MatchedBracketText,
        MatchedBracketBackground,
        kColourCount
    };

    ScriptEditorSettings() { ResetToDefaults(); }

    // The system colours are read when the defaults are set.
    void ResetToDefaults();
    void Load();
    // The colours that the user has not set take the system colours of the moment.
    void FollowSystemColours();
    // Writes every value, then tells every editor and panel.
    void Save() const;

    ColorRef Get(Colour colour) const { return colours[colour]; }
    QColor GetColour(Colour colour) const;
    // Empty names the default face.
    QString GetFontName() const;
    bool HasUserKeyword(const QString& word) const { return userKeywords.contains(word); }
    // Of `columns` blanks, with every run of `indentWidth` of them from the left made a tab in keep-tabs mode.
    QString MakeIndent(int columns) const;

    bool operator==(const ScriptEditorSettings&) const = default;

    ColorRef colours[kColourCount] = {};
    bool outlining = true;
    bool lineNumbers = true;
    bool keepTabs = false;
    bool checkWhileTyping = true;
    bool highlightStatement = false;
    bool matchBrackets = true;
    int indentWidth = 4;
    int fontSize = 9;
    QString fontName;
    QStringList userKeywords;
};

QColor ColourOfRef(ColorRef colour);
ColorRef RefOfColour(const QColor& colour);

// The settings that all editors share, loaded when first asked for.
ScriptEditorSettings& GetScriptEditorSettings();

// Tells editors and panels that the shared settings have been saved.
class ScriptEditorSettingsNotifier : public QObject {
    Q_OBJECT

public:
    static ScriptEditorSettingsNotifier& Get();

signals:
    void Changed();
};

} // namespace zanvo
