/*
 * Builds two preference pages, one for the look and keywords of the script editor and one for the
 * folder of include files. The editor page works on an EditorPrefs copy: PrefsOf fills it from the
 * shared settings, the form edits it through small accessor functions, and Apply turns it back
 * with SettingsOf and saves it. The include page keeps no such copy in the class; its form is
 * bound directly to the stored mode and folder. Nothing that the editor page's controls or its
 * reset button do reaches the shared settings before Apply.
 */
#include "panels/script/ScriptPrefsPages.h"

#include "framework/controls/FolderEdit.h"
#include "framework/controls/MenuButton.h"
#include "framework/dialogs/PropertyPage.h"
#include "framework/dialogs/SheetDialog.h"
#include "framework/form/Form.h"
#include "framework/script/ScriptEditorSettings.h"
#include "panels/color/ColorButton.h"
#include "panels/pages/FontCombo.h"
#include "platform/StringTable.h"
#include "script/lexer/IncludeFiles.h"

#include <array>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_SCRIPT_PREFS_EDITOR, 0, "Script Editor");
ZANVO_TEXT(IDS_SCRIPT_PREFS_SCRIPTS, 0, "Scripts");
ZANVO_TEXT(IDS_SCRIPT_PREFS_TITLE, 0, "Preferences");
ZANVO_TEXT(IDS_SCRIPT_PREFS_FONT, 0, "Font");
ZANVO_TEXT(IDS_SCRIPT_PREFS_SIZE, 0, "Size");
ZANVO_TEXT(IDS_SCRIPT_PREFS_KEEP_TABS, 0, "Keep tabs");
ZANVO_TEXT(IDS_SCRIPT_PREFS_TAB_SIZE, 0, "Tab size");
ZANVO_TEXT(IDS_SCRIPT_PREFS_COLOURS, 0, "Colours");
ZANVO_TEXT(IDS_SCRIPT_PREFS_TEXT, 0, "Text");
ZANVO_TEXT(IDS_SCRIPT_PREFS_BACKGROUND, 0, "Background");
ZANVO_TEXT(IDS_SCRIPT_PREFS_SHOWN, 0, "On");
ZANVO_TEXT(IDS_SCRIPT_PREFS_UNSELECTED, 0, "Unselected text");
ZANVO_TEXT(IDS_SCRIPT_PREFS_SELECTED, 0, "Selected, active");
ZANVO_TEXT(IDS_SCRIPT_PREFS_SELECTED_INACTIVE, 0, "Selected, inactive");
ZANVO_TEXT(IDS_SCRIPT_PREFS_CURRENT_LINE, 0, "Current line marker");
ZANVO_TEXT(IDS_SCRIPT_PREFS_TOOL_BAR, 0, "Tool bar");
ZANVO_TEXT(IDS_SCRIPT_PREFS_ERROR, 0, "Script error");
ZANVO_TEXT(IDS_SCRIPT_PREFS_STATEMENT, 0, "Highlight statement");
ZANVO_TEXT(IDS_SCRIPT_PREFS_OUTLINE, 0, "Outline");
ZANVO_TEXT(IDS_SCRIPT_PREFS_LINE_NUMBERS, 0, "Line numbers");
ZANVO_TEXT(IDS_SCRIPT_PREFS_BRACKETS, 0, "Bracket matching");
ZANVO_TEXT(IDS_SCRIPT_PREFS_SYNTAX, 0, "Syntax");
ZANVO_TEXT(IDS_SCRIPT_PREFS_KEYWORD, 0, "Keyword");
ZANVO_TEXT(IDS_SCRIPT_PREFS_COMMENT, 0, "Comment");
ZANVO_TEXT(IDS_SCRIPT_PREFS_STRING, 0, "String");
ZANVO_TEXT(IDS_SCRIPT_PREFS_NUMBER, 0, "Number");
ZANVO_TEXT(IDS_SCRIPT_PREFS_OPERATOR, 0, "Operator");
ZANVO_TEXT(IDS_SCRIPT_PREFS_KEYWORDS, 3010, "Custom keywords...");
ZANVO_TEXT(IDS_SCRIPT_PREFS_RESET, 0, "Reset to defaults");
ZANVO_TEXT(IDS_SCRIPT_PREFS_INCLUDES, 0, "Include files");
ZANVO_TEXT(IDS_SCRIPT_PREFS_DEFAULT_FOLDER, 3090, "Use the default folder");
ZANVO_TEXT(IDS_SCRIPT_PREFS_CHOSEN_FOLDER, 3091, "Use this folder:");

