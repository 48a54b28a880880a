/*
 * Lets a user choose a media file's format, import form and settings, for an import, an FLV
 * conversion or the details of a media in a movie. Run refuses unusable media, then OnInitDialog
 * fills the controls through ArrangePages, which decides from the streams, format and import form
 * which pages show. Opening another file or changing a choice comes back to ArrangePages. Settings
 * stay in the pages until OnOK writes them to the core, but opening a file changes the core at
 * once. EditMediaDetails therefore works on a copy and records undo only for a real change.
 */
#include "panels/media/InsertVideoDlg.h"

#include "codecs/media/MediaObj.h"
#include "exchange/import/Import.h"
#include "framework/controls/ChoiceControls.h"
#include "framework/controls/FlatControls.h"
#include "framework/dialogs/PropertySheet.h"
#include "framework/look/Icons.h"
#include "framework/look/ToolTips.h"
#include "media/MediaCore.h"
#include "model/DocObj.h"
#include "panels/import/FileDialogEx.h"
#include "panels/import/ImportDialogs.h"
#include "panels/library/AssetsPage.h"
#include "panels/media/ImportVideoPages.h"
#include "platform/Files.h"
#include "platform/Prompts.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_IMPORT_VIDEO_CAPTION, 0, "Import Video");
ZANVO_TEXT(IDS_MEDIA_DETAILS_CAPTION, 7309, "Media Details");
ZANVO_TEXT(IDS_CONVERT_BUTTON, 1340, "Convert");
ZANVO_TEXT(IDS_SOURCE_FILE, 0, "Source:");
ZANVO_TEXT(IDS_TIP_OPEN_MEDIA, 0, "Open another media file");
ZANVO_TEXT(IDS_TIP_RELOAD_MEDIA, 0, "Read the media file again");
ZANVO_TEXT(IDS_FORMAT, 0, "Format:");
ZANVO_TEXT(IDS_FORMAT_H263_SOUND, 0, "Video and sound, ST Video codec");
ZANVO_TEXT(IDS_FORMAT_SCREEN_SOUND, 0, "Video and sound, Screen Video codec");
ZANVO_TEXT(IDS_FORMAT_H263, 0, "Video only, ST Video codec");
ZANVO_TEXT(IDS_FORMAT_SCREEN, 0, "Video only, Screen Video codec");
ZANVO_TEXT(IDS_FORMAT_SOUND, 0, "Sound only");
ZANVO_TEXT(IDS_IMPORT_AS, 0, "Import as:");
ZANVO_TEXT(IDS_AS_EXTERNAL_FLV, 0, "External FLV file");
ZANVO_TEXT(IDS_AS_EMBEDDED, 0, "Embedded video");
ZANVO_TEXT(IDS_ZERO_VIDEO_SIZE, 7508, "Unable to import video due to zero video dimension!");
ZANVO_TEXT(IDS_UNABLE_TO_OPEN, 6189, "Unable to open file '%1'");
ZANVO_TEXT(IDS_FILE_IN_USE, 6190, "The file '%1' is in use");
ZANVO_TEXT(IDS_VIDEO_SHEET, 0, "Video");
constexpr int kMediaFileKind = 41002;

// Per format: the codec written to the core and the parts of the media it keeps.
struct FormatRow {
    int codec;
    uint8_t flags;
};
// OnOK indexes this table with m_format, so the rows must keep the order of the kFormat constants
// and of the choice list in BuildControls. The sound-only row names a codec too, since OnOK writes
// one for each format.
constexpr FormatRow kFormats[] = {
    {kMediaCodecH263, kMediaUsesSound | kMediaUsesVideo},
    {kMediaCodecScreen, kMediaUsesSound | kMediaUsesVideo},
    {kMediaCodecH263, kMediaUsesVideo},
    {kMediaCodecScreen, kMediaUsesVideo},
    {kMediaCodecH263, kMediaUsesSound},
};

} // namespace

