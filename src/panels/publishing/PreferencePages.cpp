#include "exchange/MovieTests.h"
#include "exchange/PublishOptions.h"
#include "framework/controls/FolderEdit.h"
#include "framework/form/Form.h"
#include "framework/standard/AboutDlg.h"
#include "model/document/Templates.h"
#include "panels/color/ColorButton.h"
#include "panels/publishing/PreferencesDialog.h"
#include "platform/FileSpec.h"
#include "platform/Options.h"
#include "stage/timeline/TimelineOptions.h"
#include "stage/timeline/TimelinePainter.h"
#include "stage/view/Zoom.h"
#include "stage/workspace/DisplayOptions.h"

#include <QDir>
#include <QDirIterator>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_APPEARANCE_PREFS_TITLE, 0, "Appearance");
ZANVO_TEXT(IDS_PREFS_BACKGROUND_COLOR, 0, "Background of the timeline and layout panels:");
ZANVO_TEXT(IDS_PREFS_HIGHLIGHT_COLOR, 0, "Handles, bounding boxes, points and motion paths:");
ZANVO_TEXT(IDS_PREFS_KEYFRAME_COLOR, 0, "The same at a keyframe:");
ZANVO_TEXT(IDS_PREFS_SPECIAL_HANDLE_COLOR, 0, "Special handles (of auto shapes):");
ZANVO_TEXT(IDS_PREFS_DISABLED_COLOR, 0, "Unselected text, locked and hidden objects:");
ZANVO_TEXT(IDS_PREFS_WAVEFORM, 0, "Timeline waveforms");
ZANVO_TEXT(IDS_PREFS_WAVEFORM_FOREGROUND, 0, "Waveform:");
ZANVO_TEXT(IDS_PREFS_WAVEFORM_CURRENT, 0, "Background in selected frames:");
ZANVO_TEXT(IDS_PREFS_WAVEFORM_BACKGROUND, 0, "Background:");
ZANVO_TEXT(IDS_PREFS_INITIAL_ZOOM, 0, "Zoom to 100% when a movie is opened");
ZANVO_TEXT(IDS_PREFS_SHOW_THUMBNAILS, 0, "Show thumbnails in the outline, timeline and content panels");
ZANVO_TEXT(IDS_PREFS_SHOW_STARTUP, 0, "Show the startup screen");
ZANVO_TEXT(IDS_PREFS_RESET_COLORS, 0, "Reset to Default Colors");
ZANVO_TEXT(IDS_TIP_PREFS_BACKGROUND_COLOR, 1164,
           "The colour behind the timeline and the layout panel\nBackground of the timeline and layout panels");
ZANVO_TEXT(IDS_TIP_PREFS_HIGHLIGHT_COLOR, 1821,
           "The colour of handles, bounding boxes, points and motion paths on the stage\nHighlight colour");
ZANVO_TEXT(IDS_TIP_PREFS_KEYFRAME_COLOR, 1917,
           "The colour of handles and bounding boxes while the object is at a keyframe\nKeyframe colour");
ZANVO_TEXT(IDS_TIP_PREFS_SPECIAL_HANDLE_COLOR, 2830,
           "The colour of the special handles, those that change an auto shape\nSpecial handle colour");
ZANVO_TEXT(IDS_TIP_PREFS_DISABLED_COLOR, 2831,
           "The colour of unselected text and of locked or hidden objects\nColour of disabled objects");
ZANVO_TEXT(IDS_TIP_PREFS_WAVEFORM_FOREGROUND, 1230, "The colour of sound waveforms in the timeline\nWaveform colour");
ZANVO_TEXT(IDS_TIP_PREFS_WAVEFORM_CURRENT, 1167,
           "The colour behind sound waveforms in the selected frames of the timeline\nWaveform background in "
           "selected frames");
ZANVO_TEXT(IDS_TIP_PREFS_WAVEFORM_BACKGROUND, 1169,
           "The colour behind sound waveforms in the timeline\nWaveform background");
ZANVO_TEXT(IDS_TIP_PREFS_INITIAL_ZOOM, 3208,
           "Show a movie at its actual size when it is opened, instead of fitting its stage into the window\nZoom to "
           "100% on open");