using S = ScriptEditorSettings;
// The order is also that of the size menu, whose committed position indexes this array: position 5
// gives 14. Sizes between the entries, such as 13, can only be typed.
constexpr int kFontSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72, 80, 88, 96};

// The settings as the page shows them; the colours as the colour buttons hold them.
struct EditorPrefs {
    ScriptEditorSettings settings;
    std::array<CColor, S::kColourCount> colours;

    bool operator==(const EditorPrefs& other) const { return settings == other.settings && colours == other.colours; }
};

// Converts each colour to the type that the colour buttons edit. The colours inside the settings
// member stay as they were, and from here on the separate array is the one that counts.
EditorPrefs PrefsOf(const ScriptEditorSettings& settings)
{
    EditorPrefs prefs{settings, {}};
    for (int colour = 0; colour < S::kColourCount; ++colour)
        prefs.colours[colour] = CColor(settings.colours[colour], 255);
    // An empty name stands for the font that GetFontName finds, and the page shows that name.
    // After Apply the settings therefore hold the name itself instead of the empty string.
    if (prefs.settings.fontName.isEmpty())
        prefs.settings.fontName = settings.GetFontName();
    return prefs;
}

// Starts from the copied settings so that values without a colour button pass through unchanged,
// then overwrites their colours with the edited ones.
ScriptEditorSettings SettingsOf(const EditorPrefs& prefs)
{
    ScriptEditorSettings settings = prefs.settings;
    for (int colour = 0; colour < S::kColourCount; ++colour)
        settings.colours[colour] = prefs.colours[colour].GetColorRef();
    return settings;
}

// The explicit reference return lets the form read and write the value through one accessor; a
// plain auto return would hand out a copy, and edits would be lost.
template <class T>
auto Setting(T S::*member)
{
    return [member](EditorPrefs& v) -> T& { return v.settings.*member; };
}

// The colour index is captured by value because the form calls the accessor long after this
// function has returned.
auto ColourOf(S::Colour colour)
{
    return [colour](EditorPrefs& v) -> CColor& { return v.colours[colour]; };
}

