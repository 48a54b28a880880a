/*
 * Turns the current selection into clipboard data, and clipboard data back into objects, effects,
 * handlers or scenes of a movie. A Paster lists the kinds of content that the data offers and the
 * destination accepts, best first, and Paste tries them in that order until one can be read. The
 * methods that paste a kind rely on the checks made while listing, so a kind must come from that
 * list. They open their undo step only once their input has been read or built, so unreadable data
 * leaves no step behind. Objects, metafiles, pictures and text all end in InsertObjects, which
 * places and selects them.
 */
#include "exchange/Clipboard.h"

#include "exchange/ClipboardFormats.h"
#include "exchange/import/MetafileImport.h"
#include "exchange/import/PictureImport.h"
#include "images/BitsCore.h"
#include "images/BitsObj.h"
#include "model/editing/SelectionCommands.h"
#include "model/editing/UndoStep.h"
#include "model/movie/CopyNames.h"
#include "model/structure/Structure.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SceneObj.h"
#include "model/symbol/SymbolEditScope.h"
#include "platform/Prompts.h"
#include "text/TextObj.h"

#include <QImage>
#include <QMimeData>
#include <QRegularExpression>
#include <QSet>

namespace zanvo {

namespace {

// A text with %1 is called with the name or type that takes its place; the others are passed on as
// they are.
ZANVO_TEXT(IDS_UNDO_PASTE_INTO, 0, "Paste into %1");
ZANVO_TEXT(IDS_UNDO_PASTE_EFFECT, 0, "Paste effect into %1");
ZANVO_TEXT(IDS_UNDO_PASTE_EVENT, 0, "Paste event into %1");
ZANVO_TEXT(IDS_UNDO_PASTE_TEXT_OBJECT, 0, "Paste text into %1");
ZANVO_TEXT(IDS_UNDO_PASTE_SCENES, 0, "Paste");
ZANVO_TEXT(IDS_PASTE_BUTTON_IN_BUTTON, 7074,
           "Can't paste a button inside a button. Only the Up-State group is pasted.");
ZANVO_TEXT(IDS_PASTE_SYMBOL_IN_MASTER, 7075, "Cannot paste a Library Symbol within it's own master");
ZANVO_TEXT(IDS_NO_MEDIA_STREAM_HERE, 6022, "You can't add a media stream to this %1 object");
ZANVO_TEXT(IDS_PASTE_MOUSE_EVENTS_REMOVED, 7379,
           "Mouse events have been removed from objects that are children of a button state.\nAn object that is a "
           "child of a button state cannot have mouse events.");
ZANVO_TEXT(IDS_PASTE_DAMAGED, 0, "The contents of the clipboard cannot be read.");
ZANVO_TEXT(IDS_UNDO_PASTE_VECTOR, 0, "Paste vector image into %1");
ZANVO_TEXT(IDS_UNDO_PASTE_BITMAP, 0, "Paste bitmap image into %1");
ZANVO_TEXT(IDS_PASTED_PICTURE_NAME, 0, "Picture");

// How other programs offer an enhanced metafile.
constexpr QLatin1StringView kMetafileFormats[] = {QLatin1StringView("image/x-emf"), QLatin1StringView("image/emf")};

// GetContents offers a metafile only when a listed format passes this test, which lets
// PasteMetafile use its own search with the same test without checking for a miss.
bool IsMetafileFormat(const QString& format)
{
    return std::ranges::find(kMetafileFormats, format) != std::end(kMetafileFormats);
}

// Compared with the movie's minimum player version on insertion: at 5 or above OnPasted receives
// true, at 4 false.
constexpr int kFirstVersionWithObjects = 5;

using ChildList = CZanvoObj::ChildList;

// The callback cannot stop the walk, so after a hit the remaining objects are still visited, but
// the test is no longer run on them.
bool AnyWithin(CZanvoObj& root, const std::function<bool(const CZanvoObj&)>& test)
{
    bool found = false;
    root.ForEachObject([&](const CZanvoObj& object) { found = found || test(object); });
    return found;
}

// Empty when there is no owner or no selected symbol can take effects. GetContents then does not
// offer effects, and PasteEffects depends on that when it takes the front of this list.
std::vector<CSymbolObj*> GetEffectTargets(const CDocObj& movie)
{
    const CSymbolObj* owner = GetObjectOffTimeline(movie) ? GetEditableSelectionOwner(movie) : nullptr;
    std::vector<CSymbolObj*> targets = owner ? GetSelectedSymbolsInOrder(*owner) : std::vector<CSymbolObj*>();
    std::erase_if(targets, [](const CSymbolObj* object) {
        return !object->CanHaveEffects() || object->IsInSingleSymbolEditor();
    });
    return targets;
}

// The handlers keep their distances, and the first one lands on the frame.
QString MoveFrameHandlers(const QString& script, int frame)
{
    // At most eight digits are captured, so toInt cannot overflow.
    static const QRegularExpression kHeader(R"(\bonFrame\s*\(\s*(\d{1,8}))");
    QString moved;
    qsizetype copied = 0;
    std::optional<int> first;
    for (const QRegularExpressionMatch& match : kHeader.globalMatch(script)) {
        const int number = match.captured(1).toInt();
        first = first.value_or(number);
        moved += script.mid(copied, match.capturedStart(1) - copied);
        // The script counts frames from 1, the argument from 0. With handlers at 10 and 15 and
        // frame 4, they move to 10 - 10 + 4 + 1 = 5 and 15 - 10 + 4 + 1 = 10. The reference is the
        // first handler in the text, not the lowest number, so a later one may fall below 1 and is
        // held there: 3 after 10 at frame 2 gives -4, hence 1.
        moved += QString::number(std::max(number - *first + frame + 1, 1));
        copied = match.capturedEnd(1);
    }
    // The rest after the last number. Without a match nothing has been copied yet, and the script
    // comes back unchanged.
    return moved + script.mid(copied);
}

// One paste. Each kind is read completely before the movie is touched.
class Paster {
public:
    // The data is held by reference and must outlive the paster; the options are copied, so a
    // temporary will do. The owner can be null when the movie has no timeline owner: GetContents
    // then leaves out every kind that needs one, and the methods for those kinds use it unchecked.
    Paster(CDocObj& movie, const QMimeData& data, const PasteOptions& options)
        : m_movie(movie),
          m_data(data),
          m_options(options),
          m_owner(options.owner ? options.owner : GetTimelineOwner(movie))
    {
    }

