/*
 * Puts new things into a movie: scenes, clips, buttons, external media, text files, library
 * symbols, and events or statements in the current script. Most commands ask for the timeline
 * owner and return null without one, then build the object completely before handing it over with
 * its undo step. Library symbols go in as instances that link to the symbol by name, after a check
 * that no symbol would come to hold itself. Script additions run through ChangeScript, which keeps
 * an undo step only if the text has changed.
 */
#include "model/editing/InsertCommands.h"

#include "media/ExternalObj.h"
#include "model/editing/UndoStep.h"
#include "model/symbol/ButtonObj.h"
#include "model/symbol/SpriteObj.h"
#include "platform/Prompts.h"
#include "platform/TextFile.h"
#include "statements/StatementCommands.h"
#include "statements/events/EventCommands.h"
#include "text/TextObj.h"

#include <QFileInfo>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_UNDO_INSERT_SCENE, 0, "Insert Scene");
ZANVO_TEXT(IDS_UNDO_INSERT_LIBRARY_SYMBOLS, 0, "Multiple library insert");
ZANVO_TEXT(IDS_UNDO_INSERT_ITEM, 0, "Insert %1 into %2");
ZANVO_TEXT(IDS_UNDO_TEXT_FILE_TO_LIBRARY, 0, "Import %1 to library");
ZANVO_TEXT(IDS_UNDO_ADD_ACTION, 0, "Add action to %1");
ZANVO_TEXT(IDS_NO_BUTTON_IN_BUTTON, 7071, "You can't insert a button inside a button");

// The cast relies on InsertChildWithUndo answering the very object it was given.
template <class T>
T* Insert(CSymbolObj& owner, std::unique_ptr<T> object)
{
    const CDocUpdateBatch batch(&owner);
    return static_cast<T*>(owner.InsertChildWithUndo(std::move(object), false));
}

// A named item of the content list is its own symbol; for others the chain of links is followed.
// Null when that leads to no symbol.
CSymbolObj* FindInsertableSymbol(const CZanvoObj& item)
{
    // A placed instance stands for its symbol, whatever name it goes by.
    const CZanvoObj* symbol = item.HasName() && item.IsInContentList() ? &item : item.ResolveLinkChain();
    return symbol ? symbol->AsSymbol() : nullptr;
}

CSymbolObj* InsertInstance(CSymbolObj& owner, const CSymbolObj& symbol, std::optional<CDoublePoint> position)
{
    auto made = std::make_unique<CSpriteObj>(&owner, false);
    // The link has to be set before the master is asked for, as it is the name that leads there.
    made->SetLinkName(symbol.GetName());
    if (const CSymbolObj* master = made->GetMasterSymbol()) {
        // The reference point is taken over before the instance is positioned, because both ways
        // of placing it below go by that point.
        made->SetReshapeRefPointType(master->GetReshapeRefPointType());
        made->SetCustomReshapeRefPoint(master->GetCustomReshapeRefPoint());
    }
    CSymbolObj* instance = owner.InsertChildWithUndo(std::move(made), true);
    if (position)
        instance->MoveRefPointTo(*position);
    else
        instance->SetPosition(instance->GetPosition() - instance->GetRefPoint());
    return instance;
}

// Needs a current symbol, which the callers make sure of. The answer is what the change reports,
// while the undo step depends on the text alone, so a change that reports success but leaves the
// script as it was keeps no step.
bool ChangeScript(CDocObj& movie, const ResString& description, const std::function<bool(CSymbolObj&)>& change)
{
    CSymbolObj& object = *movie.GetCurrentSymbol();
    UndoStep step(movie, description(object.GetDisplayName()));
    const QString before = object.GetScriptText();
    const bool done = change(object);
    step.KeepIf(object.GetScriptText() != before);
    return done;
}

} // namespace

CSceneObj* InsertScene(CDocObj& movie)
{
    const UndoStep step(movie, IDS_UNDO_INSERT_SCENE);
    auto scene = std::make_unique<CSceneObj>(&movie);
    // The name is chosen while the scene is still outside the movie, so the scene itself plays no
    // part in the choice.
    scene->SetName(movie.MakeNewSceneName());
    CSceneObj* added = movie.AppendChild(std::move(scene));
    movie.SelectChildObject(added);
    return added;
}