class CScriptEditorPrefsPage : public CXPropertyPage {
public:
    CScriptEditorPrefsPage() : CXPropertyPage(IDS_SCRIPT_PREFS_EDITOR)
    {
        m_form.AddControl(IDS_SCRIPT_PREFS_FONT, Setting(&S::fontName), new CFontCombo);
        m_form.Add(IDS_SCRIPT_PREFS_SIZE, Setting(&S::fontSize)).Range(1, 999);
        AddSizeMenu();
        m_form.Add(IDS_SCRIPT_PREFS_TAB_SIZE, Setting(&S::indentWidth)).Require(1, 99);
        m_form.Beside();
        m_form.AddCheck(IDS_SCRIPT_PREFS_KEEP_TABS, Setting(&S::keepTabs));

        m_form.Section(IDS_SCRIPT_PREFS_COLOURS);
        m_form.BeginTable({IDS_SCRIPT_PREFS_TEXT, IDS_SCRIPT_PREFS_BACKGROUND, IDS_SCRIPT_PREFS_SHOWN});
        AddPair(IDS_SCRIPT_PREFS_UNSELECTED, S::TextColour, S::Background);
        AddPair(IDS_SCRIPT_PREFS_SELECTED, S::SelectedText, S::SelectedBackground);
        AddPair(IDS_SCRIPT_PREFS_SELECTED_INACTIVE, S::InactiveSelectedText, S::InactiveSelectedBackground);
        // Rows given {} as text colour have a background only; AddPair leaves their first cell
        // empty.
        AddPair(IDS_SCRIPT_PREFS_CURRENT_LINE, {}, S::CurrentLineMarker);
        AddPair(IDS_SCRIPT_PREFS_TOOL_BAR, {}, S::SideStrip);
        // These colours depend on a switch that has no box in this table, so the row takes a
        // condition but no member to show as a check box.
        AddPair(IDS_SCRIPT_PREFS_ERROR, S::ErrorText, S::ErrorBackground,
                [](const EditorPrefs& v) { return v.settings.checkWhileTyping; });
        AddSwitchedPair(IDS_SCRIPT_PREFS_STATEMENT, &S::highlightStatement, {}, S::StatementBackground);
        AddSwitchedPair(IDS_SCRIPT_PREFS_OUTLINE, &S::outlining, S::OutlineLines, S::OutlineBackground);
        AddSwitchedPair(IDS_SCRIPT_PREFS_LINE_NUMBERS, &S::lineNumbers, S::LineNumberText, S::LineNumberBackground);
        AddSwitchedPair(IDS_SCRIPT_PREFS_BRACKETS, &S::matchBrackets, S::MatchedBracketText,
                        S::MatchedBracketBackground);
        m_form.EndTable();

        m_form.Section(IDS_SCRIPT_PREFS_SYNTAX);
        // The order is that of the buttons in the row, and the operator colour has to stay last
        // because the loop below ends the row with it.
        const std::pair<const ResString*, S::Colour> syntax[] = {{&IDS_SCRIPT_PREFS_KEYWORD, S::KeywordColour},
                                                                 {&IDS_SCRIPT_PREFS_COMMENT, S::CommentColour},
                                                                 {&IDS_SCRIPT_PREFS_STRING, S::StringColour},
                                                                 {&IDS_SCRIPT_PREFS_NUMBER, S::NumberColour},
                                                                 {&IDS_SCRIPT_PREFS_OPERATOR, S::OperatorColour}};
        for (const auto& [label, colour] : syntax) {
            m_form.AddControl(*label, ColourOf(colour), new CColorMenuButton);
            // Each button but the last asks for the next control to stand beside it. Without the
            // exception the row would still be open when the next section begins.
            if (colour != S::OperatorColour)
                m_form.Beside();
        }
        m_form.Section();
        m_form.AddButton(IDS_SCRIPT_PREFS_KEYWORDS, [this] {
            // The dialog changes a copy of the list, so a cancelled edit leaves the form as it
            // was. After OK the list goes in through Change, like an edit made in a field.
            QStringList keywords = m_form.Values().settings.userKeywords;
            if (EditCustomKeywords(keywords, this))
                m_form.Change([keywords](EditorPrefs& v) { v.settings.userKeywords = keywords; });
        });
        m_form.Beside();
        m_form.AddButton(IDS_SCRIPT_PREFS_RESET, [this] {
            m_form.Change([](EditorPrefs& v) {
                ScriptEditorSettings defaults;
                // Error highlighting belongs to the panel's switch, not to this page.
                defaults.checkWhileTyping = v.settings.checkWhileTyping;
                // PrefsOf rebuilds the colour array and the font name together with the settings;
                // assigning only the settings would leave the old colours on the buttons. The
                // custom keywords are reset too.
                v = PrefsOf(defaults);
            });
        });
        m_form.Edit(m_prefs);
    }

    void Load() override
    {
        // The copy is renewed before the base class loads the page. Otherwise a setting changed
        // elsewhere since the page was built, such as the panel's error switch, would be put back
        // to its old value by the next Apply.
        m_prefs = PrefsOf(GetScriptEditorSettings());
        CXPropertyPage::Load();
    }

    // The editors change only now, on Apply or OK.
    bool Apply() override
    {
        // The base class goes first and may refuse; the shared settings are then left untouched.
        if (!CXPropertyPage::Apply())
            return false;
        ScriptEditorSettings& settings = GetScriptEditorSettings();
        // Assigns into the shared object itself, which the rest of the program reads. Load after
        // Save leaves it with the values as they read back from storage.
        settings = SettingsOf(m_prefs);
        settings.Save();
        settings.Load();
        return true;
    }

private:
    // Puts a menu of common sizes beside the size field. The menu holds no value of its own: a
    // choice is written to the form's font size, just as if it had been typed.
    void AddSizeMenu()
    {
        auto* menu = new CMenuButton;
        menu->SetIcon("arrow-down");
        menu->SetDropdownArrow(false);
        for (const int size : kFontSizes)
            menu->AddItem(QString::number(size));
        m_form.Beside();
        m_form.AddWidget({}, menu);
        connect(menu, &CMenuButton::Committed, this, [this, menu] {
            // The size is looked up when the choice is made and captured by value, so the change
            // does not depend on the menu's later state.
            m_form.Change(
                [size = kFontSizes[menu->GetCommittedPosition()]](EditorPrefs& v) { v.settings.fontSize = size; });
        });
    }

