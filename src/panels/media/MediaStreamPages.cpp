/*
 * Builds the property pages for a placed sound and a placed video from one shared page class,
 * which a small descriptor of the kind adapts to either. The form edits the link to a library item
 * and the streaming flag, while the buttons and the library list start the edits that reach the
 * media itself. An object with a media name plays the library item of that name, and one without
 * plays its own core, so the actions branch on that name first. Changes to the movie are made
 * inside a CDocUpdateBatch after the undo step, and the trees and the form are loaded again
 * afterwards.
 */
#include "codecs/media/MediaObj.h"
#include "exchange/import/Import.h"
#include "framework/controls/FillTypeButtons.h"
#include "framework/look/Icons.h"
#include "framework/views/Tree.h"
#include "media/MediaCache.h"
#include "media/MediaContentObj.h"
#include "media/MediaCore.h"
#include "media/MediaStreamObj.h"
#include "media/VideoObj.h"
#include "model/DocObj.h"
#include "model/document/ZanvoDoc.h"
#include "panels/PanelTexts.h"
#include "panels/import/FileDialogEx.h"
#include "panels/library/LibraryDialogs.h"
#include "panels/library/LibraryEditing.h"
#include "panels/library/LibraryPicker.h"
#include "panels/media/InsertVideoDlg.h"
#include "panels/pages/SymbolPage.h"
#include "platform/CommonTexts.h"
#include "platform/Prompts.h"

#include <QFileInfo>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_SOUND_PAGE_TITLE, 5037, "Soundtrack");
ZANVO_TEXT(IDS_VIDEO_PAGE_TITLE, 5157, "Embedded Video");
ZANVO_TEXT(IDS_VIDEO_STREAMING, 0, "Streaming");
ZANVO_TEXT(IDS_TIP_LIBRARY_VIDEOS, 0, "The videos in the library");
ZANVO_TEXT(IDS_SOUND_DETAILS, 0, "Details...");
ZANVO_TEXT(IDS_TIP_SOUND_DETAILS, 0, "Edit the properties or details of this content");
ZANVO_TEXT(IDS_TIP_SOUND_IMPORT, 0, "Import content from an external file");
ZANVO_TEXT(IDS_TIP_SOUND_RELOAD, 0, "Reload the content from the external file");
ZANVO_TEXT(IDS_TIP_LIBRARY_SOUNDS, 0, "The sounds in the library");
ZANVO_TEXT(IDS_UNDO_IMPORT_MEDIA, 0, "Import %1");
ZANVO_TEXT(IDS_UNDO_LINK_MEDIA, 0, "Link %1 fill to %2");
ZANVO_TEXT(IDS_UNDO_CHANGE_MEDIA, 0, "Change fill of %1 to %2");
ZANVO_TEXT(IDS_UNDO_MEDIA_PROPERTIES, 0, "Change properties of %1");

// The values that the form edits for one object. An empty mediaName means that there is no link,
// and streaming stays false for a sound.
struct SoundValues {
    QString mediaName;
    bool streaming = false;

    bool operator==(const SoundValues&) const = default;
};

// Gives the name without its folders, and an empty string when there is no core or the core holds
// no media.
QString SourceFileName(const CMediaCore* core)
{
    const CMediaObj* media = core ? core->GetMedia().get() : nullptr;
    return media ? QFileInfo(media->GetPath()).fileName() : QString();
}

// Writes the page's link, and a video's streaming, into `target` where they changed from `before`.
void ApplyMediaLinkTo(CMediaStreamObj& target, const SoundValues& values, const SoundValues& before)
{
    // A locked object is left out as a whole, link and streaming alike, even inside a larger
    // selection.
    if (target.ArePropertiesLocked())
        return;
    // The comparison is with the values before the edit, not with the target, so a change of one
    // value leaves the other alone on each object. With before {"a", false} and values {"a",
    // true}, a target linked to "b" gets the streaming and keeps "b".
    if (values.mediaName != before.mediaName)
        target.SetMediaName(values.mediaName);
    if (auto* video = dynamic_cast<CVideoObj*>(&target); video && values.streaming != before.streaming)
        video->SetStreaming(values.streaming);
}

