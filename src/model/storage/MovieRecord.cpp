/*
 * Stores and loads a whole movie, as a project file or as an undo snapshot, through one
 * SerializeRecord that runs in either direction, so the order of its calls is the format. For a
 * file, Serialize wraps the record in the project container; SerializeBody does the inner work and
 * learns from its snapshot pointer which of the two it handles. A load resets the movie, reads the
 * record and lets FinishLoading bring older data up to date; an exception on the way leaves the
 * movie empty. StepArchiveProgress reports how far a file has got and turns a cancel into an
 * exception.
 */
#include "model/DocObj.h"

#include "images/PictureObj.h"
#include "media/LegacySound.h"
#include "model/library/ContentObj.h"
#include "model/storage/ObjectStorage.h"
#include "model/storage/ProjectFile.h"
#include "model/symbol/SymbolEditor.h"
#include "platform/Clock.h"
#include "platform/Product.h"
#include "platform/Progress.h"
#include "platform/Prompts.h"

#include <QFileInfo>
#include <QScopedValueRollback>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_CHANGE_REPORT_TITLE, 6199, "Change Report for %1");
ZANVO_TEXT(
    IDS_UNKNOWN_SOUND_CODEC, 7477,
    "This ZVO is using an unknown CODEC which does not exist in your system. A default uncompressed CODEC is now "
    "selected.");

// Heads the movie record. A lower number read back makes FinishLoading run the upgrades, so a
// change of the layout needs a higher one.
constexpr int kMovieSchema = 67;
// Movies of these versions may place pictures, which are now drawn shapes.
constexpr int kFirstPictureVersion = 5;
constexpr int kLastPictureVersion = 11;
constexpr int kExportSettingsSchema = 1;
constexpr int64_t kProgressNamingInterval = 100;

} // namespace

ZANVO_SERIAL_CLASS(CDocObj, kMovieSchema);
ZANVO_SERIAL_CLASS(CExportSettingsObj, kExportSettingsSchema);

void CExportSettingsObj::Serialize(CArchive& ar)
{
    CZanvoObj::Serialize(ar);
    ar.Version(kExportSettingsSchema);
}

// The product version is part of the text, so StepArchiveProgress also names the creator of a
// movie that another version of the program saved.
QString CDocObj::GetProgramCreator()
{
    return QStringLiteral("ZanvoStudio 2 (%1)").arg(GetProgramProductVersion());
}

void CDocObj::Serialize(CArchive& ar)
{
    // A movie is never a part of another record.
    if (ar.GetObjectSchema() >= 0)
        CArchive::Fail(CArchiveException::Cause::BadClass);
    if (ar.IsStoring()) {
        OnBeforeSaveRecursive();
        m_library.OnBeforeSaveRecursive();
        CArchive body;
        // StepArchiveProgress does nothing for an archive without a path, so the inner archive
        // needs the path too.
        body.SetFilePath(ar.FilePath());
        // Counting walks through the objects of the movie, so it is done just when a progress bar
        // will use the result; otherwise the count stays 0.
        if (!ar.FilePath().isEmpty() && m_activity.showProgress && IsProgressActive())
            body.State<MovieArchiveState>().objectsToStore = CountProgressSteps();
        SerializeBody(body, nullptr);
        WriteProjectContainer(ar, {m_creator, body.Data()});
        return;
    }
    // Emptied before the container is read, so that a file refused there leaves nothing of the
    // former movie behind.
    ResetMovie();
    const ProjectFileContents contents = ReadProjectContainer(ar);
    m_creator = contents.creator;
    CArchive body(contents.movie);
    body.SetFilePath(ar.FilePath());
    SerializeBody(body, nullptr);
}

void CDocObj::SerializeBody(CArchive& ar, UndoAssets* snapshot)
{
    // Rollbacks, because an exception must not leave the movie marked as serializing or still
    // pointing at the snapshot.
    const QScopedValueRollback serializing(m_serializing, true);
    const QScopedValueRollback loading(m_loading, ar.IsLoading());
    const QScopedValueRollback assets(m_snapshot, snapshot);
    ar.SetDocument(this);
    ar.State<MovieArchiveState>().isWholeMovie = true;
    if (ar.IsStoring()) {
        SerializeRecord(ar);
        return;
    }
    try {
        ResetMovie();
        const int version = SerializeRecord(ar);
        // Bytes left over mean that the record was read out of step with how it was written.
        if (!ar.AtEnd())
            CArchive::Fail();
        // Inside the try, so that a conversion that throws empties the movie too.
        FinishLoading(version, ar.State<MovieArchiveState>());
    } catch (...) {
        ResetMovie();
        throw;
    }
}

int CDocObj::SerializeRecord(CArchive& ar)
{
    const int version = ar.Version(kMovieSchema);
    SerializeSettings(ar);
    SerializeGuides(ar);
    m_templateParameters.Serialize(ar);
    // First, so that what the scenes refer to by name is there when they are read.
    m_library.Serialize(ar);

    // The movie is named after its file, which undo does not change.
    const QString name = GetName();
    // The name is blank while the base record is stored or read, and the guard below puts it back,
    // also after an exception.
    if (m_snapshot)
        StoreName({});
    const auto restoreName = qScopeGuard([&] {
        if (m_snapshot)
            StoreName(name);
    });
    CZanvoObj::Serialize(ar);

    // Undo leaves the view where it is, and a file never has the symbol editor open.
    if (m_snapshot) {
        // The layouts of a snapshot and a file part here, so a record must be read back as the
        // kind that it was written as.
        SerializeSymbolEditor(ar);
    } else {
        m_viewMatrix.Serialize(ar);
        ar.Byte(m_previewFrame);
    }
    return version;
}