    // A row of a text and a background colour, and of the switch that they depend on.
    void AddPair(const QString& label, std::optional<S::Colour> text, S::Colour background,
                 std::function<bool(const EditorPrefs&)> enabled = {}, bool S::*shown = nullptr)
    {
        // Each row fills three cells in the order of the table's headings: text colour,
        // background, switch. A missing part must skip its cell, or the parts after it would slide
        // under the wrong heading.
        m_form.TableRow(label);
        const auto add = [&](S::Colour colour) {
            auto field = m_form.AddControl({}, ColourOf(colour), new CColorMenuButton);
            // The condition applies to the colour buttons only. The check box stays usable, or a
            // switch once turned off could not be turned on again here.
            if (enabled)
                field.EnabledIf(enabled);
        };
        if (text)
            add(*text);
        else
            m_form.SkipCell();
        add(background);
        // The box has no caption in the table, so it takes the row's label as its name.
        if (shown)
            m_form.AddCheck({}, Setting(shown)).Name(label);
        else
            m_form.SkipCell();
    }

    // One member serves as both the check box value and the condition: clearing the box for line
    // numbers disables the two colour buttons of that row.
    void AddSwitchedPair(const QString& label, bool S::*member, std::optional<S::Colour> text, S::Colour background)
    {
        AddPair(
            label, text, background, [member](const EditorPrefs& v) { return v.settings.*member; }, member);
    }

    // Declared before the form, so it exists when the constructor hands it to Edit and outlives
    // the form that works on it.
    EditorPrefs m_prefs = PrefsOf(GetScriptEditorSettings());
    Form<EditorPrefs> m_form{this};
};

struct IncludeValues {
    int mode = kIncludesBesideProgram;
    QString folder;

    bool operator==(const IncludeValues&) const = default;
};

class ScriptPrefsPage : public CXPropertyPage {
public:
    ScriptPrefsPage() : CXPropertyPage(IDS_SCRIPT_PREFS_SCRIPTS)
    {
        m_form.Section(IDS_SCRIPT_PREFS_INCLUDES);
        // Both radio buttons write the same field, each with its own constant, so exactly one mode
        // can hold at a time.
        m_form.AddRadio(IDS_SCRIPT_PREFS_DEFAULT_FOLDER, &IncludeValues::mode, kIncludesBesideProgram);
        m_form.AddRadio(IDS_SCRIPT_PREFS_CHOSEN_FOLDER, &IncludeValues::mode, kIncludesInChosenFolder);
        m_form.AddControl({}, &IncludeValues::folder, new FolderEdit(u"."_qs)).EnabledIf([](const IncludeValues& v) {
            return v.mode == kIncludesInChosenFolder;
        });
        // These bindings take the place of a Load and Apply in this class. The mode is tied to a
        // stored setting, the folder to a pair of functions that read and write it.
        m_form.Store(&IncludeValues::mode, kIncludesMode);
        m_form.Store(
            &IncludeValues::folder, [] { return GetIncludesFolder(); },
            [](const QString& folder) { SetIncludesFolder(folder); });
    }

private:
    Form<IncludeValues> m_form{this};
};

} // namespace

// Gives the page out by its base class, which lets the class itself stay private to these sources.
CXPropertyPage* NewScriptEditorPrefsPage()
{
    return new CScriptEditorPrefsPage;
}

CXPropertyPage* NewScriptPrefsPage()
{
    return new ScriptPrefsPage;
}

// The page writes the settings in its own Apply, so a press of the Apply button has taken effect
// even if the sheet is then cancelled and the result is false.
bool ShowScriptEditorPreferences(QWidget* parent)
{
    CPropertySheetWithTree sheet(IDS_SCRIPT_PREFS_TITLE, parent, CPropertySheetWithTree::Look::Tabs);
    sheet.AddPage(NewScriptEditorPrefsPage());
    sheet.AddApplyButton();
    return sheet.DoModal();
}

} // namespace zanvo
