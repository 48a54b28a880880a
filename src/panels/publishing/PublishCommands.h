#pragma once

#include <QString>

#include <functional>

namespace zanvo {

class CZanvoDoc;

// What an export asks the user for: a file to write.
struct ExportFileRequest {
    QString title;
    QString proposal; // a path
    QString filter;
    int kind = 0;                // what the dialog remembers its state by
    bool* upload = nullptr;      // when given, the dialog offers the FTP upload and sets whether it was ticked
    bool overwritePrompt = true; // choosing an existing file asks whether to replace it
};

// Answers the chosen path, or nothing when the user cancels. Tests put their own in its place.
std::function<QString(const ExportFileRequest&)>& ExportFileChooser();

// The export commands, each of the active movie. Each answers whether it wrote its files.
bool OnExportHtmlAndSwf(CZanvoDoc& document);
bool ExportSwfWithDialog(CZanvoDoc& document);
bool ExportProjectorWithDialog(CZanvoDoc& document);
bool OnTestInBrowser(CZanvoDoc& document);
bool OnTestInPlayer(CZanvoDoc& document);
void ShowExportReport(CZanvoDoc& document);

// After a save: exports the SWF too, as the preferences say, unless it was exported since the last change.
void ExportAfterSave(CZanvoDoc& document);

// After a page has been exported: opens it for editing as the preferences say, or asks.
void OfferToEditPage(const QString& pagePath);

} // namespace zanvo