ZANVO_TEXT(IDS_TIP_PREFS_SHOW_THUMBNAILS, 2362,
           "Show small pictures of the objects in the outline, timeline and content panels\nShow thumbnails");
ZANVO_TEXT(IDS_TIP_PREFS_SHOW_STARTUP, 2782,
           "Show the start page when the program starts and when the last movie is closed\nShow the startup screen");
ZANVO_TEXT(IDS_TIP_PREFS_RESET_COLORS, 33281,
           "Set every colour of this page back to its default\nReset to default colours");

ZANVO_TEXT(IDS_TEMPLATE_PREFS_TITLE, 0, "Templates");
ZANVO_TEXT(IDS_PREFS_MOVIE_TEMPLATES, 0, "Movie templates");
ZANVO_TEXT(IDS_PREFS_HTML_TEMPLATES, 0, "HTML templates");
ZANVO_TEXT(IDS_PREFS_DEFAULT_FOLDER, 0, "Use the default template folder");
ZANVO_TEXT(IDS_PREFS_NAMED_FOLDER, 0, "Specify a template folder:");
ZANVO_TEXT(IDS_TIP_PREFS_DEFAULT_FOLDER, 0, "Use the default template folder");
ZANVO_TEXT(IDS_TIP_PREFS_NAMED_FOLDER, 0, "Specify a template folder");
ZANVO_TEXT(IDS_TIP_PREFS_BROWSE_FOLDER, 0, "Browse for a template folder");
ZANVO_TEXT(IDS_TEMPLATES_FOLDER_TITLE, 7479, "Templates folder");
ZANVO_TEXT(IDS_HTML_TEMPLATES_FOLDER_TITLE, 7601, "HTML templates folder");
ZANVO_TEXT(IDS_PREFS_DEFAULT_MOVIE_TEMPLATE, 0, "Template of new movies:");
ZANVO_TEXT(IDS_PREFS_DEFAULT_HTML_TEMPLATE, 0, "Template for export:");
ZANVO_TEXT(IDS_PREFS_TEST_TEMPLATE, 0, "Template for Test in Browser:");

ZANVO_TEXT(IDS_EXPORT_PREFS_TITLE, 0, "Export");
ZANVO_TEXT(IDS_PREFS_ON_SAVE, 0, "When the movie is saved:");
ZANVO_TEXT(IDS_PREFS_ON_SAVE_CHOICES, 0, "Always export SWF|Ask|Do not export SWF");
ZANVO_TEXT(IDS_TIP_PREFS_ON_SAVE, 1655, "Export the SWF file whenever changes are saved to the ZVO file");
ZANVO_TEXT(IDS_TIP_PREFS_SHOW_EXPORT_SETTINGS, 2873,
           "Show the export settings each time a movie is exported, so that they can be checked\nShow the export "
           "settings");
ZANVO_TEXT(IDS_TIP_PREFS_AFTER_HTML, 3171,
           "Whether an exported HTML page is opened for editing, or you are asked first\nAfter an HTML export");
ZANVO_TEXT(IDS_PREFS_SHOW_EXPORT_SETTINGS, 0, "Show the export settings on export");
ZANVO_TEXT(IDS_PREFS_AFTER_HTML, 0, "After an HTML export:");
ZANVO_TEXT(IDS_PREFS_AFTER_HTML_CHOICES, 0, "Always edit HTML|Ask|Do not edit HTML");

ZANVO_TEXT(IDS_PLAYER_PREFS_TITLE, 0, "Player");
ZANVO_TEXT(IDS_PREFS_TEST_FOLDER, 0, "Test and load movie folder");
ZANVO_TEXT(IDS_PREFS_FOLDER_MOVIES, 0, "Movie documents folder");
ZANVO_TEXT(IDS_PREFS_FOLDER_SWF, 0, "SWF export folder");
ZANVO_TEXT(IDS_PREFS_FOLDER_HTML, 0, "HTML export folder");
ZANVO_TEXT(IDS_PREFS_FOLDER_OWN, 0, "Specified folder:");
ZANVO_TEXT(IDS_LOAD_MOVIE_FOLDER_TITLE, 7301, "Load Movie folder");
ZANVO_TEXT(IDS_PREFS_FOLDER_MISSING, 0, "Enter the folder in which movies are tested and loaded, or choose another.");
ZANVO_TEXT(IDS_PREFS_FOLDER_NOTE, 0,
           "This folder is used by \"Test in Player\", and by loadMovie() operations when loading files. A played "
           "movie reads files and starts programs only from its own folder and this one.");