// The core is shared with the caller, who reads the accepted settings from it after Run. A forced
// embedding starts on Embedded, because ShowControls then disables the external choice and
// ArrangePages hides the FLV page.
CInsertVideoDlg::CInsertVideoDlg(QWidget* parent, CSmartHandle<CMediaCore> core, InsertVideoMode mode,
                                 bool forceEmbedded)
    : CXDialog(mode == InsertVideoMode::Convert   ? IDS_CONVERT_TO_FLV_CAPTION()
               : mode == InsertVideoMode::Details ? IDS_MEDIA_DETAILS_CAPTION()
                                                  : IDS_IMPORT_VIDEO_CAPTION(),
               parent),
      m_core(std::move(core)),
      m_mode(mode),
      m_forceEmbedded(forceEmbedded),
      m_importAs(forceEmbedded ? VideoImportAs::Embedded : VideoImportAs::ExternalFlv)
{
    setObjectName("insertVideoDialog");
    BuildControls();
}

CInsertVideoDlg::~CInsertVideoDlg() = default;

void CInsertVideoDlg::BuildControls()
{
    // The cast requires that the dialog's body has a vertical box layout. Widgets made here
    // without a parent get one, and with it an owner, when they are put into the layouts.
    auto* layout = static_cast<QVBoxLayout*>(Body().layout());
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    grid->addWidget(new QLabel(IDS_SOURCE_FILE), 0, 0);
    m_source = new QLineEdit;
    m_source->setObjectName("mediaSource");
    m_source->setMinimumWidth(320);
    auto* sourceRow = new QHBoxLayout;
    sourceRow->addWidget(m_source, 1);
    m_open = new CFlatButton("document-open", IDS_TIP_OPEN_MEDIA);
    m_open->setObjectName("openMedia");
    m_reload = new CFlatButton("view-refresh", IDS_TIP_RELOAD_MEDIA);
    m_reload->setObjectName("reloadMedia");
    sourceRow->addWidget(m_open);
    sourceRow->addWidget(m_reload);
    grid->addLayout(sourceRow, 0, 1);
    connect(m_open, &QToolButton::clicked, this, [this] { BrowseSource(); });
    connect(m_reload, &QToolButton::clicked, this, [this] { ReloadSource(); });
    // This signal comes on Return and also when the field loses the focus, so OnSourceEdited must
    // first find out whether the text has changed at all.
    connect(m_source, &QLineEdit::editingFinished, this, [this] { OnSourceEdited(); });

    grid->addWidget(new QLabel(IDS_FORMAT), 1, 0);
    m_formatButton = new CComboboxButton(ByPosition(
        {IDS_FORMAT_H263_SOUND, IDS_FORMAT_SCREEN_SOUND, IDS_FORMAT_H263, IDS_FORMAT_SCREEN, IDS_FORMAT_SOUND}));
    m_formatButton->setObjectName("mediaFormat");
    grid->addWidget(m_formatButton, 1, 1);
    connect(m_formatButton, &CComboboxButton::Committed, this, [this] {
        // An empty choice or the current format is ignored. Otherwise m_format is set first,
        // because ArrangePages derives the visible pages from it. The known size is dropped since
        // it was given for the earlier format.
        if (const std::optional<int> chosen = m_formatButton->Value(); chosen && *chosen != m_format) {
            SetFormat(*chosen);
            ClearKnownSize();
            ArrangePages(false);
        }
    });

    m_importAsLabel = new QLabel(IDS_IMPORT_AS);
    grid->addWidget(m_importAsLabel, 2, 0);
    auto* asRow = new QHBoxLayout;
    m_external = new QRadioButton(IDS_AS_EXTERNAL_FLV);
    m_external->setObjectName("asExternalFlv");
    m_embedded = new QRadioButton(IDS_AS_EMBEDDED);
    m_embedded->setObjectName("asEmbedded");
    auto* group = new QButtonGroup(this);
    group->addButton(m_external);
    group->addButton(m_embedded);
    asRow->addWidget(m_external);
    asRow->addWidget(m_embedded);
    asRow->addStretch(1);
    grid->addLayout(asRow, 2, 1);
    // The group signals clicks by the user, not setChecked calls, so ShowControls can set the
    // radio buttons without coming back here. A click on the button already chosen changes
    // nothing.
    connect(group, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* button) {
        const VideoImportAs as = button == m_embedded ? VideoImportAs::Embedded : VideoImportAs::ExternalFlv;
        if (as == m_importAs)
            return;
        m_importAs = as;
        ArrangePages(false);
    });

    m_sheet = new CXPropertySheet;
    m_sheet->setObjectName("videoSheet");
    m_sheet->setWindowTitle(IDS_VIDEO_SHEET);
    layout->addWidget(m_sheet, 1);
    // The sound page also edits the soundtrack of the movie that owns the core. Without a core it
    // gets null.
    CDocObj* movie = m_core ? m_core->GetOwnerDocument() : nullptr;
    m_videoPage = new CImportVideoVideoPage(*this);
    m_audioPage = new CImportVideoAudioPage(*this, movie);
    m_flvPage = new CImportVideoFLVPage(*this);
    m_linkagePage = new AssetsDialog;
    for (CXPropertyPage* page :
         std::initializer_list<CXPropertyPage*>{m_videoPage, m_audioPage, m_flvPage, m_linkagePage})
        m_sheet->AddPage(page);
    // Starting one preview stops the other, so that two sounds do not play over each other. These
    // connections come after both pages exist, because StopPreviews uses both without a null test.
    connect(m_videoPage->Preview(), &MediaPreviewBox::Started, this, [this] { StopPreviews(m_videoPage); });
    connect(m_audioPage->Preview(), &MediaPreviewBox::Started, this, [this] { StopPreviews(m_audioPage); });
    // Leaving a page silences its preview. When the FLV or linkage page becomes active, neither
    // preview is the exception and both stop.
    connect(m_sheet, &CXPropertySheet::ActivePageChanged, this, [this] { StopPreviews(m_sheet->GetActivePage()); });

    if (QPushButton* ok = Button(QDialogButtonBox::Ok)) {
        ok->setObjectName("confirmMedia");
        if (m_mode == InsertVideoMode::Import)
            ok->setText(IDS_IMPORT_BUTTON);
        else if (m_mode == InsertVideoMode::Convert)
            ok->setText(IDS_CONVERT_BUTTON);
    }
}