void CDocObj::SerializeSettings(CArchive& ar)
{
    m_properties.Serialize(ar);
    m_grid.Serialize(ar);
    m_swf.Serialize(ar);
    m_sound.Serialize(ar);
    m_gif.Serialize(ar);
    m_png.Serialize(ar);
    m_avi.Serialize(ar);
    m_html.Serialize(ar);
    ar.Array(m_uploads, [&](UploadEntry& entry) {
        ar.String(entry.path);
        ar.Int(entry.kind);
    });
    ar.Double(m_keyframeSpacing);
    ar.Byte(m_showAllImages);
}

void CDocObj::SerializeSymbolEditor(CArchive& ar)
{
    // Without an editor this part ends here in both directions; the id and the name follow just
    // when there is one.
    ar.Object(m_symbolEditor);
    if (!m_symbolEditor)
        return;
    m_symbolEditor->SetParent(this);
    m_editedSymbolId.Serialize(ar);
    ar.String(m_editedSymbolName);
}

void CDocObj::FinishLoading(int version, const MovieArchiveState& state)
{
    // A movie of version 8 gets the object upgrades and then the picture conversion; one of
    // version 12 gets the upgrades alone.
    if (version < kMovieSchema)
        ForEachObject([version](CZanvoObj& object) { object.UpgradeFromMovieVersion(version); });
    if (version >= kFirstPictureVersion && version <= kLastPictureVersion)
        ConvertPictureObjects(*this);
    ConvertLegacySounds(*this, state.soundtracks);
    BreakSymbolCycles();
    // A file may hold what the editor never leaves: a selection inside an object that is not selected, or effects
    // selected beside children.
    SyncSelectionState();
    // The lists finish before the movie itself is told, so its own handler finds them settled.
    for (CZanvoObj* list : GetOwnedLists())
        list->OnDocumentLoaded();
    OnDocumentLoaded();
    m_derivedSwfVersion.reset();
}

void CDocObj::StepArchiveProgress(CArchive& ar, const CZanvoObj& object)
{
    if (ar.FilePath().isEmpty())
        return;
    // A cancel that was already asked for counts even when no progress is shown.
    bool goOn = !m_activity.cancelRequested;
    if (goOn && m_activity.showProgress && IsProgressActive()) {
        MovieArchiveState& state = ar.State<MovieArchiveState>();
        // Naming an object costs more than storing it, and the name shown changes only now and then.
        QString text;
        // The first object is named at once, as namedAt is still empty. Until the interval has
        // passed again, the text stays empty.
        if (const int64_t now = GetTickCount(); !state.namedAt || now - *state.namedAt >= kProgressNamingInterval) {
            state.namedAt = now;
            text = object.GetDisplayName();
            if (!m_creator.isEmpty() && m_creator != GetProgramCreator())
                text += u'\n' + m_creator;
        }
        // The length of what is being stored is not known yet, but how many objects it holds is.
        const double fraction = ar.IsLoading()             ? double(ar.Position()) / double(ar.Size())
                                : state.objectsToStore > 0 ? double(++state.objectsStored) / state.objectsToStore
                                                           : -1.0;
        // Byte 250 of 1000 read gives 0.25, and so does the third of 12 objects stored; without a
        // count the fraction is -1.
        goOn = StepProgress(text, fraction);
    }
    if (!goOn)
        CArchive::Fail(CArchiveException::Cause::Cancelled);
}

int CDocObj::CountProgressSteps()
{
    int count = 0;
    ForEachObject([&count](CZanvoObj& object) {
        const CSymbolObj* symbol = object.AsSymbol();
        // An object adds one at most, even if both tests hold. The count divides the steps made in
        // StepArchiveProgress, so it has to cover the same objects that report there.
        count += (symbol && symbol->ReportsArchiveProgress()) || dynamic_cast<const CContentObj*>(&object);
    });
    return count;
}

void CDocObj::ShowChangeReport(const QString& path)
{
    // Taking the report out empties the member, so the same report is not shown twice.
    const QString text = std::exchange(m_changeReport, {}).ToText();
    if (!text.isEmpty()) {
        ShowMessageBox({.text = text,
                        .icon = MessageIcon::Information,
                        .caption = IDS_CHANGE_REPORT_TITLE(QFileInfo(path).fileName())});
    }
}

void CDocObj::CheckLoadedMovie(const QString& path)
{
    if (m_sound.compression < SoundExportSettings::kUncompressed || m_sound.compression > SoundExportSettings::kMp3) {
        m_sound.compression = SoundExportSettings::kUncompressed;
        ShowWarning(IDS_UNKNOWN_SOUND_CODEC);
    }
    ShowChangeReport(path);
}

} // namespace zanvo