ZANVO_TEXT(IDS_PREFS_TEST_PLAYER, 0, "Test player");
ZANVO_TEXT(IDS_PREFS_VERSION_PLAYER, 0, "Use the player that matches the export version setting");
ZANVO_TEXT(IDS_PREFS_CUSTOM_PLAYER, 0, "Custom player:");

// The accessors of each colour of the appearance page, in the order shown.
struct ColorRow {
    const ResString& label;
    const ResString& tip;
    ColorRef (*get)();
    void (*set)(ColorRef);
    ColorRef (*factory)();
};

const ColorRow kPanelColors[] = {
    {IDS_PREFS_BACKGROUND_COLOR, IDS_TIP_PREFS_BACKGROUND_COLOR, [] { return kOptionBackgroundColor.Get(); },
     [](ColorRef color) { kOptionBackgroundColor.Set(color); }, [] { return kOptionBackgroundColor.defaultValue; }},
    {IDS_PREFS_HIGHLIGHT_COLOR, IDS_TIP_PREFS_HIGHLIGHT_COLOR, GetOptionHighlightColor, SetOptionHighlightColor,
     GetDefaultHighlightColor},
    {IDS_PREFS_KEYFRAME_COLOR, IDS_TIP_PREFS_KEYFRAME_COLOR, GetOptionKeyFrameColor, SetOptionKeyFrameColor,
     GetDefaultKeyFrameColor},
    {IDS_PREFS_SPECIAL_HANDLE_COLOR, IDS_TIP_PREFS_SPECIAL_HANDLE_COLOR, GetOptionSpecialHandleColor,
     SetOptionSpecialHandleColor, GetDefaultSpecialHandleColor},
    {IDS_PREFS_DISABLED_COLOR, IDS_TIP_PREFS_DISABLED_COLOR, GetOptionDisabledColor, SetOptionDisabledColor,
     GetDefaultDisabledColor},
};

// The waveform's colours are stored together, and the background follows the system colours until it is set.
struct WaveformRow {
    const ResString& label;
    const ResString& tip;
    ColorRef WaveformColorRefs::*member;
};

const WaveformRow kWaveformColors[] = {
    {IDS_PREFS_WAVEFORM_FOREGROUND, IDS_TIP_PREFS_WAVEFORM_FOREGROUND, &WaveformColorRefs::foreground},
    {IDS_PREFS_WAVEFORM_CURRENT, IDS_TIP_PREFS_WAVEFORM_CURRENT, &WaveformColorRefs::current},
    {IDS_PREFS_WAVEFORM_BACKGROUND, IDS_TIP_PREFS_WAVEFORM_BACKGROUND, &WaveformColorRefs::background},
};

WaveformColorRefs GetDefaultWaveformColorRefs()
{
    const WaveformColors colors = GetDefaultWaveformColors();
    return {CColor(colors.foreground).GetColorRef(), CColor(colors.background).GetColorRef(),
            CColor(colors.current).GetColorRef()};
}

struct AppearanceValues {
    std::array<ColorRef, std::size(kPanelColors)> colors{};
    WaveformColorRefs waveform{};
    bool actualSizeOnOpen = false;
    bool showThumbnails = false;
    bool showStartupScreen = true;

    bool operator==(const AppearanceValues&) const = default;
};

// Colours and switches of the editor's look.
class CUIPrefsPage : public CXPropertyPage {
public:
    CUIPrefsPage();
};