    // In the order of preference.
    std::vector<ClipboardContent> GetContents() const
    {
        // Only asks whether the format is present. Whether its bytes can be read shows when the
        // kind is pasted.
        const auto has = [&](ClipboardFormat format) { return m_data.hasFormat(GetClipboardFormat(format)); };
        const CSymbolObj* current = m_movie.GetCurrentSymbol();
        const bool takesObjects = m_owner && !m_owner->AreChildrenReadOnly();
        std::vector<ClipboardContent> contents;
        if (has(ClipboardFormat::Objects) && takesObjects)
            contents.push_back(ClipboardContent::Objects);
        if (has(ClipboardFormat::Effects) && !GetEffectTargets(m_movie).empty())
            contents.push_back(ClipboardContent::Effects);
        if (has(ClipboardFormat::Events) && current && current->SupportsEvents() && !current->IsScriptReadOnly())
            contents.push_back(ClipboardContent::Script);
        if (has(ClipboardFormat::Scenes) && current && !m_movie.IsSymbolEditorOpen())
            contents.push_back(ClipboardContent::Scenes);
        // Of what other programs give, the first that the clipboard lists. The text that goes along with copied
        // handlers is meant for other programs.
        if (!takesObjects)
            return contents;
        const bool textWanted = m_data.hasText() && !has(ClipboardFormat::Events);
        // At most one foreign kind is added, after the program's own. If text/html comes before
        // image/png and there is text, the result is Text; the other way round it is Picture,
        // provided that Qt can deliver an image.
        for (const QString& format : m_data.formats()) {
            // Has to come before the picture test, since the metafile names start with image/ too.
            if (IsMetafileFormat(format))
                return Appended(contents, ClipboardContent::Metafile);
            if ((format.startsWith(u"image/") || format == u"application/x-qt-image") && m_data.hasImage())
                return Appended(contents, ClipboardContent::Picture);
            if (format.startsWith(u"text/") && textWanted)
                return Appended(contents, ClipboardContent::Text);
        }
        // Reached when the data has text but no listed format led to a choice above.
        if (textWanted)
            contents.push_back(ClipboardContent::Text);
        return contents;
    }

