#pragma once

#include "framework/dialogs/SheetDialog.h"
#include "geometry/Matrix3.h"
#include "platform/SmartHandle.h"
#include "platform/StringTable.h"

#include <QSize>

class QCheckBox;
class QLineEdit;

namespace zanvo {

class CBitsJPEG;
class CBitsObj;
class AssetsDialog;
class CFillBitmap;
class CXPropertyPage;
class CZanvoObj;
class ImagePicture;

ZANVO_TEXT(IDS_UNABLE_TO_READ_FILE, 7445, "Unable to read the file");
ZANVO_TEXT(IDS_OPEN_IMAGE_CAPTION, 7335, "Open Image");

// The kinds of picture file, for a file dialog; the first row takes every kind.
QStringList ImageFileFilters();
// A path without an extension takes that of the filter row, counted from 1, that was chosen for it.
QString AddFilterExtension(const QString& path, int filterRow);
void ReportUnreadableImage();

// The sheet in which the user adjusts one bitmap: that of a library image or of a shape's bitmap fill. It works on
// a private copy and shows the result in two previews; only with "Preview on stage" does each change reach the live
// bitmap at once. The caller decides on return what to keep: after OK with a change the working bitmap, otherwise
// the saved one.
class ImagePropertiesDialog : public CPropertySheetWithTree {
public:
    enum StartPage { kExportPage, kAppearancePage, kEffectsPage, kCropPage, kAssetsPage };

    ImagePropertiesDialog(CZanvoObj* owner, CZanvoObj* edited, int startPage = kExportPage, QWidget* parent = nullptr);
    ~ImagePropertiesDialog() override;

    void SetBitmap(const CSmartHandle<CBitsJPEG>& bitmap);
    // Whether OK ended it.
    bool Run();

    const CSmartHandle<CBitsJPEG>& GetWorkingBitmap() const { return m_working; }
    bool HasChanged() const { return m_changed; }
    CZanvoObj* GetOwner() const { return m_owner; }

    // After every applied change: repaints the previews and, with "Preview on stage", shows it on the stage.
    void ApplyPreview();
    // Loads another picture into the working bitmap; true when one was loaded. The hint is the row of the file
    // dialog's filter, which gives a path without an extension its extension.
    bool ChangeSource(const QString& path, bool reportErrors, int typeHint = 0);
    // Reads the source again, the way it was first read.
    bool Refresh();
    void UpdateOriginal();
    void ResetAdjustments();
    void SetPreviewOnStage(bool on);

    // Puts the saved state back into the bitmap, as after Cancel, or the working one, as after OK.
    void RestoreTarget();
    void AcceptIntoTarget();

protected:
    void OnInitDialog() override;

private:
    void BuildSourceRow();
    void BuildPreviews();
    void BuildButtons();
    void ReloadPages();
    void ShowTarget(const CSmartHandle<CBitsJPEG>& from);
    void UpdateViews();
    void OpenFile();
    void OnSourceEdited();

    CZanvoObj* m_owner;
    CZanvoObj* m_edited;
    int m_startPage;
    CFillBitmap* m_fill = nullptr;
    QSize m_fillPixelSize;
    CMatrix3 m_fillMatrix;

    CSmartHandle<CBitsJPEG> m_target;
    CSmartHandle<CBitsJPEG> m_working;
    CSmartHandle<CBitsJPEG> m_saved;
    CSmartHandle<CBitsObj> m_snapshot;
    bool m_previewOnStage = false;
    bool m_changed = false;

    std::vector<CXPropertyPage*> m_pages;
    AssetsDialog* m_assets = nullptr;
    QLineEdit* m_source = nullptr;
    QString m_sourceText;
    ImagePicture* m_adjusted = nullptr;
    ImagePicture* m_exported = nullptr;
    QCheckBox* m_previewCheck = nullptr;
};

} // namespace zanvo
