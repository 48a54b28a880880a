#pragma once

#include <QFileDialog>

class QCheckBox;
class QTimer;

namespace zanvo {

class CMOVView;
class CPicture;

// Options of the program's file dialog.
enum FileDialogOption : unsigned {
    FDX_FILES = 0x01,
    FDX_PREVIEW = 0x02,
    FDX_FTPUPLOAD = 0x04,
    FDX_FILTERINDEX = 0x08,
    FDX_NOLOCATION = 0x10,
    FDX_NOBACKUPEXT = 0x20,
};

// What a caller asks of the dialog beside its options.
enum FileDialogFlag : unsigned {
    kNoFileFlags = 0,
    // A save dialog asks before it lets an existing file be chosen.
    kOverwritePrompt = 0x2,
};

// The kinds of use, each of which remembers its own folder, filter and preview.
enum FileDialogKind : int {
    kFileKindVideo = 41002,
    kFileKindSound = 41003,
    kFileKindImage = 41004,
    kFileKindAnimation = 41005,
    kFileKindVector = 41006,
    kFileKindText = 41007,
};

// The program's open and save dialog: Qt's own, with a preview of the chosen file beside the list (a video plays in
// a movie view of its own) and, per kind of use, the folder, the filter and the preview state remembered.
class CFileDialogEx : public QFileDialog {
public:
    // `filter` is a "|"-separated list of names and patterns that ends in "||".
    CFileDialogEx(bool open, const QString& filter, QWidget* parent, unsigned options,
                  unsigned flags = kOverwritePrompt);

    void SetKind(int kind);
    // Runs the dialog and keeps what the kind remembers.
    int DoModal();
    // With FDX_FTPUPLOAD: whether the user asked for the chosen file to be uploaded.
    bool IsFtpUploadOn() const;

    // Qt's filter list for a "|"-separated one.
    static QStringList ConvertFilter(const QString& filter);

protected:
    void accept() override;

    void done(int result) override;

private:
    // Stores the list's view mode for the kind when it changed, and the dialog's place.
    void SaveViewMode();
    void SavePosition();
    // Takes the stored place, or centres the dialog on its owner when that place is off the desktop.
    void RestorePosition();
    void UpdatePreview(const QString& path, bool force = false);
    // Shows the pending file in the movie view or the picture, whichever suits it.
    void ShowPending();
    void PlayPending();
    static bool IsMovieFile(const QString& path);
    // Stops a load that is under way, and waits for it, painting meanwhile.
    void WaitForPreviewIdle();

    unsigned m_options;
    bool m_open;
    bool m_overwritePrompt;
    int m_kind = 0;
    CPicture* m_preview = nullptr;
    // Videos play here rather than in the picture.
    CMOVView* m_movieView = nullptr;
    QCheckBox* m_previewOn = nullptr;
    QCheckBox* m_ftpUpload = nullptr;
    QTimer* m_previewDelay = nullptr;
    // Keeps the view mode and the place while the dialog is open.
    QTimer* m_saveTimer = nullptr;
    int m_lastViewMode = -1;
    QString m_currentFile;
    QString m_pendingFile;
};

// The program's own lists (parameters, passwords) travel as XML files. Each answers an empty path when the user
// cancelled; the export also answers whether the second filter, UTF-8, was chosen.
QString AskListImportFile(QWidget* parent, const QString& filter, int kind);
std::pair<QString, bool> AskListExportFile(QWidget* parent, const QString& filter, int kind);

} // namespace zanvo
