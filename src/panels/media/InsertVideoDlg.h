#pragma once

#include "exchange/import/Import.h"
#include "framework/dialogs/Dialog.h"
#include "platform/SmartHandle.h"
#include "platform/StringTable.h"

#include <QSize>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace zanvo {

class AssetsDialog;
class CComboboxButton;
class CFlatButton;
class CImportVideoAudioPage;
class CImportVideoFLVPage;
class CImportVideoVideoPage;
class CDocObj;
class CMediaCore;
class CXPropertySheet;
class CXPropertyPage;

// What the dialog is for.
enum class InsertVideoMode { Import = 0, Convert = 1, Details = 2 };

// The title of the dialog and of the choice of the file that it converts.
ZANVO_TEXT(IDS_CONVERT_TO_FLV_CAPTION, 7138, "Convert Video to FLV");

// The choices of the format button: which codec the video is written in, and which parts of the media are kept.
enum VideoImportFormat : int {
    kFormatH263WithSound = 0,
    kFormatScreenWithSound = 1,
    kFormatH263 = 2,
    kFormatScreen = 3,
    kFormatSoundOnly = 4,
};

enum class VideoImportAs { ExternalFlv = 0, Embedded = 1 };

// The FLV file that a conversion writes, and how the movie plays it.
struct FlvOutputChoice {
    QString path;
    double frameRate = 12;
    FlvPlayerKind player = FlvPlayerKind::None;
    QString componentPath;
};

// Decides how one media file goes into the movie: imported as an external FLV or embedded, converted to FLV, or,
// for media already in the movie, its settings. It works on a core that the caller has loaded, and writes the
// user's choices into it only on confirmation; the caller then imports or converts.
class CInsertVideoDlg : public CXDialog {
    Q_OBJECT

public:
    CInsertVideoDlg(QWidget* parent, CSmartHandle<CMediaCore> core, InsertVideoMode mode, bool forceEmbedded);
    ~CInsertVideoDlg() override;

    // Before Run.
    void SetImportAs(VideoImportAs as) { m_importAs = m_forceEmbedded ? VideoImportAs::Embedded : as; }
    // The encoded size of the video, which the video page shows until a video setting changes.
    void SetKnownSize(qint64 bytes);
    // Shows the dialog; false when it was cancelled, or could not be shown for a video without size.
    bool Run();

    // For the pages, and for the caller after Run.
    const CSmartHandle<CMediaCore>& GetCore() const { return m_core; }
    InsertVideoMode GetMode() const { return m_mode; }
    int GetFormat() const { return m_format; }
    VideoImportAs GetImportAs() const { return m_importAs; }
    bool IsEmbedded() const { return m_mode == InsertVideoMode::Details || m_importAs == VideoImportAs::Embedded; }
    // Whether the movie's soundtrack settings take part: not for FLV output.
    bool UsesSoundtrack() const;
    QSize GetSourceSize() const { return m_sourceSize; }
    bool IsSizeKnown() const { return m_sizeKnown; }
    qint64 GetKnownSize() const { return m_knownSize; }
    void ClearKnownSize();
    FlvOutputChoice GetFlvOutput() const;

    // Opens another file in the core; as a new file the pages take its values. False when it cannot be read.
    bool OpenFile(const QString& path, bool asNewFile);
    // The pages that belong for the media and the choices, in their order.
    void ArrangePages(bool initial);
    // Derived from the core's codec and media flags and from what the media holds.
    static int FormatFromCore(const CMediaCore& core);
    // A format that the media can give: sound only without video, no sound without sound.
    static int FitFormatToMedia(int format, bool hasVideo, bool hasSound);

    CImportVideoVideoPage* VideoPage() const { return m_videoPage; }
    CImportVideoAudioPage* AudioPage() const { return m_audioPage; }
    CImportVideoFLVPage* FlvPage() const { return m_flvPage; }
    AssetsDialog* LinkagePage() const { return m_linkagePage; }
    CXPropertySheet* Sheet() const { return m_sheet; }

protected:
    void OnInitDialog() override;
    bool OnOK() override;
    void done(int result) override;

private:
    void BuildControls();
    void ShowControls();
    void SetFormat(int format);
    void BrowseSource();
    void ReloadSource();
    void OnSourceEdited();
    bool HasVideo() const;
    bool HasSound() const;
    void StopPreviews(CXPropertyPage* except);

    CSmartHandle<CMediaCore> m_core;
    const InsertVideoMode m_mode;
    const bool m_forceEmbedded;
    VideoImportAs m_importAs;
    int m_format = kFormatH263WithSound;
    QString m_sourceText;
    QSize m_sourceSize;
    bool m_sizeKnown = false;
    qint64 m_knownSize = 0;

    QLineEdit* m_source = nullptr;
    CFlatButton* m_open = nullptr;
    CFlatButton* m_reload = nullptr;
    CComboboxButton* m_formatButton = nullptr;
    QLabel* m_importAsLabel = nullptr;
    QRadioButton* m_external = nullptr;
    QRadioButton* m_embedded = nullptr;
    CXPropertySheet* m_sheet = nullptr;
    CImportVideoVideoPage* m_videoPage = nullptr;
    CImportVideoAudioPage* m_audioPage = nullptr;
    CImportVideoFLVPage* m_flvPage = nullptr;
    AssetsDialog* m_linkagePage = nullptr;
};

// The details of media in the movie, edited on a copy of its core, so that a cancel changes nothing. After OK with
// a change, the undo step is recorded and `write` gets the copy; the movie's soundtrack settings that the dialog
// changed belong to the same step. False when nothing changed.
bool EditMediaDetails(QWidget* parent, CDocObj& movie, const CMediaCore& core, std::optional<qint64> knownSize,
                      const std::function<QString(const CMediaCore& edited)>& undoText,
                      const std::function<void(const CMediaCore& edited)>& write);

} // namespace zanvo