bool CInsertVideoDlg::HasVideo() const
{
    return m_core && m_core->HasVideoStreams();
}

bool CInsertVideoDlg::HasSound() const
{
    return m_core && m_core->HasMediaStreams();
}

// The movie's soundtrack settings matter for media details and for an embedded import. A
// conversion or an external FLV does not use them.
bool CInsertVideoDlg::UsesSoundtrack() const
{
    return m_mode == InsertVideoMode::Details || (m_mode == InsertVideoMode::Import && IsEmbedded());
}

// A separate flag marks the size as known, so that zero bytes can be a known size as well.
void CInsertVideoDlg::SetKnownSize(qint64 bytes)
{
    m_sizeKnown = true;
    m_knownSize = bytes;
}

void CInsertVideoDlg::ClearKnownSize()
{
    m_sizeKnown = false;
    m_knownSize = 0;
}

// Finds the format that matches the core's streams and settings. With a single kind of stream,
// that stream decides and the media flags are not read. Otherwise the flags choose: a file with
// both streams, a codec other than H.263 and only kMediaUsesVideo set gives kFormatScreen. If
// neither or both flags are set, the result is the format with sound.
int CInsertVideoDlg::FormatFromCore(const CMediaCore& core)
{
    const bool video = core.HasVideoStreams();
    const bool sound = core.HasMediaStreams();
    const bool h263 = core.GetSettings().videoCodec == kMediaCodecH263;
    const int withSound = h263 ? kFormatH263WithSound : kFormatScreenWithSound;
    const int videoOnly = h263 ? kFormatH263 : kFormatScreen;
    if (sound && !video)
        return kFormatSoundOnly;
    if (video && !sound)
        return videoOnly;
    switch (core.GetSettings().mediaFlags & (kMediaUsesSound | kMediaUsesVideo)) {
    case kMediaUsesSound: return kFormatSoundOnly;
    case kMediaUsesVideo: return videoOnly;
    default: return withSound;
    }
}