CSpriteObj* InsertEmptyMovieClip(CDocObj& movie)
{
    CSymbolObj* owner = GetTimelineOwner(movie);
    return owner ? Insert(*owner, std::make_unique<CSpriteObj>(owner)) : nullptr;
}

CExternalObj* InsertExternalMedia(CDocObj& movie)
{
    CSymbolObj* owner = GetTimelineOwner(movie);
    return owner ? Insert(*owner, std::make_unique<CExternalObj>(owner)) : nullptr;
}

bool CanInsertButton(const CDocObj& movie)
{
    const CSymbolObj* owner = GetTimelineOwner(movie);
    return owner && !owner->FindButtonAncestor();
}

CButtonObj* InsertButton(CDocObj& movie)
{
    CSymbolObj* owner = GetTimelineOwner(movie);
    // This is also false without an owner, which is why the owner can be used unchecked further
    // down. Only a button inside a button is reported; a missing owner just gives null.
    if (!CanInsertButton(movie)) {
        if (owner)
            ShowError(IDS_NO_BUTTON_IN_BUTTON);
        return nullptr;
    }
    auto made = std::make_unique<CButtonObj>(owner);
    // The states are made before the insertion, so the button enters the movie with its states,
    // and the Up state is there to be selected.
    made->CreateStates();
    CButtonObj* button = Insert(*owner, std::move(made));
    // What is drawn next goes into the button.
    button->SelectChildObject(button->GetState(ButtonState::Up));
    return button;
}

// Null when there is no timeline owner, even for the library, or when the file cannot be opened.
CTextObj* InsertTextFile(CDocObj& movie, const QString& path, bool toLibrary)
{
    constexpr double kShareOfStageWidth = 0.75;
    const QFileInfo info(path);
    CStdioFileEx file;
    CSymbolObj* owner = GetTimelineOwner(movie);
    // A path without a suffix gets one: "notes" opens "notes.txt", while "notes.md" is opened as
    // it stands.
    if (!owner || !file.Open(info.suffix().isEmpty() ? path + ".txt" : path))
        return nullptr;
    QString content;
    for (QString line; file.ReadString(line);)
        content += line;

    auto text = std::make_unique<CTextObj>(movie.GetScratchTextObj(), owner);
    // Only the last suffix is cut off, so "part.one.txt" gives "part.one".
    text->SetName(info.completeBaseName());
    // Text without a box gets one three quarters as wide as the stage, 412.5 for a width of 550.
    // This comes before the text is set and laid out, so that the layout already knows the width.
    if (!text->HasBox()) {
        text->SetUseMargins(true);
        text->SetFieldWidth(movie.GetMovieSize().x * kShareOfStageWidth);
    }
    text->SetText(content);
    text->EnsureLayout();
    if (toLibrary) {
        // The library way opens its own step here; on the stage, Insert brings the undo with it.
        const UndoStep step(movie, IDS_UNDO_TEXT_FILE_TO_LIBRARY(info.fileName()));
        return static_cast<CTextObj*>(movie.AddSymbolToLibrary(std::move(text)));
    }
    CTextObj* inserted = Insert(*owner, std::move(text));
    movie.NotifyObservers([](DocumentObserver& observer) { observer.OnShowPanel(DocumentPanel::Properties); });
    return inserted;
}

// Items that lead to no symbol are passed over silently, those that would end up inside themselves
// with a warning for each, and the rest still go in. With a position given, all instances have
// their reference points at that same place.
void InsertLibrarySymbols(CDocObj& movie, std::span<CZanvoObj* const> items, std::optional<CDoublePoint> position)
{
    CSymbolObj* owner = GetTimelineOwner(movie);
    std::optional<UndoStep> step;
    std::vector<CZanvoObj*> instances;
    for (const CZanvoObj* item : items) {
        const CSymbolObj* symbol = owner ? FindInsertableSymbol(*item) : nullptr;
        if (!symbol)
            continue;
        if (symbol->IsSelfOrAncestorOf(owner) || !movie.FindInsertTargetForSymbol(symbol->GetName())) {
            ShowWarning(IDS_NO_INSTANCE_IN_ITSELF);
            continue;
        }
        // Opened at the first item that can go in, so one step spans them all, and a call that
        // inserts nothing records none.
        if (!step)
            step.emplace(movie, IDS_UNDO_INSERT_LIBRARY_SYMBOLS);
        instances.push_back(InsertInstance(*owner, *symbol, position));
    }
    SelectObjectList(instances);
}