    // False means that nothing was pasted although the data was not found damaged, for example
    // because a dialog was cancelled. Unreadable data leaves through an exception instead, which
    // sends the caller on to the next kind.
    bool Paste(ClipboardContent content)
    {
        switch (content) {
        case ClipboardContent::Objects: return PasteObjects();
        case ClipboardContent::Effects: return PasteEffects();
        case ClipboardContent::Script: return PasteScript();
        case ClipboardContent::Scenes: return PasteScenes();
        case ClipboardContent::Metafile: return PasteMetafile();
        case ClipboardContent::Picture: return PastePicture();
        case ClipboardContent::Text: return PasteText();
        case ClipboardContent::Nothing: break;
        }
        return false;
    }

private:
    static std::vector<ClipboardContent> Appended(std::vector<ClipboardContent> contents, ClipboardContent content)
    {
        contents.push_back(content);
        return contents;
    }

    // A single object of the wrong kind rejects the whole data, so callers can cast the objects
    // without testing them. An empty list passes, and callers check for it themselves.
    ClipboardObjects Read(ClipboardFormat format, const std::function<bool(const CZanvoObj&)>& isRightKind) const
    {
        ClipboardObjects read = ReadClipboardObjects(m_movie, m_data.data(GetClipboardFormat(format)));
        if (!std::ranges::all_of(read.objects, [&](const auto& object) { return isRightKind(*object); }))
            CArchive::Fail();
        return read;
    }

    // A negative current frame counts as the first.
    int GetCurrentFrame() const { return std::max(m_movie.GetEditingTimelineWithFrames()->GetCurrentFrame(), 0); }

    CDoublePoint GetInsertionPoint() const
    {
        return m_owner->StagePointToLocalAt(m_options.point.value_or(m_movie.GetInsertionPoint()));
    }

    // Position 0 is the top. A negative current position also ends up there.
    int GetInsertionPosition() const { return m_options.aboveCurrent ? std::max(m_owner->GetCurrentPosition(), 0) : 0; }

    // A symbol of another movie that meets a different one of its name gets a new name.
    void AddSymbols(ClipboardObjects& read)
    {
        for (auto& symbol : read.symbols) {
            const QString name = symbol->GetName();
            // The movie's own symbol serves the pasted objects, so the copy is dropped. This
            // leaves a null entry in the list, which is why loops over the symbols test the
            // pointer. A symbol deleted since the copy is not found and is added again.
            if (read.isFromThisMovie && m_movie.FindLibrarySymbol(name)) {
                symbol.reset();
                continue;
            }
            const QString newName = m_movie.AddToLibrary(std::move(symbol))->GetName();
            for (const ChildList* users : {&read.symbols, &read.objects}) {
                for (const auto& user : *users) {
                    if (user && newName != name)
                        user->RenameReferences(LibraryKind::Symbol, name, newName);
                }
            }
        }
    }