// What tells the sound page and the video page apart.
struct MediaPageKind {
    // Also decides which information text is shown, which objects the page accepts and whether
    // cached frames have to be dropped.
    bool video;
    LibraryPicker::Kind list;
    // Serves as both the width and the height of a cell in the library list.
    int cellSide;
    int fileKind;
};

constexpr MediaPageKind kSoundKind{false, LibraryPicker::Kind::Sounds, 16, kFileKindSound};
constexpr MediaPageKind kVideoKind{true, LibraryPicker::Kind::Videos, 39, kFileKindVideo};

// The page of a placed sound or video: which media it plays, that media's file, and its link to an item of the
// library.
class CMediaStreamPage : public CSymbolPage {
public:
    // Lays out the form, connects the library list and finally binds the form to the selected
    // streams. The callbacks ask for the selection when they run, so one page serves whichever
    // object is selected at that time.
    CMediaStreamPage(const QString& title, const MediaPageKind& kind) : CSymbolPage(title), m_kind(kind)
    {
        // The description, Details, the library button and the list stay usable on a locked sound or an instance.
        m_form.AddInfo({}, [this](const SoundValues&) { return Describe(); })
            .Name("soundDescription")
            .UsableWhenReadOnly();
        m_form.AddButton(IDS_SOUND_DETAILS, [this] { EditDetails(); })
            .Name("soundDetails")
            .Tip(IDS_TIP_SOUND_DETAILS)
            .UsableWhenReadOnly();
        m_form.Beside();
        // Import and Reload are not marked as usable when read-only, unlike the controls around
        // them, since they replace the media of the object itself.
        m_form.AddIconButton("document-import", IDS_TIP_SOUND_IMPORT, [this] { ImportSound(); }).Name("importSound");
        m_form.Beside();
        m_form.AddIconButton("view-refresh", IDS_TIP_SOUND_RELOAD, [this] { ReloadSound(); }).Name("reloadSound");

        // Created before the link button, although it enters the form after it, because the
        // button's OnShow reads the list's selection.
        m_library = new LibraryPicker;
        m_library->SetSource(kind.list, {kind.cellSide, kind.cellSide}, true);
        m_library->SetEditsOnDoubleClick(false);
        auto* link = new LibFillButton;
        m_form.Beside();
        m_form.AddWidget({}, link)
            .Name("soundLink")
            .UsableWhenReadOnly()
            .OnShow([this](LibFillButton& button, const SoundValues& v) {
                // The list must select first, since the state is read from its selection. A media
                // name gives kLinked, no name but a selected item gives kCopy, and neither gives
                // kNoLibraryChoice.
                m_library->SelectForObject(GetSound());
                const auto state = !v.mediaName.isEmpty()         ? LibFillButton::kLinked
                                   : m_library->GetSelectedItem() ? LibFillButton::kCopy
                                                                  : LibFillButton::kNoLibraryChoice;
                button.SetValue(state);
                SetTip(&button, state == LibFillButton::kNoLibraryChoice ? IDS_TIP_ADD_FILL_TO_LIBRARY
                                                                         : IDS_TIP_MODIFY_FILL_LINK);
            });
        // The committed value picks the action: kNoLibraryChoice adds the object's own media to
        // the library, kLinked links to the selected item, and kCopy breaks the link.
        connect(link, &LibFillButton::Committed, this, [this, link] {
            if (link->Value() == LibFillButton::kNoLibraryChoice)
                AddMediaToLibrary();
            else
                LinkMedia(link->Value() == LibFillButton::kLinked);
        });
        m_form.AddWidget({}, m_library)
            .Name(kind.video ? "libraryVideos" : "librarySounds")
            .Tip(kind.video ? IDS_TIP_LIBRARY_VIDEOS : IDS_TIP_LIBRARY_SOUNDS)
            .UsableWhenReadOnly();
        if (kind.video)
            m_form.Add(IDS_VIDEO_STREAMING, &SoundValues::streaming).Name("streaming");
        connect(m_library, &LibraryPicker::Picked, this, [this](CZanvoObj& item) { TakeLibrarySound(item); });
        connect(m_library, &LibraryPicker::MenuRequested, this, [this](CZanvoObj& item, QPoint screenPoint) {
            // The menu can offer the link only while the form shows none.
            const bool canLink = m_form.Values().mediaName.isEmpty();
            if (ShowLibraryFillMenu(item, screenPoint, {.hasLink = true, .canLink = canLink, .hasDetails = true})) {
                // LinkMedia takes its item from the list's selection, not from an argument, so the
                // selection has to move before the call.
                m_library->SelectItem(&item);
                LinkMedia(true);
            }
        });

        // Every selected object takes the link; one whose properties are locked keeps its own.
        EditSymbols<CMediaStreamObj>(
            m_form,
            [](CMediaStreamObj& stream) {
                const auto* video = dynamic_cast<const CVideoObj*>(&stream);
                return SoundValues{stream.GetMediaName(), video && video->IsStreaming()};
            },
            ApplyMediaLinkTo);
    }

private:
    // Keeps the two pages apart, although both edit their objects as CMediaStreamObj.
    bool AcceptsObject(const CSymbolObj& object) const override
    {
        return m_kind.video ? object.IsVideoObj() : object.IsAudioObj();
    }
    // Gives a video as well as a sound, and null when GetSymbol has no media stream to offer, so
    // the actions test it before they go on.
    CMediaStreamObj* GetSound() const { return dynamic_cast<CMediaStreamObj*>(GetSymbol()); }