// Null when nothing is inserted: the container is outside a movie, read-only or no container, or
// the item is a scene, no symbol, or would come to hold itself.
CSymbolObj* InsertItemInto(CSymbolObj& container, const CZanvoObj& item, CDoublePoint position)
{
    CDocObj* movie = container.GetDocObj();
    if (!movie || container.AreChildrenReadOnly() || !container.IsContainer())
        return nullptr;
    // A placed object that links to nothing is copied; whatever else is placed as an instance of its symbol.
    const CSymbolObj* symbol = item.IsInContentList() || item.HasLinkName() ? FindInsertableSymbol(item) : nullptr;
    // An item whose link leads to no symbol falls back to being copied, like one without a link.
    const CSymbolObj* original = symbol ? symbol : item.AsSymbol();
    // An instance is checked by the name it will link to, a copy by what the item itself contains.
    if (!original || original->IsSceneObj() || original->IsSelfOrAncestorOf(&container) ||
        (symbol ? movie->WouldHoldItself(container, symbol->GetName()) : movie->WouldHoldItself(container, item)))
        return nullptr;
    const UndoStep step(*movie, IDS_UNDO_INSERT_ITEM(original->GetDisplayName(), container.GetDisplayName()));
    if (symbol)
        return InsertInstance(container, *symbol, position);
    std::unique_ptr<CZanvoObj> copy = item.CloneObject();
    if (!copy || !copy->AsSymbol())
        return nullptr;
    // Ownership passes to the symbol pointer only after the check above, so the release cannot
    // lose a copy that is no symbol.
    std::unique_ptr<CSymbolObj> placed(copy.release()->AsSymbol());
    CSymbolObj* inserted = container.InsertChildWithUndo(std::move(placed), true);
    inserted->MoveRefPointTo(position);
    return inserted;
}

// The command may belong to one of six kinds of event; it is enough that the current object
// accepts it as one of them.
bool CanAddEventById(const CDocObj& movie, int command)
{
    const CSymbolObj* object = movie.GetCurrentSymbol();
    return object && !object->IsScriptReadOnly() &&
           (object->CanAddFrameEvent(command) || object->CanAddButtonEvent(command) ||
            object->CanAddClipEvent(command) || object->CanAddFunctionEvent(command) ||
            object->CanAddTextEvent(command) || object->CanAddSelfEvent(command));
}

bool AddEventById(CDocObj& movie, int command)
{
    // The test has to come first, as ChangeScript uses the current symbol without checking it. The
    // script panel is shown only after a success.
    const bool added =
        CanAddEventById(movie, command) &&
        ChangeScript(movie, IDS_UNDO_ADD_ACTION, [command](CSymbolObj& object) { return object.AddEvent(command); });
    if (added)
        movie.NotifyObservers([](DocumentObserver& observer) { observer.OnShowPanel(DocumentPanel::Script); });
    return added;
}

// Unlike events, statements have a single test, which the object answers for its own script.
bool CanAddStatementById(const CDocObj& movie, int command)
{
    const CSymbolObj* object = movie.GetCurrentSymbol();
    return object && !object->IsScriptReadOnly() && object->CanAddScriptStatement(command);
}

bool AddStatementById(CDocObj& movie, int command)
{
    // Works as AddEventById does: test, change with undo, then show the panel.
    const bool added = CanAddStatementById(movie, command) &&
                       ChangeScript(movie, IDS_UNDO_ADD_ACTION,
                                    [command](CSymbolObj& object) { return object.AddScriptStatement(command); });
    if (added)
        movie.NotifyObservers([](DocumentObserver& observer) { observer.OnShowPanel(DocumentPanel::Script); });
    return added;
}

} // namespace zanvo