    // Whether the object would make a symbol of this movie show itself. A symbol that comes with it either stands
    // for its namesake here or is added beside it, so both are looked into.
    bool WouldHoldItself(CZanvoObj& object, const ClipboardObjects& read) const
    {
        // A search through links without recursion. If the object links to A and the A that came
        // along links to B, then A's definition is queued and B is checked in its turn. Each name
        // is looked into once, so symbols that refer to each other cannot keep the loop going.
        QSet<QString> seen;
        std::vector<CZanvoObj*> pending{&object};
        bool holds = false;
        while (!pending.empty() && !holds) {
            CZanvoObj* next = pending.back();
            pending.pop_back();
            next->ForEachObject([&](const CZanvoObj& part) {
                const QString& name = part.GetLinkName();
                if (holds || name.isEmpty() || seen.contains(name))
                    return;
                seen.insert(name);
                holds = m_movie.WouldHoldItself(*m_owner, name);
                const auto carried = std::ranges::find_if(
                    read.symbols, [&](const auto& symbol) { return symbol && symbol->GetName() == name; });
                if (carried != read.symbols.end())
                    pending.push_back(carried->get());
            });
        }
        return holds;
    }

    // Refuses with a warning for this object alone; the others of the same paste can still go in.
    bool Fits(CZanvoObj& object, const ClipboardObjects& read) const
    {
        if (WouldHoldItself(object, read)) {
            ShowWarning(IDS_PASTE_SYMBOL_IN_MASTER);
            return false;
        }
        if (object.IsAudioObj() && !m_owner->IsTimelineObj()) {
            ShowWarning(IDS_NO_MEDIA_STREAM_HERE(m_owner->GetTypeName()));
            return false;
        }
        return true;
    }

    // Has to run before the insertion, or the objects would collide with their own names. Each new
    // name is recorded at once, so two pasted objects of the same name also end up different.
    // Objects without a name stay so.
    void GiveFreeNames(const ChildList& objects) const
    {
        QSet<QString> taken;
        for (const CZanvoObj* child : m_owner->ChildrenOf())
            taken.insert(child->GetName());
        for (const auto& object : objects) {
            if (!object->HasName())
                continue;
            object->SetName(MakeFreeName(object->GetName(), object->IsTargetable(),
                                         [&](const QString& name) { return taken.contains(name); }));
            taken.insert(object->GetName());
        }
    }

    // One offset moves all objects, so they keep their arrangement. With the middle at (100, 50)
    // and the point at (300.4, 80), each moves by (200, 30) after rounding. The reference point
    // replaces the middle of the bounds only for a single object at the pointer; several are
    // centred by their bounds there too.
    void MoveToInsertionPoint(const std::vector<CZanvoObj*>& objects, const CDoublePoint& point) const
    {
        CDoublePoint middle = UnionChildrenBounds(objects, 0, false, true).GetCenter();
        if (m_options.place == PasteOptions::Place::AtPointer && objects.size() == 1) {
            const CSymbolObj& only = *objects.front()->AsSymbol();
            middle = only.TransformPointByBaseMatrix(only.GetRefPoint());
        }
        for (const CZanvoObj* object : objects)
            object->AsSymbol()->ApplyOffset((point - middle).Round());
    }

    // The pasted objects are selected.
    void AdaptToButton()
    {
        // Reads the selection anew at each call, so the second check sees what UnwrapButtons has
        // left.
        const auto anyPasted = [&](const auto& test) {
            return std::ranges::any_of(m_owner->GetSelection(),
                                       [&](CZanvoObj* object) { return AnyWithin(*object, test); });
        };
        if (anyPasted(&CZanvoObj::IsButtonObj)) {
            ShowError(IDS_PASTE_BUTTON_IN_BUTTON);
            m_owner->UnwrapButtons();
        }
        if (!anyPasted([](const CZanvoObj& part) { return part.IsSymbolObj() && part.AsSymbol()->HasMouseEvents(); }))
            return;
        ShowInformation(IDS_PASTE_MOUSE_EVENTS_REMOVED);
        for (CZanvoObj* object : m_owner->GetSelection()) {
            // Goes through the same tree as the check above, so events found deep inside an object
            // are removed as well.
            object->ForEachObject([](const CZanvoObj& part) {
                if (part.IsSymbolObj())
                    part.AsSymbol()->DeleteMouseEvents();
            });
        }
    }

