/*
 * Keeps one table that ties each command number to a description and, for all but two rows, to a
 * function that builds the statement. The descriptions are registered while the program starts;
 * later the queries search the table by number and use the row they find. Small function templates
 * stand above the table so that constructor settings can be part of a plain function pointer.
 * Whether a command may be used on an object is decided separately, from the object, its current
 * event and the movie's player version.
 */
#include "statements/StatementCommands.h"

#include "model/DocObj.h"
#include "model/symbol/SymbolObj.h"
#include "platform/StringTable.h"
#include "statements/Statements.h"

namespace zanvo {

namespace {

// Below this player version const, try, catch, finally and throw are refused.
constexpr int kFirstVersionWithExceptions = 7;

// The values in kForm follow the parent into the constructor, so Make<CActionLoadMovie, true,
// true> builds CActionLoadMovie(parent, true, true). Each combination is a function of its own
// with the one signature that the table stores.
template <class Statement, auto... kForm>
std::unique_ptr<CActionObj> Make(CZanvoObj* parent)
{
    return std::make_unique<Statement>(parent, kForm...);
}

// The frame reaches the constructor as text. Rows with FrameMode::Skip use it as a distance: the
// default 1 is the next frame and -1 the previous one.
template <FrameMode kMode, bool kPlay, int kFrame = 1>
std::unique_ptr<CActionObj> Goto(CZanvoObj* parent)
{
    return std::make_unique<CActionGotoFrame>(parent, kMode, kPlay, QString::number(kFrame));
}

// The scene is a reference parameter, so it must name an object of static storage, not a literal.
// The jump goes to frame 1 of that scene.
template <const QString& kScene, bool kPlay>
std::unique_ptr<CActionObj> GotoScene(CZanvoObj* parent)
{
    return std::make_unique<CActionGotoFrame>(parent, FrameMode::Number, kPlay, "1", kScene);
}

struct CommandEntry {
    // Its number is the command.
    ResString description;
    // Stays null in a row that only describes.
    std::unique_ptr<CActionObj> (*create)(CZanvoObj* parent) = nullptr;
};

// Rows are found by number, so their order is free, but a number must not occur twice: the first
// row would hide the second. A new command needs its enumerator and a row here. Its number matters
// too, since the checks further down compare numbers with kInsertConst and kInsertVar.
constexpr CommandEntry kCommands[] = {
    {{kInsertAssign, u"Assign a new value to a property or variable\nAssign"}, Make<CActionAssign>},
    {{kInsertBreak, u"Break out of a while or for loop\nBreak"}, Make<CActionBreak>},
    {{kInsertCall, u"Execute the script in another frame\nCall"}, Make<CActionCall>},
    {{kInsertCallFunction, u"Call a user-defined function\nCall Function"}, Make<CActionCallFunction>},
    {{kInsertCase, u"Perform script when the value matches this case\nCase"}, Make<CActionCase>},
    {{kInsertBlockComment, u"Comments describing what the script does\nComment"}, Make<CActionComment, true>},
    {{kInsertContinue, u"Coninue with next iteration of a while or for loop\nContinue"}, Make<CActionContinue>},
    {{kInsertDefault, u"Perform script when the value does not match any cases\nDefault"}, Make<CActionDefault>},
    {{kInsertDo, u"Performs script within while the trailing condition is true\nDo While"}, Make<CActionDo>},
    {{kInsertDuplicateSprite,
      u"Makes a separate duplicate of the Movie Clip and gives it a name\nDuplicate Movie Clip"},
     Make<CActionDuplicateSprite>},
    {{kInsertElse, u"Start of script for when condition is not true\nElse"}, Make<CActionElse>},
    {{kInsertElseIf, u"Start of another condition\nElse If"}, Make<CActionElse, true>},
    {{kInsertFor, u"Initialises, performs script while the condition is true, and updates at end of each loop\nFor\n"},
     Make<CActionFor>},
    {{kInsertFSCommand, u"Sends an FS Command to the browser or player\nFS Command"}, Make<CActionFSCommand>},
    {{kInsertGotoFrameAndPlay, u"Goes to a specific frame number\nGoto Frame Number"}, Goto<FrameMode::Number, true>},
    {{kInsertGotoFrameAndStop, u"Goes to a specific frame number and stops\nGoto Frame Number And Stop"},
     Goto<FrameMode::Number, false>},
    {{kInsertGotoLabelAndPlay, u"Goes to a frame label\nGoto Frame Label"}, Goto<FrameMode::Label, true>},
    {{kInsertGotoLabelAndStop, u"Goes to a frame label an stops\nGoto Frame Label And Stop"},
     Goto<FrameMode::Label, false>},
    {{kInsertGotoURL, u"Goes to a specific URL (open a web page)\nGoto URL"}, Make<CActionGotoURL>},
    {{kInsertIf, u"Performs script within only if the condition is true\nIf"}, Make<CActionIf>},
    {{kInsertIfDroppedOn, u"Performs script within if dropped on the named target\nIf Dropped On"},
     Make<CActionIfDroppedOn>},
    {{kInsertIfFrameLoaded, u"Performs script within only if a specified frame is loaded\nIf Frame Loaded"},
     Make<CActionIfFrameLoaded>},
    {{kInsertIfNear, u"Performs script within if near to a specified Movie Clip\nIf Near"}, Make<CActionIfNear>},
    {{kInsertIfRandom, u"Performs script within at random based on chance\nIf Random"}, Make<CActionIfRandom>},
    {{kInsertJavascript, u"Sends Javascript to the browser or player\nJavascript"}, Make<CActionJavascript>},
    {{kInsertLabel, u"Sets the label for this frame\nSet Label"}, Make<CActionLabel>},
    {{kInsertLoadMovie, u"Loads and plays a movie in a specified Movie Clip\nLoad Movie Into Movie Clip"},
     Make<CActionLoadMovie>},
    {{kInsertLoadMovieIntoLevel, u"Loads and plays a movie in a specified level\nLoad Movie Into Level"},
     Make<CActionLoadMovie, true>},
    {{kInsertLoadVariables, u"Loads variables into a specified Movie Clip\nLoad Variables Into Movie Clip"},
     Make<CActionLoadMovie, false, true>},
    {{kInsertLoadVariablesIntoLevel, u"Loads variables into a specified level\nLoad Variables Into Level"},
     Make<CActionLoadMovie, true, true>},
    {{kInsertMailto, u"Sends e-mail\nMailto"}, Make<CActionMailto>},
    {{kInsertNextFrameAndPlay, u"Goes to the next frame\nNext Frame"}, Goto<FrameMode::Skip, true>},
    {{kInsertNextFrameAndStop, u"Goes to the next frame and stops\nNext Frame And Stop"}, Goto<FrameMode::Skip, false>},
    {{kInsertNextSceneAndPlay, u"Goes to the next scene\nNext Scene"}, GotoScene<kNextScene, true>},
    {{kInsertNextSceneAndStop, u"Goes to the next scene and stops\nNext Scene And Stop"}, GotoScene<kNextScene, false>},
    {{kInsertPlay, u"Plays the timeline\nPlay"}, Make<CActionPlay>},
    {{kInsertPlaySound, u"Plays a sound\nPlay Sound"}, Make<CActionPlaySound>},
    {{kInsertPreloadContent, u"Defines content at this point in the SWF file\nPreload Content"},
     Make<CActionPreloadContent>},
    {{kInsertPreviousFrameAndPlay, u"Goes to the previous frame\nPrevious Frame"}, Goto<FrameMode::Skip, true, -1>},
    {{kInsertPreviousFrameAndStop, u"Goes to the previous frame and stops\nPrevious Frame And Stop"},
     Goto<FrameMode::Skip, false, -1>},
    {{kInsertPreviousSceneAndPlay, u"Goes to the previous scene\nPrevious Scene"}, GotoScene<kPreviousScene, true>},
    {{kInsertPreviousSceneAndStop, u"Goes to the previous scene and stops\nPrevious Scene And Stop"},
     GotoScene<kPreviousScene, false>},
    {{kInsertRemoveSprite, u"Removes the named script-created Movie Clip\nRemove Movie Clip"},
     Make<CActionRemoveSprite>},
    {{kInsertReturn, u"Return a value from a user-defined function\nReturn"}, Make<CActionReturn>},
    {{kInsertSetTarget, u"Performs script within the specified target\nTell Target"}, Make<CActionSetTarget>},
    {{kInsertStartDrag, u"Start dragging with the mouse\nStart Drag"}, Make<CActionStartDrag>},
    {{kInsertStatement, u"Perform script"}, Make<CActionStatement>},
    {{kInsertStop, u"Stops playing the timeline\nStop"}, Make<CActionStop>},
    {{kInsertStopDrag, u"Stop dragging with the mouse\nStop Drag"}, Make<CActionStopDrag>},
    {{kInsertStopSound, u"Stops playing a sound\nStop Sound"}, Make<CActionPlaySound, true>},
    {{kInsertStopSounds, u"Stops playing all sounds\nStop All Sounds"}, Make<CActionStopSounds>},
    {{kInsertSwitch, u"Performs script depending on cases for a value\nSwitch"}, Make<CActionSwitch>},
    {{kInsertTrace, u"Displays information in the Debug Panel while playing within Zanvo Studio\nTrace"},
     Make<CActionTrace>},
    {{kInsertUnloadMovie, u"Unloads a loaded movie from a specified Movie Clip\nUnload Movie From Movie Clip"},
     Make<CActionUnloadMovie>},
    {{kInsertUnloadLevel, u"Unloads a loaded movie from a specified level\nUnload Movie From Level"},
     Make<CActionUnloadMovie, true>},
    {{kInsertWait, u"Wait for a given number of seconds\nWait"}, Make<CActionWait>},
    {{kInsertWhile, u"Performs script within while the condition is true .. be careful of infinite loops!\nWhile"},
     Make<CActionWhile>},
    {{kInsertForIn, u"Iterates thru all the keys or array indices in an object\nFor in\n"}, Make<CActionFor, true>},
    {{kInsertWith, u"Performs script within looking for variables in the specified object\nWith"}, Make<CActionWith>},
    {{kInsertBlock, u"A block of script\nBlock"}, Make<CActionBlock>},
    {{kInsertCloseBlock, u"End of a block of script\nClose Block"}, Make<CActionCloseBlock>},
    {{kInsertLineComment, u"Comments at end of line describing what the script does\nComment at EOL"},
     Make<CActionComment>},
    {{kInsertConst, u"Declare a constant\nDeclare VConst"}, Make<CActionDeclaration, true>},
    {{kInsertTry, u"Execute script and check for exceptions"}, Make<CActionTry>},
    {{kInsertCatch, u"Execute script when an excpetion occurs"}, Make<CActionCatch>},
    {{kInsertFinally, u"Execute script after all try and catch blocks"}, Make<CActionFinally>},
    {{kInsertThrow, u"Throw an exception to be caught by a catch block"}, Make<CActionThrow>},
    {{kInsertVar, u"Declare a variable\nDeclare Var"}, Make<CActionDeclaration>},
    {{kSkipAndPlay, u"Skips to a frame\nSkip to Frame"}},
    {{kSkipAndStop, u"Skips to a frame and stops\nSkip to Frame And Stop"}},
};

// Run for its effect during static initialisation. The table is constexpr and therefore complete
// before this starts, whatever order other globals are set up in.
[[maybe_unused]] const bool kDescriptionsRegistered = [] {
    for (const CommandEntry& entry : kCommands)
        RegisterResString(entry.description);
    return true;
}();

// Null for a number without a row. A pointer that is returned aims into the constant table, so it
// stays good for the whole run and nobody frees it.
const CommandEntry* FindCommand(int command)
{
    const auto found = std::ranges::find(kCommands, command, [](const auto& entry) { return entry.description.id; });
    // The search reports a miss with the end of the array, which must not be read.
    return found == std::end(kCommands) ? nullptr : found;
}

} // namespace

std::unique_ptr<CActionObj> CreateStatementForCommand(int command, CZanvoObj* parent)
{
    const CommandEntry* entry = FindCommand(command);
    // Null has two causes: a number without a row, and a row without a function, such as
    // kSkipAndPlay.
    return entry && entry->create ? entry->create(parent) : nullptr;
}

QString GetStatementDescription(int command)
{
    const CommandEntry* entry = FindCommand(command);
    // Rows without a function still have their text here. An unknown number gives an empty string.
    return entry ? entry->description.Text() : QString();
}

bool IsStatementCommand(int command)
{
    // The comparison shuts out kInsertVar (35170) and the two skip commands behind it. The lookup
    // is still needed for numbers below that have no row, such as 35147, the gap between
    // kInsertStartDrag and kInsertStatement.
    return command < kInsertVar && command != kInsertGotoLabelAndPlay && command != kInsertGotoLabelAndStop &&
           FindCommand(command);
}

// Works from general to special: first what rules out any statement, then commands with a rule of
// their own, whose answer is final, then the player version and last the general rule about where
// script can stand.
bool CanInsertStatement(int command, const CSymbolObj* object)
{
    // The null test must come first, as the others call through the object.
    if (!object || object->IsScriptReadOnly() || !object->SupportsScriptStatements() || !IsStatementCommand(command))
        return false;
    const CEventObj* event = object->GetCurrentEvent();
    // Labels, preloading and sounds are tags of a frame or a button, which the other kinds have no place for.
    if (command == kInsertLabel || command == kInsertPreloadContent)
        return object->IsTimelineObj() && (!event || event->IsAtFrameEvent());
    // Without an event the sounds are not decided here but fall through to the general rule at the
    // end.
    if ((command == kInsertPlaySound || command == kInsertStopSound) && event)
        return event->IsAtFrameEvent() || event->IsMouseEvent();
    const CDocObj* movie = object->GetDocObj();
    // kInsertVar and everything above it were turned away earlier, so this covers 35165 to 35169,
    // const to throw. An object without a movie has no version to compare and is not held back.
    if (command >= kInsertConst && movie && movie->GetMinimumPlayerVersion() < kFirstVersionWithExceptions)
        return false;
    // With no current event there must be a timeline to hold the script, or an object that creates
    // a button event by default.
    return event || object->IsTimelineObj() || object->CreatesButtonEventByDefault();
}

} // namespace zanvo