CUIPrefsPage::CUIPrefsPage() : CXPropertyPage(IDS_APPEARANCE_PREFS_TITLE)
{
    auto& form = *new Form<AppearanceValues>(this);
    const auto addColor = [&form](const ResString& label, const ResString& tip, auto get, auto set) {
        form.AddControl(label, Via([get](const AppearanceValues& v) { return CColor(get(v), 255); }, set),
                        new CColorMenuButton(ColorUse::Interface))
            .Tip(tip);
    };
    for (size_t index = 0; index < std::size(kPanelColors); ++index) {
        const ColorRow& row = kPanelColors[index];
        addColor(
            row.label, row.tip, [index](const AppearanceValues& v) { return v.colors[index]; },
            [index](AppearanceValues& v, const CColor& color) { v.colors[index] = color.GetColorRef(); });
        form.Store(
            [index](AppearanceValues & v) -> auto& { return v.colors[index]; }, row.get, row.set);
    }
    form.Section(IDS_PREFS_WAVEFORM);
    for (const auto& [label, tip, member] : kWaveformColors) {
        addColor(
            label, tip, [member](const AppearanceValues& v) { return v.waveform.*member; },
            [member](AppearanceValues& v, const CColor& color) { v.waveform.*member = color.GetColorRef(); });
    }
    form.Store(&AppearanceValues::waveform, GetWaveformColorRefs, [](const WaveformColorRefs& colors) {
        SetWaveformColors(colors.foreground, colors.background, colors.current);
    });
    form.Section();
    form.AddCheck(IDS_PREFS_INITIAL_ZOOM, &AppearanceValues::actualSizeOnOpen).Tip(IDS_TIP_PREFS_INITIAL_ZOOM);
    form.Store(
        &AppearanceValues::actualSizeOnOpen, [] { return GetInitialZoomSetting() == InitialZoom::ActualSize; },
        [](bool on) { SetInitialZoomSetting(on ? InitialZoom::ActualSize : InitialZoom::FitStage); });
    form.AddCheck(IDS_PREFS_SHOW_THUMBNAILS, &AppearanceValues::showThumbnails).Tip(IDS_TIP_PREFS_SHOW_THUMBNAILS);
    form.Store(
        &AppearanceValues::showThumbnails, [] { return kOptionShowFormatting.Get(); }, SetOptionShowFormatting);
    form.AddCheck(IDS_PREFS_SHOW_STARTUP, &AppearanceValues::showStartupScreen).Tip(IDS_TIP_PREFS_SHOW_STARTUP);
    form.Store(&AppearanceValues::showStartupScreen, IsStartupScreenOn, SetStartupScreenOn);
    form.AddButton(IDS_PREFS_RESET_COLORS,
                   [&form] {
                       form.Change([](AppearanceValues& v) {
                           for (size_t index = 0; index < std::size(kPanelColors); ++index)
                               v.colors[index] = kPanelColors[index].factory();
                           v.waveform = GetDefaultWaveformColorRefs();
                       });
                   })
        .Tip(IDS_TIP_PREFS_RESET_COLORS);
    form.Edit([] { return AppearanceValues(); }, [](const AppearanceValues&) {});
}