    // Takes ownership of the objects, which must all be symbols, and leaves them selected. The
    // inner block ends the edit scope before the owner's origin is moved.
    void InsertObjects(ChildList objects, bool inPlace)
    {
        {
            const CSymbolEditScope scope(m_owner);
            const CDoublePoint point = GetInsertionPoint();
            int position = GetInsertionPosition();
            std::vector<CZanvoObj*> pasted;
            // Counting up keeps the order: three objects inserted at position 2 land at 2, 3 and
            // 4.
            for (auto& object : objects)
                pasted.push_back(m_owner->InsertChildBefore(position++, std::move(object)));
            for (CZanvoObj* object : pasted) {
                object->DeselectAll();
                object->OnPasted(m_movie.GetMinimumPlayerVersion() >= kFirstVersionWithObjects);
                // Effects survive only when the owner is a timeline object.
                if (!m_owner->IsTimelineObj())
                    object->AsSymbol()->RemoveAllEffects();
            }
            if (!inPlace)
                MoveToInsertionPoint(pasted, point);
            // AdaptToButton finds the pasted objects through the selection, so this has to come
            // first.
            m_owner->SelectObjects(pasted);
            if (m_owner->FindButtonAncestor())
                AdaptToButton();
        }
        m_owner->MoveOriginToRefPointIfEditable();
    }

    bool PasteObjects()
    {
        // The objects are later used through AsSymbol without a test, so anything but a symbol is
        // turned away here, as are scenes and symbol editors.
        ClipboardObjects read = Read(ClipboardFormat::Objects, [](const CZanvoObj& object) {
            return object.IsSymbolObj() && !object.IsSceneObj() && !object.IsSymbolEditor();
        });
        // Needs the symbols that came along, so it must run before AddSymbols moves them into the
        // library. When no object is left, no undo step is opened.
        std::erase_if(read.objects, [&](const auto& object) { return !Fits(*object, read); });
        if (read.objects.empty())
            return false;
        const UndoStep step(m_movie, IDS_UNDO_PASTE_INTO(m_owner->GetDisplayName()));
        AddSymbols(read);
        GiveFreeNames(read.objects);
        // A given point overrides Unchanged: the objects stay where they were only when the
        // options name no point.
        InsertObjects(std::move(read.objects), m_options.place == PasteOptions::Place::Unchanged && !m_options.point);
        return true;
    }

    // The earliest effect starts at the current frame and the others keep their distance from it.
    // Effects that began at 12 and 20 start at 5 and 13 when the current frame is 5.
    bool PasteEffects()
    {
        const ClipboardObjects read = Read(ClipboardFormat::Effects, &CZanvoObj::IsEffectObj);
        // The search for the earliest start below needs at least one effect.
        if (read.objects.empty())
            return false;
        const auto startOf = [](const auto& effect) { return static_cast<CEffectObj&>(*effect).GetStartFrame(); };
        const int earliest = startOf(*std::ranges::min_element(read.objects, {}, startOf));
        const std::vector<CSymbolObj*> targets = GetEffectTargets(m_movie);
        // The undo text names the target itself when there is one, else the parent of the first.
        const CZanvoObj& named = targets.size() == 1 ? *targets.front() : *targets.front()->GetParent();
        const int frame = std::max(targets.front()->GetParent()->FindTimelineAncestor()->GetCurrentFrame(), 0);
        const UndoStep step(m_movie, IDS_UNDO_PASTE_EFFECT(named.GetDisplayName()));
        for (CSymbolObj* target : targets) {
            // AppendEffectsFromList takes ownership, so each target gets its own clones.
            std::vector<std::unique_ptr<CEffectObj>> copies;
            for (const auto& effect : read.objects) {
                copies.push_back(StaticCast<CEffectObj>(effect->CloneObject()));
                copies.back()->SetStartFrame(startOf(effect) - earliest + frame);
            }
            target->AppendEffectsFromList(std::move(copies));
        }
        return true;
    }