// Replaces a format that needs a missing stream by the nearest one possible, keeping the codec
// where it can. Screen video with sound becomes kFormatScreen when there is no sound. The video
// test comes last and overrides the others, so media with neither stream ends as kFormatSoundOnly.
int CInsertVideoDlg::FitFormatToMedia(int format, bool hasVideo, bool hasSound)
{
    if (!hasSound && (format == kFormatH263WithSound || format == kFormatSoundOnly))
        format = kFormatH263;
    if (!hasSound && format == kFormatScreenWithSound)
        format = kFormatScreen;
    if (!hasVideo && format != kFormatSoundOnly)
        format = kFormatSoundOnly;
    return format;
}

// The clamp keeps the format a valid index into kFormats: -1 becomes 0. Only the controls are
// refreshed, so a caller that wants the pages to follow must call ArrangePages too. A format set
// before the dialog opens is replaced when OnInitDialog reads the core.
void CInsertVideoDlg::SetFormat(int format)
{
    m_format = std::clamp(format, 0, int(kFormatSoundOnly));
    ShowControls();
}

bool CInsertVideoDlg::Run()
{
    // False stands both for media that cannot be shown and for a cancelled dialog; callers cannot
    // tell them apart by the result.
    if (!m_core || !m_core->GetMedia())
        return false;
    // A video without size cannot be shown or encoded.
    const QSize size = m_core->GetVideoSize();
    if (HasVideo() && (size.width() <= 0 || size.height() <= 0)) {
        ShowMessageBox({.text = IDS_ZERO_VIDEO_SIZE, .icon = MessageIcon::Error});
        return false;
    }
    const bool accepted = DoModal();
    // A conversion or an encoding may follow at once and keep the events waiting: what lay under the dialog is
    // drawn again now.
    QGuiApplication::sync();
    if (QWidget* owner = parentWidget())
        owner->window()->repaint();
    return accepted;
}

void CInsertVideoDlg::OnInitDialog()
{
    const WaitCursor wait;
    ArrangePages(true);
    // m_sourceText holds the last accepted path. OnSourceEdited compares the field with it and
    // puts it back after a failed open.
    m_sourceText = m_core && m_core->GetMedia() ? m_core->GetMedia()->GetPath() : QString();
    m_source->setText(m_sourceText);
}

// Brings the controls in line with the mode, import form, format and streams. It changes none of
// these, so it may be called after any change to them.
void CInsertVideoDlg::ShowControls()
{
    const bool importing = m_mode == InsertVideoMode::Import;
    m_importAsLabel->setVisible(importing);
    m_external->setVisible(importing);
    m_embedded->setVisible(importing);
    m_external->setEnabled(!m_forceEmbedded);
    m_external->setChecked(m_importAs == VideoImportAs::ExternalFlv);
    m_embedded->setChecked(m_importAs == VideoImportAs::Embedded);
    // Without video, sound only is the one format left, so there is nothing to choose.
    m_formatButton->setEnabled(HasVideo());
    m_formatButton->SetValue(m_format);
    const bool video = HasVideo();
    const bool sound = HasSound();
    m_formatButton->SetChoiceEnabled(kFormatH263WithSound, video && sound);
    m_formatButton->SetChoiceEnabled(kFormatScreenWithSound, video && sound);
    m_formatButton->SetChoiceEnabled(kFormatH263, video);
    m_formatButton->SetChoiceEnabled(kFormatScreen, video);
    m_formatButton->SetChoiceEnabled(kFormatSoundOnly, sound);
}

