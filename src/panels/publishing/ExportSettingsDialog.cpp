/*
 * Shows the export settings of one movie as a sheet of pages and writes the changed ones back as a
 * single undo step. RunExportSettings decides whether the sheet is needed and runs it; the
 * constructor builds the pages and keeps them in m_pages, which FindPage and OnOK then walk. The
 * pages hold the edits, and this code writes them to the movie only in OnOK.
 */
#include "panels/publishing/ExportSettingsDialog.h"

#include "exchange/PublishOptions.h"
#include "exchange/UploadLibrary.h"
#include "framework/look/Icons.h"
#include "model/DocObj.h"
#include "model/document/ZanvoDoc.h"
#include "platform/StringTable.h"

#include <QCheckBox>

#include <ranges>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_EXPORT_SETTINGS_TITLE, 7215, "Export Settings");
ZANVO_TEXT(IDS_DONT_SHOW_EXPORT_SETTINGS, 7494,
           "Don't show this dialog on export again\nYou can modify this setting from Tools - Preferences menu");
ZANVO_TEXT(IDS_UNDO_EXPORT_SETTINGS, 0, "Export settings for movie");

using PageMaker = ExportSettingsPage* (*)(CDocObj&);

struct PageEntry {
    ExportPage page;
    PageMaker make;
};

// The order in which they are shown; they are asked and applied in the order of ExportPage.
constexpr PageEntry kShownPages[] = {
    {ExportPage::Swf, [](CDocObj& movie) { return NewSwfExportPage(movie); }},
    {ExportPage::Html, [](CDocObj& movie) { return NewHtmlTemplatePage(movie); }},
    {ExportPage::Avi, [](CDocObj& movie) { return NewAviExportPage(movie); }},
    {ExportPage::Gif, [](CDocObj& movie) { return NewGifExportPage(movie); }},
    {ExportPage::Png, [](CDocObj& movie) { return NewPngExportPage(movie); }},
    {ExportPage::Soundtrack, [](CDocObj& movie) { return NewSoundtrackPage(movie); }},
};

} // namespace

ExportSettingsDialog::ExportSettingsDialog(CDocObj& movie, ExportPage start, bool offerSwitch, QWidget* parent)
    : CPropertySheetWithTree(IDS_EXPORT_SETTINGS_TITLE, parent), m_movie(movie)
{
    for (const PageEntry& entry : kShownPages)
        m_pages.emplace_back(entry.page, AddPage(entry.make(movie)));
    if (GetUploadLibrary().IsBound())
        m_pages.emplace_back(ExportPage::Ftp, AddPage(NewUploadListPage(movie)));
    // AddPage has already fixed the order shown, so sorting changes only the order in which OnOK
    // walks the pages: Soundtrack (3) is added after Png (5) but comes before Gif (4) here.
    std::ranges::sort(m_pages, {}, [](const auto& entry) { return static_cast<int>(entry.first); });
    // A start page can be absent, as Ftp is while the upload library is not bound; the sheet then
    // opens at the SWF page, which is always added.
    Sheet().SetActivePage(FindPage(start) ? FindPage(start) : FindPage(ExportPage::Swf));
    if (offerSwitch) {
        // Its second line says where the switch can be turned back.
        m_dontShow = new QCheckBox(IDS_DONT_SHOW_EXPORT_SETTINGS);
        m_dontShow->setObjectName(u"dontShowOnExport"_qs);
        m_dontShow->setChecked(!kOptionShowExportSettings.Get());
        AddWidget(m_dontShow);
    }
    SetResizable();
}

ExportSettingsPage* ExportSettingsDialog::FindPage(ExportPage page) const
{
    const auto found = std::ranges::find(m_pages, page, &std::pair<ExportPage, ExportSettingsPage*>::first);
    return found == m_pages.end() ? nullptr : found->second;
}

bool ExportSettingsDialog::IsDontShowChecked() const
{
    return m_dontShow && m_dontShow->isChecked();
}

bool ExportSettingsDialog::OnOK()
{
    std::vector<const ExportSettingsPage*> pages;
    for (const auto& entry : m_pages)
        pages.push_back(entry.second);
    // Pressing OK without a change leaves no undo step and does not mark the movie as modified.
    if (std::ranges::none_of(pages, &ExportSettingsPage::IsModifiedFromMovie))
        return true;
    const CDocUpdateBatch batch(m_movie.GetDocument());
    const WaitCursor wait;
    // The undo step has to be recorded before the first page writes, while the movie still holds
    // its old settings.
    m_movie.RecordDocumentUndo(IDS_UNDO_EXPORT_SETTINGS);
    for (const ExportSettingsPage* page : pages) {
        // Each page is asked again just before its turn, against the movie as the earlier pages
        // left it.
        if (page->IsModifiedFromMovie())
            page->ApplyToMovie(m_movie);
    }
    m_movie.SetModified();
    m_movie.UpdateDocumentViews();
    return true;
}

bool RunExportSettings(CZanvoDoc* document, ExportPage start, bool offerSwitch)
{
    // The option counts only before an export; without `offerSwitch` the sheet appears whatever it
    // says.
    if (offerSwitch && !kOptionShowExportSettings.Get())
        return true;
    CDocObj* movie = document ? document->GetDocObj() : nullptr;
    if (!movie)
        return false;
    ExportSettingsDialog sheet(*movie, start, offerSwitch);
    const bool accepted = sheet.DoModal();
    // Cancel keeps the switch too.
    if (offerSwitch)
        kOptionShowExportSettings.Set(!sheet.IsDontShowChecked());
    return accepted;
}

} // namespace zanvo