    bool PasteScript()
    {
        const QString script = ReadClipboardScript(m_data.data(GetClipboardFormat(ClipboardFormat::Events)));
        if (script.isEmpty())
            return false;
        CSymbolObj& object = *m_movie.GetCurrentSymbol();
        // Read apart first, so that a kind of handler that the object cannot take is refused with a word.
        CSymbolObj reader;
        reader.SetScriptText(MoveFrameHandlers(script, GetCurrentFrame()));
        std::vector<std::unique_ptr<CEventObj>> handlers;
        // Removing from the front keeps the order of the handlers, and shortens the list until the
        // loop ends.
        while (reader.HasEvents())
            handlers.push_back(StaticCast<CEventObj>(reader.GetEventList().RemoveChildAt(0)));
        const UndoStep step(m_movie, IDS_UNDO_PASTE_EVENT(object.GetDisplayName()));
        object.PasteEventList(std::move(handlers));
        return true;
    }

    bool PasteScenes()
    {
        ClipboardObjects read = Read(ClipboardFormat::Scenes, &CZanvoObj::IsSceneObj);
        if (read.objects.empty())
            return false;
        const UndoStep step(m_movie, IDS_UNDO_PASTE_SCENES);
        AddSymbols(read);
        // Counted up before each insertion, so the scenes follow the current one in their order:
        // with the current scene at 2, two scenes land at 3 and 4.
        int position = m_movie.GetCurrentPosition();
        std::vector<CZanvoObj*> scenes;
        for (auto& scene : read.objects) {
            scenes.push_back(m_movie.InsertChildBefore(++position, std::move(scene)));
            scenes.back()->DeselectAll();
        }
        m_movie.SelectObjects(scenes);
        return true;
    }

    bool PasteMetafile()
    {
        const QStringList formats = m_data.formats();
        const QByteArray bytes = m_data.data(*std::ranges::find_if(formats, IsMetafileFormat));
        MetafileImportOptions options = LoadMetafileOptions();
        // A cancelled dialog returns false rather than throwing, so no other kind is tried in
        // place of the one the user declined.
        if (m_options.dialogs.metafileOptions) {
            if (!m_options.dialogs.metafileOptions(options, true))
                return false;
            SaveMetafileOptions(options, true);
        }
        // Set after the options are saved, so the stored choice is not affected. The drawing
        // always goes into the owner here.
        options.newScene = false;
        std::unique_ptr<CSymbolObj> drawing = BuildMetafileGroup(m_movie, {}, &bytes, *m_owner, options, {});
        // The drawing is built before the undo step opens, so a failure adds no step.
        if (!drawing)
            CArchive::Fail();
        const UndoStep step(m_movie, IDS_UNDO_PASTE_VECTOR(m_owner->GetDisplayName()));
        ChildList one;
        one.push_back(std::move(drawing));
        InsertObjects(std::move(one), false);
        m_movie.ApplyDefaultTransformPoints();
        return true;
    }

    bool PastePicture()
    {
        const QImage image = qvariant_cast<QImage>(m_data.imageData());
        auto bitmap = std::make_shared<CBitsJPEG>(&m_movie);
        // A null image is caught before LoadBitmap is called. Either failure counts as unreadable
        // data, and the paste goes on to the next kind, if there is one.
        if (image.isNull() || !bitmap->GetBitsObjForChange().LoadBitmap(image, std::nullopt, false))
            CArchive::Fail();
        const UndoStep step(m_movie, IDS_UNDO_PASTE_BITMAP(m_owner->GetDisplayName()));
        ChildList one;
        one.push_back(MakeImageShape(bitmap, IDS_PASTED_PICTURE_NAME, m_owner));
        InsertObjects(std::move(one), false);
        m_movie.ApplyDefaultTransformPoints();
        return true;
    }