// With initial set, the format is derived from the core again and each page reloads, which
// discards the user's edits. Without it, the format and the page values stay, and only the visible
// tabs and the displays follow the new choice.
void CInsertVideoDlg::ArrangePages(bool initial)
{
    if (!m_core)
        return;
    const WaitCursor wait;
    if (initial)
        m_format = FitFormatToMedia(FormatFromCore(*m_core), HasVideo(), HasSound());
    // The size must be renewed before the pages load or update, because they can ask the wizard
    // for it.
    m_sourceSize = HasVideo() ? m_core->GetVideoSize() : QSize();
    // Run refuses such a video before the dialog shows; this is another file opened in it.
    if (initial && HasVideo() && m_sourceSize.isEmpty() && isVisible()) {
        ShowMessageBox({.text = IDS_ZERO_VIDEO_SIZE, .icon = MessageIcon::Error});
        reject();
        return;
    }
    // The page tests combine the streams with the format. An import of a file with both streams as
    // kFormatH263 and external FLV shows the video and FLV pages but hides the sound page. The FLV
    // test looks at the streams alone, so that page stays even when the format is sound only.
    const bool video = HasVideo() && m_format != kFormatSoundOnly;
    const bool sound = HasSound() && m_format != kFormatH263 && m_format != kFormatScreen;
    const bool flv = m_mode != InsertVideoMode::Details && HasVideo() &&
                     (m_mode == InsertVideoMode::Convert || m_importAs == VideoImportAs::ExternalFlv) &&
                     !m_forceEmbedded;
    // Pages that do not belong are only hidden, so that each keeps its values.
    const std::pair<CXPropertyPage*, bool> shown[] = {
        {m_videoPage, video}, {m_audioPage, sound}, {m_flvPage, flv}, {m_linkagePage, m_core->SupportsLinkage()}};
    for (const auto& [page, belongs] : shown)
        m_sheet->setTabVisible(m_sheet->indexOf(page), belongs);
    // If the active page has just been hidden, the first one that belongs takes its place, in the
    // order video, sound, FLV, linkage.
    if (CXPropertyPage* active = m_sheet->GetActivePage(); !active || !m_sheet->isTabVisible(m_sheet->currentIndex())) {
        for (const auto& [page, belongs] : shown) {
            if (belongs) {
                m_sheet->SetActivePage(page);
                break;
            }
        }
    }
    // Hidden pages are loaded as well, so that one shown later by a change of format or import
    // form already has values for this file.
    if (initial) {
        m_videoPage->Load(true);
        m_audioPage->Load(true);
        m_flvPage->Load(true);
        m_linkagePage->LoadAttributes(*m_core);
    } else {
        m_videoPage->UpdateDisplay();
        m_audioPage->UpdateDisplay();
    }
    ShowControls();
}

// A result other than 0 from LoadFromFile means failure, and the format, pages and source text are
// then left alone. For a new file ArrangePages derives the format afresh; for a reload the fitted
// format counts, so the user's choice survives as long as the file still has the streams for it.
bool CInsertVideoDlg::OpenFile(const QString& path, bool asNewFile)
{
    if (!m_core || m_core->LoadFromFile(path) != 0)
        return false;
    m_format = FitFormatToMedia(m_format, HasVideo(), HasSound());
    ArrangePages(asNewFile);
    m_sourceText = path;
    m_source->setText(path);
    return true;
}

void CInsertVideoDlg::BrowseSource()
{
    CFileDialogEx dialog(true, GetMediaFilterFor(m_sourceText), this, FDX_FILES | FDX_PREVIEW);
    dialog.SetKind(kMediaFileKind);
    dialog.setWindowTitle(IDS_MEDIA_IMPORTING);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!m_sourceText.isEmpty())
        dialog.selectFile(m_sourceText);
    if (dialog.DoModal() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The core keeps the file it had when the chosen one cannot be read.
    if (const QString path = dialog.selectedFiles().front(); !OpenFile(path, true))
        ShowMessageBox({.text = IDS_UNABLE_TO_OPEN(path), .icon = MessageIcon::Error});
}

void CInsertVideoDlg::ReloadSource()
{
    // Passing false keeps the settings made in the pages, unlike opening another file.
    if (!m_sourceText.isEmpty() && !OpenFile(m_sourceText, false))
        ShowMessageBox({.text = IDS_UNABLE_TO_OPEN(m_sourceText), .icon = MessageIcon::Error});
}

void CInsertVideoDlg::OnSourceEdited()
{
    const QString text = m_source->text().trimmed();
    if (text.compare(m_sourceText, Qt::CaseInsensitive) == 0)
        return;
    // An empty or missing path never reaches the core. The earlier file therefore needs to be
    // opened again only when an open was really tried.
    const bool tryOpen = !text.isEmpty() && QFileInfo::exists(text);
    if (tryOpen && OpenFile(text, true))
        return;
    ShowMessageBox({.text = IDS_UNABLE_TO_OPEN(text), .icon = MessageIcon::Error});
    m_source->setText(m_sourceText);
    // A failed open may have emptied the core.
    if (tryOpen && !m_sourceText.isEmpty())
        OpenFile(m_sourceText, true);
}