// Template names below a folder, without extension.
QStringList MovieTemplatesIn(const QString& folder)
{
    QStringList names;
    QDirIterator files(folder, {u"*"_qs + kMovieExtension.toString()}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        names.append(QDir(folder).relativeFilePath(files.next()));
    names.sort(Qt::CaseInsensitive);
    return names;
}

struct TemplateValues {
    bool movieFolderNamed = false;
    QString movieFolder;
    QString defaultMovieTemplate;
    bool htmlFolderNamed = false;
    QString htmlFolder;
    QString defaultHtmlTemplate;
    QString testTemplate;

    QString MovieFolder() const { return movieFolderNamed ? movieFolder : GetDefaultTemplatesFolder(); }
    QString HtmlFolder() const { return htmlFolderNamed ? htmlFolder : GetDefaultHTMLTemplatesFolder(); }
    bool operator==(const TemplateValues&) const = default;
};

TemplateValues ReadTemplateValues()
{
    return {kOptionTemplatesMode.Get(),
            kOptionTemplatesFolder.Get().isEmpty() ? GetDefaultTemplatesFolder() : kOptionTemplatesFolder.Get(),
            GetOptionDefaultTemplate(),
            kOptionHtmlTemplatesMode.Get(),
            kOptionHtmlTemplatesFolder.Get().isEmpty() ? GetDefaultHTMLTemplatesFolder()
                                                       : kOptionHtmlTemplatesFolder.Get(),
            GetOptionDefaultHTMLTemplate(),
            GetOptionTestInBrowserTemplate()};
}

void WriteTemplateValues(const TemplateValues& v)
{
    kOptionTemplatesMode.Set(v.movieFolderNamed);
    kOptionTemplatesFolder.Set(v.movieFolder);
    SetOptionDefaultTemplate(v.defaultMovieTemplate);
    kOptionHtmlTemplatesMode.Set(v.htmlFolderNamed);
    kOptionHtmlTemplatesFolder.Set(v.htmlFolder);
    SetOptionDefaultHTMLTemplate(v.defaultHtmlTemplate);
    SetOptionTestInBrowserTemplate(v.testTemplate);
}

// A drop-down of the templates in the folder that the page shows now; the name typed before stays offered.
Choices TemplateChoices(const QStringList& names, const QString& current)
{
    QStringList all = names;
    if (!current.isEmpty() && !all.contains(current))
        all.prepend(current);
    Choices choices;
    for (const QString& name : all)
        choices.emplace_back(choices.size(), name);
    return choices;
}

template <class Names>
auto ByName(QString TemplateValues::*member, Names names)
{
    return Via<std::function<int(const TemplateValues&)>, std::function<void(TemplateValues&, int)>>(
        [member, names](const TemplateValues& v) {
            QStringList all = names(v);
            if (!(v.*member).isEmpty() && !all.contains(v.*member))
                all.prepend(v.*member);
            return static_cast<int>(all.indexOf(v.*member));
        },
        [member, names](TemplateValues& v, int index) {
            QStringList all = names(v);
            if (!(v.*member).isEmpty() && !all.contains(v.*member))
                all.prepend(v.*member);
            v.*member = all.value(index);
        });
}

// The folders of movie and HTML templates, and the templates that are used unless a movie names another.
class CTemplatePrefsPage : public CXPropertyPage {
public:
    CTemplatePrefsPage();
};

CTemplatePrefsPage::CTemplatePrefsPage() : CXPropertyPage(IDS_TEMPLATE_PREFS_TITLE)
{
    auto& form = *new Form<TemplateValues>(this);
    const auto movieNames = [](const TemplateValues& v) { return MovieTemplatesIn(v.MovieFolder()); };
    const auto htmlNames = [](const TemplateValues& v) {
        return ListHtmlTemplates(WithTrailingSeparator(v.HtmlFolder()));
    };

    form.Section(IDS_PREFS_MOVIE_TEMPLATES);
    // Another folder has other templates, so the choice starts again.
    const auto clearMovie = [](TemplateValues& v) { v.defaultMovieTemplate.clear(); };
    form.AddRadio(IDS_PREFS_DEFAULT_FOLDER, &TemplateValues::movieFolderNamed, false)
        .Tip(IDS_TIP_PREFS_DEFAULT_FOLDER)
        .OnChange(clearMovie);
    form.AddRadio(IDS_PREFS_NAMED_FOLDER, &TemplateValues::movieFolderNamed, true)
        .Tip(IDS_TIP_PREFS_NAMED_FOLDER)
        .OnChange(clearMovie);
    form.Indent();
    form.AddControl({}, &TemplateValues::movieFolder, new FolderEdit(IDS_TEMPLATES_FOLDER_TITLE))
        .Tip(IDS_TIP_PREFS_BROWSE_FOLDER)
        .EnabledIf(&TemplateValues::movieFolderNamed)
        .OnChange(clearMovie);
    form.AddChoice(
        IDS_PREFS_DEFAULT_MOVIE_TEMPLATE, ByName(&TemplateValues::defaultMovieTemplate, movieNames),
        [movieNames](const TemplateValues& v) { return TemplateChoices(movieNames(v), v.defaultMovieTemplate); });

    form.Section(IDS_PREFS_HTML_TEMPLATES);
    const auto clearHtml = [](TemplateValues& v) { v.defaultHtmlTemplate = v.testTemplate = QString(); };
    form.AddRadio(IDS_PREFS_DEFAULT_FOLDER, &TemplateValues::htmlFolderNamed, false).OnChange(clearHtml);
    form.AddRadio(IDS_PREFS_NAMED_FOLDER, &TemplateValues::htmlFolderNamed, true).OnChange(clearHtml);
    form.Indent();
    form.AddControl({}, &TemplateValues::htmlFolder, new FolderEdit(IDS_HTML_TEMPLATES_FOLDER_TITLE))
        .EnabledIf(&TemplateValues::htmlFolderNamed)
        .OnChange(clearHtml);
    form.AddChoice(
        IDS_PREFS_DEFAULT_HTML_TEMPLATE, ByName(&TemplateValues::defaultHtmlTemplate, htmlNames),
        [htmlNames](const TemplateValues& v) { return TemplateChoices(htmlNames(v), v.defaultHtmlTemplate); });
    form.AddChoice(IDS_PREFS_TEST_TEMPLATE, ByName(&TemplateValues::testTemplate, htmlNames),
                   [htmlNames](const TemplateValues& v) { return TemplateChoices(htmlNames(v), v.testTemplate); });
    form.Edit(ReadTemplateValues, WriteTemplateValues);
}

enum AskChoice { kAlways, kAsk, kNever };

// Ask wins over always; choosing ask leaves the other switch as it was.
int ReadAskChoice(const Option<bool>& always, const Option<bool>& ask)
{
    return ask.Get() ? kAsk : always.Get() ? kAlways : kNever;
}

void WriteAskChoice(int choice, const Option<bool>& always, const Option<bool>& ask)
{
    ask.Set(choice == kAsk);
    if (choice != kAsk)
        always.Set(choice == kAlways);
}

struct ExportPrefs {
    int onSave = kAsk;
    bool showSettings = true;
    int afterHtml = kAsk;

    bool operator==(const ExportPrefs&) const = default;
};

// What happens around saving and exporting.
class CExportPrefsPage : public CXPropertyPage {
public:
    CExportPrefsPage();
};

CExportPrefsPage::CExportPrefsPage() : CXPropertyPage(IDS_EXPORT_PREFS_TITLE)
{
    auto& form = *new Form<ExportPrefs>(this);
    form.AddChoice(IDS_PREFS_ON_SAVE, &ExportPrefs::onSave, ByPosition(IDS_PREFS_ON_SAVE_CHOICES().split(u'|')))
        .Tip(IDS_TIP_PREFS_ON_SAVE);
    form.Store(
        &ExportPrefs::onSave, [] { return ReadAskChoice(kOptionExportOnSave, kOptionAskAboutExportOnSave); },
        [](int choice) { WriteAskChoice(choice, kOptionExportOnSave, kOptionAskAboutExportOnSave); });
    form.AddCheck(IDS_PREFS_SHOW_EXPORT_SETTINGS, &ExportPrefs::showSettings).Tip(IDS_TIP_PREFS_SHOW_EXPORT_SETTINGS);
    form.Store(&ExportPrefs::showSettings, kOptionShowExportSettings);
    form.AddChoice(IDS_PREFS_AFTER_HTML, &ExportPrefs::afterHtml,
                   ByPosition(IDS_PREFS_AFTER_HTML_CHOICES().split(u'|')))
        .Tip(IDS_TIP_PREFS_AFTER_HTML);
    form.Store(
        &ExportPrefs::afterHtml, [] { return ReadAskChoice(kOptionEditHtmlOnExport, kOptionAskAboutEditHtmlOnExport); },
        [](int choice) { WriteAskChoice(choice, kOptionEditHtmlOnExport, kOptionAskAboutEditHtmlOnExport); });
    form.Edit([] { return ExportPrefs(); }, [](const ExportPrefs&) {});
}

// The folder choices of the player page, in the order shown.
constexpr FolderKind kTestFolderKinds[] = {FolderKind::Movie, FolderKind::SwfExport, FolderKind::HtmlExport,
                                           FolderKind::UserWorking};

struct PlayerPrefs {
    int folderChoice = 1;
    QString ownFolder;
    bool customPlayer = false;
    int playerIndex = 0;

    bool operator==(const PlayerPrefs&) const = default;
};

class CPlayerPrefsPage : public CXPropertyPage {
public:
    CPlayerPrefsPage() : CXPropertyPage(IDS_PLAYER_PREFS_TITLE), m_players(ListPlayerPrograms())
    {
        auto& form = m_form;
        const auto isOwn = [](const PlayerPrefs& v) { return v.folderChoice == 3; };
        form.Section(IDS_PREFS_TEST_FOLDER);
        form.AddRadios({}, &PlayerPrefs::folderChoice,
                       ByPosition({IDS_PREFS_FOLDER_MOVIES(), IDS_PREFS_FOLDER_SWF(), IDS_PREFS_FOLDER_HTML(),
                                   IDS_PREFS_FOLDER_OWN()}));
        // The other choices show the folder that they stand for.
        form.AddControl({},
                        Via(
                            [](const PlayerPrefs& v) {
                                return v.folderChoice == 3 ? v.ownFolder
                                                           : GetFolderOption(kTestFolderKinds[v.folderChoice]);
                            },
                            [](PlayerPrefs& v, const QString& folder) {
                                if (v.folderChoice == 3)
                                    v.ownFolder = folder;
                            }),
                        new FolderEdit(IDS_LOAD_MOVIE_FOLDER_TITLE))
            .Name("testFolder")
            .EnabledIf(isOwn)
            .Check([](const PlayerPrefs& v) {
                return v.folderChoice == 3 && v.ownFolder.trimmed().isEmpty() ? IDS_PREFS_FOLDER_MISSING.Text()
                                                                              : QString();
            });
        form.AddNote(IDS_PREFS_FOLDER_NOTE);
        form.Section(IDS_PREFS_TEST_PLAYER);
        form.AddRadio(IDS_PREFS_VERSION_PLAYER, &PlayerPrefs::customPlayer, false);
        form.AddRadio(IDS_PREFS_CUSTOM_PLAYER, &PlayerPrefs::customPlayer, true).EnabledIf([this] {
            return !m_players.isEmpty();
        });
        form.Beside();
        form.AddChoice({}, &PlayerPrefs::playerIndex, ByPosition(m_players))
            .Name("player")
            .EnabledIf([this](const PlayerPrefs& v) { return v.customPlayer && !m_players.isEmpty(); });
        form.Edit([this] { return Read(); }, [this](const PlayerPrefs& v) { Write(v); });
    }

    void OnSetActive() override { m_shown = true; }

    // The form writes only what was changed; a custom player that is gone was shown as the version's one, and
    // saving the page as it was shown forgets it.
    bool Apply() override
    {
        if (!CXPropertyPage::Apply())
            return false;
        if (m_shown && !m_form.Values().customPlayer && !UsesVersionPlayer())
            ClearOptionCustomPlayer();
        return true;
    }

private:
    PlayerPrefs Read() const
    {
        const auto kind = std::ranges::find(kTestFolderKinds, GetOptionTmpMode());
        PlayerPrefs v{.folderChoice = kind == std::end(kTestFolderKinds) ? 1 : int(kind - std::begin(kTestFolderKinds)),
                      .ownFolder = GetOptionTmpFolder()};
        // A player that is gone gives way to the one of the movie's version.
        const qsizetype index = m_players.indexOf(GetOptionCustomPlayer());
        v.customPlayer = index >= 0;
        v.playerIndex = std::max<int>(index, 0);
        return v;
    }

    void Write(const PlayerPrefs& v) const
    {
        SetOptionTmpMode(kTestFolderKinds[v.folderChoice]);
        SetOptionTmpFolder(v.ownFolder);
        if (v.customPlayer && !m_players.isEmpty())
            SetOptionCustomPlayer(m_players.value(v.playerIndex));
        else
            ClearOptionCustomPlayer();
    }

    QStringList m_players;
    bool m_shown = false;
    Form<PlayerPrefs> m_form{this};
};

} // namespace

CXPropertyPage* NewAppearancePrefsPage()
{
    return new CUIPrefsPage;
}

CXPropertyPage* NewTemplatePrefsPage()
{
    return new CTemplatePrefsPage;
}

CXPropertyPage* NewExportPrefsPage()
{
    return new CExportPrefsPage;
}

CXPropertyPage* NewPlayerPrefsPage()
{
    return new CPlayerPrefsPage;
}

} // namespace zanvo