    bool PasteText()
    {
        if (m_data.text().isEmpty())
            return false;
        const UndoStep step(m_movie, IDS_UNDO_PASTE_TEXT_OBJECT(m_owner->GetDisplayName()));
        // Built from the movie's scratch text object, then given the pasted text in place of its
        // own.
        auto text = std::make_unique<CTextObj>(m_movie.GetScratchTextObj(), m_owner);
        text->SetText(m_data.text());
        ChildList one;
        one.push_back(std::move(text));
        InsertObjects(std::move(one), false);
        return true;
    }

    CDocObj& m_movie;
    const QMimeData& m_data;
    PasteOptions m_options;
    CSymbolObj* m_owner;
};

} // namespace

// The caller owns the result. Handlers are written as script text, everything else as serialized
// objects.
std::unique_ptr<QMimeData> CopySelection(const CDocObj& movie)
{
    if (!CanCopySelection(movie))
        return nullptr;
    auto data = std::make_unique<QMimeData>();
    const SelectionKind kind = GetSelectionKind(movie);
    CZanvoObj::SelectionList selected = GetSelectionList(movie)->GetSelectionInOrder();
    // With nothing selected, the current scene is what gets copied.
    if (selected.empty())
        selected = {movie.GetCurrentScene()};
    if (kind == SelectionKind::Script) {
        QStringList handlers;
        for (const CZanvoObj* event : selected)
            handlers += static_cast<const CEventObj*>(event)->GetFullText().trimmed();
        // The plain text beside it lets other programs paste the handlers. When the data comes
        // back here, GetContents passes over that text because the events format is present.
        data->setData(GetClipboardFormat(ClipboardFormat::Events), WriteClipboardScript(handlers.join(u'\n')));
        data->setText(handlers.join(u'\n'));
        return data;
    }
    const ClipboardFormat format = kind == SelectionKind::Effect  ? ClipboardFormat::Effects
                                   : kind == SelectionKind::Scene ? ClipboardFormat::Scenes
                                                                  : ClipboardFormat::Objects;
    data->setData(GetClipboardFormat(format), WriteClipboardObjects(*movie.GetDocObj(), selected));
    return data;
}

// Uses default options, so the answer is for the movie's timeline owner. A paste with another
// owner in its options makes its own list and may differ.
std::vector<ClipboardContent> GetPasteContents(const CDocObj& movie, const QMimeData& data)
{
    return Paster(*movie.GetDocObj(), data, {}).GetContents();
}

ClipboardContent GetPasteContent(const CDocObj& movie, const QMimeData& data)
{
    const std::vector<ClipboardContent> contents = GetPasteContents(movie, data);
    return contents.empty() ? ClipboardContent::Nothing : contents.front();
}

bool Paste(CDocObj& movie, const QMimeData& data, const PasteOptions& options)
{
    // Comes before the paster is made, because its constructor already picks the owner and the
    // list of contents depends on the movie's state.
    movie.CommitPendingTextEdit();
    Paster paster(movie, data, options);
    bool unreadable = false;
    for (const ClipboardContent content : paster.GetContents()) {
        try {
            // The first kind that does not throw decides the result, even when it returns false.
            // If the objects are damaged but text can be pasted, the text goes in and no error is
            // shown.
            return paster.Paste(content);
        } catch (const CArchiveException&) {
            // Perhaps another version of the program wrote it; one of the other formats may still do.
            unreadable = true;
        }
    }
    // Reached only when every kind threw or there was none to try; the flag tells the two apart,
    // and an empty list returns without a message.
    if (unreadable)
        ShowError(IDS_PASTE_DAMAGED);
    return false;
}

} // namespace zanvo