// Stops each preview except that of the given page; null stops both.
void CInsertVideoDlg::StopPreviews(CXPropertyPage* except)
{
    if (except != m_videoPage)
        m_videoPage->StopPreview();
    if (except != m_audioPage)
        m_audioPage->StopPreview();
}

// Reads the FLV page whether or not its tab is shown, so the caller must know that the result
// applies to its mode and import form.
FlvOutputChoice CInsertVideoDlg::GetFlvOutput() const
{
    const CImportVideoFLVPage::Values& values = m_flvPage->GetValues();
    const auto [player, component] = m_flvPage->GetPlayerChoice();
    return {values.path, values.frameRate, player, component};
}

bool CInsertVideoDlg::OnOK()
{
    if (!m_core)
        return false;
    // Tab visibility, as set by ArrangePages, decides which pages may write. A hidden page still
    // holds values, but they do not belong to the chosen format and must not reach the core.
    const auto present = [this](CXPropertyPage* page) { return m_sheet->isTabVisible(m_sheet->indexOf(page)); };
    // Asked before anything is written, so that the core is as it was when the user then cancels. Only whether the
    // file could be written: an existing one is replaced by the conversion, and only once that has succeeded.
    if (present(m_flvPage)) {
        const QString output = m_flvPage->GetValues().path;
        if (!CheckFileWritable(output)) {
            ShowMessageBox(
                {.text = IDS_FILE_IN_USE(output), .icon = MessageIcon::Warning, .caption = IDS_ERROR_CAPTION});
            return false;
        }
    }
    const FormatRow& row = kFormats[std::clamp(m_format, 0, int(kFormatSoundOnly))];
    m_core->SetVideoCodec(row.codec);
    m_core->SetMediaFlags(row.flags);
    if (present(m_videoPage))
        m_videoPage->ApplyToCore(*m_core);
    if (present(m_audioPage))
        m_audioPage->ApplyToCore(*m_core);
    if (present(m_flvPage))
        m_flvPage->ApplyToCore(*m_core);
    if (present(m_linkagePage) && m_linkagePage->DiffersFrom(*m_core))
        m_linkagePage->ApplyAttributes(*m_core);
    return true;
}

// Accepting and rejecting both end here, so no preview goes on playing after the dialog has
// closed.
void CInsertVideoDlg::done(int result)
{
    StopPreviews(nullptr);
    CXDialog::done(result);
}

// Returns true only if something changed and write was called. Missing media, a cancelled dialog
// and an unchanged confirmation give false and record no undo step. A change to the soundtrack
// alone counts as an edit.
bool EditMediaDetails(QWidget* parent, CDocObj& movie, const CMediaCore& core, std::optional<qint64> knownSize,
                      const std::function<QString(const CMediaCore& edited)>& undoText,
                      const std::function<void(const CMediaCore& edited)>& write)
{
    if (!core.GetMedia())
        return false;
    // The dialog works on a copy, so that cancelling leaves the caller's core untouched and the
    // two can be compared afterwards.
    auto working = std::make_shared<CMediaCore>(&movie);
    working->CopyFrom(core);
    CInsertVideoDlg dialog(parent, working, InsertVideoMode::Details, true);
    dialog.SetImportAs(VideoImportAs::Embedded);
    if (knownSize)
        dialog.SetKnownSize(*knownSize);
    // Soundtrack settings belong to the movie, not to the copied core, so they are remembered
    // separately to detect a change made through the dialog.
    const SoundExportSettings trackBefore = movie.GetSoundSettings();
    if (!dialog.Run())
        return false;
    const SoundExportSettings trackAfter = movie.GetSoundSettings();
    if (working->HasSameSettings(core) && working->GetLinkage() == core.GetLinkage() && trackAfter == trackBefore)
        return false;
    const WaitCursor wait;
    // The old soundtrack goes back first so that the undo step records the movie as it was before
    // the dialog. The new settings and the edited core must follow the recording, or undo would
    // bring back the edited state.
    movie.SetSoundSettings(trackBefore);
    movie.RecordDocumentUndo(undoText(*working));
    movie.SetSoundSettings(trackAfter);
    write(*working);
    return true;
}

} // namespace zanvo