    // A video's encoded frames are made again from its new media.
    void DropEncodedFrames(const CMediaStreamObj& stream, const CMediaCore* core) const
    {
        if (!m_kind.video || !GetDocObj())
            return;
        MediaCache& cache = GetDocObj()->GetMediaCache();
        // Entries are cleared by object and then by core, so that frames held for another object
        // with the same core go as well.
        cache.RemoveObjectEntries(MediaCacheKind::Video, &stream);
        if (core)
            cache.RemoveCoreEntries(MediaCacheKind::Video, core);
    }

    // Starts with the name of the linked item or, without a link, the file name of the media. The
    // information follows only when there is a core, so a linked object without one still shows
    // its name.
    QString Describe() const
    {
        const CMediaStreamObj* sound = GetSound();
        if (!sound)
            return {};
        const CSmartHandle<CMediaCore> core = sound->GetMediaHandle();
        QString text = sound->GetMediaName().isEmpty() ? SourceFileName(core.get()) : sound->GetMediaName();
        if (core)
            text += u'\n' + (m_kind.video ? core->GetVideoInfoText(false) : core->GetSoundInfoText(false));
        return text;
    }

    // Links every selected sound to the list's item, or unlinks them, as one step.
    void LinkMedia(bool link)
    {
        CMediaStreamObj* sound = GetSound();
        CDocObj* movie = GetDocObj();
        const CZanvoObj* item = m_library->GetSelectedItem();
        // Linking needs a selected item, while unlinking works without one.
        if (!sound || !movie || !Validate() || (link && !item))
            return;
        // The empty name is what unlinks, so the code below serves both directions.
        const QString name = link ? item->GetName() : QString();
        std::vector<CMediaStreamObj*> targets = GetSymbols<CMediaStreamObj>();
        // Drops locked objects and those that have this name already, ignoring case: "Intro" skips
        // a target linked to "intro". Unlinking objects that have no link leaves no targets, and
        // so no undo step.
        std::erase_if(targets, [&](const CMediaStreamObj* target) {
            return target->ArePropertiesLocked() || target->GetMediaName().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (targets.empty())
            return;
        const WaitCursor wait;
        // The text must be made before the loop, because without a selected item it names the old
        // link, which SetMediaName is about to clear.
        movie->RecordDocumentUndo(
            IDS_UNDO_LINK_MEDIA(sound->GetDisplayName(), item ? item->GetName() : sound->GetMediaName()));
        {
            // The inner block ends the batch before the trees and the form are refreshed.
            const CDocUpdateBatch batch(sound);
            for (CMediaStreamObj* target : targets) {
                target->Invalidate();
                target->SetMediaName(name);
                // The handle is asked for after the name has changed, so that the core is the one
                // that the object plays now.
                DropEncodedFrames(*target, target->GetMediaHandle().get());
                target->Invalidate();
            }
        }
        RefreshNonObjectTrees();
        Load();
    }

    // Unlinked, the sound takes a copy of the picked item's media and settings; linked, it links to it instead.
    void TakeLibrarySound(const CZanvoObj& item)
    {
        CMediaStreamObj* sound = GetSound();
        const auto* media = dynamic_cast<const CMediaContentObj*>(&item);
        CDocObj* movie = GetDocObj();
        if (!sound || !media || !media->GetMedia() || !movie || !Validate())
            return;
        // LinkMedia covers the whole selection, whereas the copy below goes into this one object
        // only.
        if (!sound->GetMediaName().isEmpty()) {
            LinkMedia(true);
            return;
        }
        // An item may lack the stream that this page plays. It is turned away before the undo
        // step, so that no empty step is left.
        if (m_kind.video ? !media->HasVideo() : !media->HasSound())
            return;
        const WaitCursor wait;
        movie->RecordDocumentUndo(IDS_UNDO_CHANGE_MEDIA(sound->GetDisplayName(), item.GetName()));
        {
            const CDocUpdateBatch batch(sound);
            sound->Invalidate();
            // The object needs a core of its own before the next line can fill it. Copying into
            // that core, instead of sharing the item's, keeps the object unlinked.
            sound->EnsureOwnMediaCore(movie);
            sound->GetOwnMedia()->CopyFrom(*media->GetMedia());
            DropEncodedFrames(*sound, sound->GetOwnMedia().get());
            sound->Invalidate();
        }
        RefreshNonObjectTrees();
        Load();
    }

    // Puts a copy of the object's own media into the library as a new item; the object is linked
    // to it only if the dialog says so.
    void AddMediaToLibrary()
    {
        CMediaStreamObj* sound = GetSound();
        CDocObj* movie = GetDocObj();
        if (!sound || !movie || !Validate())
            return;
        // An object that is already linked gets a message instead of a second item.
        if (!sound->GetMediaName().isEmpty() || sound->HasLinkName()) {
            ShowInformation(IDS_ALREADY_AN_INSTANCE);
            return;
        }
        const CSmartHandle<CMediaCore> own = sound->GetOwnMedia();
        if (!own)
            return;
        CAddToLibraryDlg dialog(*movie, {.name = SourceFileName(own.get()), .fillMode = true, .startsAsCopy = true},
                                this);
        if (!dialog.DoModal())
            return;
        const QString name = dialog.GetName();
        const WaitCursor wait;
        movie->RecordDocumentUndo(IDS_UNDO_ADD_FILL_TO_LIBRARY(name));
        {
            const CDocUpdateBatch batch(sound);
            // The item receives a separate core filled from the object's, so the two do not share
            // one.
            auto core = std::make_shared<CMediaCore>(movie);
            core->CopyFrom(*own);
            auto item = std::make_unique<CMediaContentObj>();
            item->AttachCore(std::move(core));
            item->SetName(name);
            movie->AddToLibrary(std::move(item));
            // Comes after AddToLibrary, so that the library already holds an item of that name
            // when the link is set.
            if (dialog.IsLinked())
                sound->SetMediaName(name);
        }
        RefreshNonObjectTrees();
        Load();
    }

    // A linked object's details belong to its library item, so that item is edited; otherwise the
    // object's own core is.
    void EditDetails()
    {
        CMediaStreamObj* sound = GetSound();
        CDocObj* movie = GetDocObj();
        if (!sound || !movie || !Validate())
            return;
        if (!sound->GetMediaName().isEmpty()) {
            // A name without a matching item opens nothing, but the form is still loaded again.
            if (CZanvoObj* item = movie->FindLibraryItem(sound->GetMediaName(), LibraryKind::Media))
                EditContentObj(*item);
            Load();
            return;
        }
        const CSmartHandle<CMediaCore> own = sound->GetOwnMedia();
        if (!own)
            return;
        // Stays empty for a sound, for a video without cached frames and for a total of 0, so that
        // an unknown size is not passed on as a size of 0.
        std::optional<qint64> knownSize;
        if (m_kind.video) {
            const auto* frames = dynamic_cast<const MediaCacheObjVideo*>(
                movie->GetMediaCache().FindEntry(MediaCacheKind::Video, sound, own.get()));
            if (frames && frames->GetTotalBytes() > 0)
                knownSize = frames->GetTotalBytes();
        }
        const bool changed = EditMediaDetails(
            this, *movie, *own, knownSize,
            [](const CMediaCore& edited) { return IDS_UNDO_MEDIA_PROPERTIES(edited.GetMedia()->GetPath()); },
            [&](const CMediaCore& edited) {
                const CDocUpdateBatch batch(sound);
                sound->Invalidate();
                // The core remains the same object and only its content changes. The cache is
                // searched by object and core, so without this it would go on finding the old
                // frames.
                DropEncodedFrames(*sound, own.get());
                own->CopyFrom(edited);
                sound->Invalidate();
            });
        if (!changed)
            return;
        RefreshNonObjectTrees();
        Load();
    }

    // Reads the file again from the path that the media remembers.
    void ReloadSound()
    {
        CMediaStreamObj* sound = GetSound();
        const CSmartHandle<CMediaCore> core = sound ? sound->GetMediaHandle() : nullptr;
        if (!core || !Validate())
            return;
        // A core without media counts as media without a path: both end in the message, with
        // nothing loaded.
        const QString path = core->GetMedia() ? core->GetMedia()->GetPath() : QString();
        if (path.isEmpty()) {
            ShowInformation(IDS_NO_SOURCE_FILE);
            return;
        }
        LoadSound(path, IDS_UNDO_RELOAD_CONTENT(path));
    }

    void ImportSound()
    {
        const CMediaStreamObj* sound = GetSound();
        const CSmartHandle<CMediaCore> core = sound ? sound->GetMediaHandle() : nullptr;
        if (!core || !Validate())
            return;
        const QString current = core->GetMedia() ? core->GetMedia()->GetPath() : QString();
        // The filter for a video follows its current file, while a sound has a fixed one.
        CFileDialogEx dialog(true, m_kind.video ? GetMediaFilterFor(current) : GetImportFilter(ImportType::Sound), this,
                             FDX_FILES | FDX_PREVIEW);
        dialog.SetKind(m_kind.fileKind);
        dialog.setWindowTitle(IDS_MEDIA_IMPORTING.Text());
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (!current.isEmpty())
            dialog.selectFile(current);
        // The list is tested as well, because front() on an empty list is undefined.
        if (dialog.DoModal() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        const QString path = dialog.selectedFiles().front();
        LoadSound(path, IDS_UNDO_IMPORT_MEDIA(path));
    }

    // The common end of import and reload. LoadMediaStreamFile gets the undo text, and when it
    // fails, the cached frames, the trees and the form stay as they were.
    bool LoadSound(const QString& path, const QString& undoText)
    {
        CMediaStreamObj* sound = GetSound();
        if (!sound || !LoadMediaStreamFile(*sound, path, undoText))
            return false;
        DropEncodedFrames(*sound, sound->GetMediaHandle().get());
        RefreshNonObjectTrees();
        Load();
        return true;
    }

    const MediaPageKind m_kind;
    Form<SoundValues> m_form{this};
    LibraryPicker* m_library = nullptr;
};

class CSoundPage : public CMediaStreamPage {
public:
    CSoundPage() : CMediaStreamPage(IDS_SOUND_PAGE_TITLE, kSoundKind) {}
};

class CVideoPage : public CMediaStreamPage {
public:
    CVideoPage() : CMediaStreamPage(IDS_VIDEO_PAGE_TITLE, kVideoKind) {}
};

// The constant exists for its side effect: its initializer registers both pages during static
// initialization. The && skips the video page if registering the sound page returns false.
const bool kRegistered = RegisterObjectPage<CSoundPage, CAudioObj>() && RegisterObjectPage<CVideoPage, CVideoObj>();

} // namespace

} // namespace zanvo
