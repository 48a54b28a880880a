#pragma once

#include "framework/controls/Choice.h"
#include "framework/dialogs/SheetDialog.h"

class QCheckBox;

namespace zanvo {

class CDocObj;
class CZanvoDoc;

// The pages in the order of their start codes, which is not the order in which they are shown.
enum class ExportPage { Swf = 0, Html = 1, Avi = 2, Soundtrack = 3, Gif = 4, Png = 5, Ftp = 6 };

// A page of the sheet: it edits a copy of some of the movie's settings, and the sheet writes them.
class ExportSettingsPage : public CXPropertyPage {
public:
    using CXPropertyPage::CXPropertyPage;

    virtual bool IsModifiedFromMovie() const = 0;
    virtual void ApplyToMovie(CDocObj& movie) const = 0;
};

// Every per-movie export setting, written into the movie in one undo step when OK is pressed.
class ExportSettingsDialog : public CPropertySheetWithTree {
public:
    // With `offerSwitch` the sheet comes before an export and offers not to come again.
    ExportSettingsDialog(CDocObj& movie, ExportPage start, bool offerSwitch, QWidget* parent = nullptr);

    ExportSettingsPage* FindPage(ExportPage page) const;
    // Whether the switch is offered and set.
    bool IsDontShowChecked() const;

protected:
    bool OnOK() override;

private:
    CDocObj& m_movie;
    std::vector<std::pair<ExportPage, ExportSettingsPage*>> m_pages;
    QCheckBox* m_dontShow = nullptr;
};

// Shows the sheet for the active movie. An export goes on only when this answers true; with `offerSwitch` and the
// switch set, it answers true at once.
bool RunExportSettings(CZanvoDoc* document, ExportPage start, bool offerSwitch);

// The pages, for the sheet and for tests.
ExportSettingsPage* NewSwfExportPage(const CDocObj& movie);
ExportSettingsPage* NewHtmlTemplatePage(CDocObj& movie);
ExportSettingsPage* NewAviExportPage(CDocObj& movie);
ExportSettingsPage* NewGifExportPage(CDocObj& movie);
ExportSettingsPage* NewPngExportPage(CDocObj& movie);
ExportSettingsPage* NewSoundtrackPage(const CDocObj& movie);
// The formats of the program's MP3 list that the soundtrack can have at a choice of sample rate and of channels
// (lowest and highest resolved by the movie's sounds), for a choice list, and the one that stands for `selected`
// among them: itself, else the nearest in quality.
struct SoundtrackMp3Rows {
    Choices rows;
    int selected = -1;
};
SoundtrackMp3Rows SoundtrackMp3Choices(const CDocObj& movie, int sampleRateChoice, int channelsChoice, int selected);
// Only while the upload library is bound.
ExportSettingsPage* NewUploadListPage(const CDocObj& movie);

} // namespace zanvo
