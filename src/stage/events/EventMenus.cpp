/*
 * Builds the script menu, which offers event handlers and statements to insert. The event part
 * comes first and the statements are appended at the same level, while the statements are also
 * available as a menu of their own. A constant registers a provider for the events placeholder at
 * startup, and the provider wraps the whole menu in one submenu when it is called. Nothing here
 * runs a command: the entries carry command numbers and captions only.
 */
#include "stage/events/EventMenus.h"

#include "stage/commands/EditingCommandIds.h"
#include "stage/workspace/ObjectMenus.h"
#include "statements/StatementCommands.h"
#include "statements/events/EventCommands.h"

namespace zanvo {

namespace {

// All these captions are used by name for submenus and single entries, so none is tied to a
// command number.
ZANVO_TEXT(IDS_SCRIPT_MENU, 0, "Scri&pt");
ZANVO_TEXT(IDS_SCRIPT_MENU_EVENTS, 0, "&Events");
// The letter F is used here and again in IDS_SCRIPT_MENU_FRAME. The two don't clash, since this
// one appears inside the events submenu and the other a level above it.
ZANVO_TEXT(IDS_SCRIPT_MENU_FRAME_EVENTS, 0, "&Frame");
ZANVO_TEXT(IDS_SCRIPT_MENU_BUTTON_EVENTS, 0, "&Button");
ZANVO_TEXT(IDS_SCRIPT_MENU_SELF_EVENTS, 0, "&Self");
ZANVO_TEXT(IDS_SCRIPT_MENU_TEXT_EVENTS, 0, "&Text");
ZANVO_TEXT(IDS_SCRIPT_MENU_FUNCTION, 0, "Define F&unction");
ZANVO_TEXT(IDS_SCRIPT_MENU_FRAME, 0, "&Frame");
ZANVO_TEXT(IDS_SCRIPT_MENU_MOVIE_CONTROL, 0, "&Movie Control");
ZANVO_TEXT(IDS_SCRIPT_MENU_SOUND, 0, "S&ound");
ZANVO_TEXT(IDS_SCRIPT_MENU_BROWSER, 0, "&Browser and Network");
ZANVO_TEXT(IDS_SCRIPT_MENU_EXTERNAL, 0, "E&xternal Files and Data");
ZANVO_TEXT(IDS_SCRIPT_MENU_DRAGGING, 0, "Mouse D&ragging");
ZANVO_TEXT(IDS_SCRIPT_MENU_CONDITIONS, 0, "&Conditions");
ZANVO_TEXT(IDS_SCRIPT_MENU_LOOPS, 0, "&Loops");
ZANVO_TEXT(IDS_SCRIPT_MENU_STATEMENTS, 0, "&Statements");
// Replaces the caption of the kInsertStatement command in the menu.
ZANVO_TEXT(IDS_SCRIPT_MENU_STATEMENT, 0, "Statement");
ZANVO_TEXT(IDS_SCRIPT_MENU_EXCEPTIONS, 0, "Exce&ptions");
ZANVO_TEXT(IDS_SCRIPT_MENU_DEBUGGING, 0, "&Debugging");

// Handlers and keywords are shown as the script spells them, in every language.
MenuItem Spelled(CommandId id, const char* script)
{
    // The text is a plain string instead of a ZANVO_TEXT, and it must be Latin-1. An ampersand in
    // it would be read as a mnemonic, as nothing doubles it here.
    return {id, QString::fromLatin1(script)};
}

// Builds the mouse and key handlers in one of two forms from the same table. For "press" the plain
// form gives "on (press)", and the self form gives "onSelfEvent (press)" with a different command
// number.
MenuItems GetMouseEventItems(bool self)
{
    // The order of this table is the order in the menu, for both forms.
    constexpr std::pair<CommandId, const char*> kConditions[] = {
        {kAddOnPress, "press"},
        {kAddOnRelease, "release"},
        {kAddOnRollOver, "rollOver"},
        {kAddOnRollOut, "rollOut"},
        {kAddOnDragOver, "dragOver"},
        {kAddOnDragOut, "dragOut"},
        {kAddOnReleaseOutside, "releaseOutside"},
        {kAddOnKeyPress, "keyPress"},
    };
    const QString pattern = self ? u"onSelfEvent (%1)"_qs : u"on (%1)"_qs;
    MenuItems items;
    // The self variant of a command lies kSelfEventOffset above the plain one. This must hold for
    // every command in the table, so a new condition needs both numbers at that distance.
    for (const auto& [command, condition] : kConditions)
        items.emplace_back(self ? command + kSelfEventOffset : command, pattern.arg(QLatin1String(condition)));
    return items;
}

// The lambda puts the menu together on each call, so registering it at startup costs little and
// needs no captions yet. GetEventsMenu can be named here because the header declares it.
[[maybe_unused]] const bool kRegistered =
    RegisterMenuPlaceholder(ID_EVENTS_PLACEHOLDER, [] { return MenuItems{Submenu(IDS_SCRIPT_MENU, GetEventsMenu())}; });

} // namespace

// Groups the insert commands by topic, in three ways: a number alone uses the caption of its
// command, a number paired with a text overrides that caption, and Spelled shows the script's own
// keyword. The separator after mouse dragging divides the actions of a movie from the structure of
// the language.
MenuItems GetStatementsMenu()
{
    return {
        Submenu(IDS_SCRIPT_MENU_FRAME, {kInsertLabel, kInsertPreloadContent}),
        Submenu(IDS_SCRIPT_MENU_MOVIE_CONTROL, {kInsertPlay,
                                                kInsertStop,
                                                kInsertWait,
                                                kSeparator,
                                                kInsertGotoFrameAndPlay,
                                                kInsertGotoFrameAndStop,
                                                kSeparator,
                                                kInsertNextFrameAndPlay,
                                                kInsertNextFrameAndStop,
                                                kInsertPreviousFrameAndPlay,
                                                kInsertPreviousFrameAndStop,
                                                kSeparator,
                                                kInsertNextSceneAndPlay,
                                                kInsertNextSceneAndStop,
                                                kInsertPreviousSceneAndPlay,
                                                kInsertPreviousSceneAndStop,
                                                kSeparator,
                                                kInsertSetTarget,
                                                kInsertDuplicateSprite,
                                                kInsertRemoveSprite}),
        Submenu(IDS_SCRIPT_MENU_SOUND, {kInsertPlaySound, kInsertStopSound, kInsertStopSounds}),
        Submenu(IDS_SCRIPT_MENU_BROWSER, {kInsertGotoURL, kInsertFSCommand, kInsertJavascript, kInsertMailto}),
        Submenu(IDS_SCRIPT_MENU_EXTERNAL,
                {kInsertLoadMovie, kInsertLoadMovieIntoLevel, kInsertUnloadMovie, kInsertUnloadLevel, kSeparator,
                 kInsertLoadVariables, kInsertLoadVariablesIntoLevel}),
        Submenu(IDS_SCRIPT_MENU_DRAGGING, {kInsertStartDrag, kInsertStopDrag}),
        kSeparator,
        Submenu(IDS_SCRIPT_MENU_CONDITIONS,
                {kInsertIf, kInsertIfFrameLoaded, kInsertIfDroppedOn, kInsertIfNear, kInsertIfRandom, kInsertElseIf,
                 kInsertElse, kSeparator, kInsertSwitch, kInsertCase, kInsertDefault}),
        Submenu(IDS_SCRIPT_MENU_LOOPS,
                {kInsertWhile, kInsertDo, Spelled(kInsertFor, "for"), Spelled(kInsertForIn, "for ... in"), kSeparator,
                 kInsertBreak, kInsertContinue}),
        Submenu(IDS_SCRIPT_MENU_STATEMENTS, {kInsertAssign,
                                             {kInsertStatement, IDS_SCRIPT_MENU_STATEMENT},
                                             kInsertCallFunction,
                                             kInsertCall,
                                             kInsertReturn,
                                             kSeparator,
                                             Spelled(kInsertConst, "const"),
                                             Spelled(kInsertWith, "with"),
                                             Spelled(kInsertBlock, "{ }")}),
        Submenu(IDS_SCRIPT_MENU_EXCEPTIONS, {Spelled(kInsertTry, "try"), Spelled(kInsertCatch, "catch"),
                                             Spelled(kInsertFinally, "finally"), Spelled(kInsertThrow, "throw")}),
        Submenu(IDS_SCRIPT_MENU_DEBUGGING,
                {kInsertTrace, Spelled(kInsertLineComment, "// ..."), Spelled(kInsertBlockComment, "/* ... */")}),
    };
}

// Returns the content of the script menu without an enclosing submenu, so a caller can wrap it or
// use it as it is.
MenuItems GetEventsMenu()
{
    // These handlers have command numbers of their own. Two of them look like self events in the
    // script, yet they don't go through kSelfEventOffset, and they are grouped with the frame
    // events.
    const MenuItems frameEvents = {Spelled(kAddOnFrame, "onFrame (...)"), Spelled(kAddOnLoad, "onSelfEvent (load)"),
                                   Spelled(kAddOnEnterFrame, "onSelfEvent (enterFrame)")};
    // Only an input text has these.
    const MenuItems textEvents = {Spelled(kAddOnSelfChanged, "onSelfEvent (changed)"),
                                  Spelled(kAddOnChanged, "on (changed)")};
    // The trailing separator divides the event part from the statements that follow. Events and
    // the function entry thus stay together at the top.
    MenuItems items = {
        Submenu(IDS_SCRIPT_MENU_EVENTS, {Submenu(IDS_SCRIPT_MENU_FRAME_EVENTS, frameEvents),
                                         Submenu(IDS_SCRIPT_MENU_BUTTON_EVENTS, GetMouseEventItems(false)),
                                         Submenu(IDS_SCRIPT_MENU_SELF_EVENTS, GetMouseEventItems(true)),
                                         Submenu(IDS_SCRIPT_MENU_TEXT_EVENTS, textEvents)}),
        {kAddFunction, IDS_SCRIPT_MENU_FUNCTION},
        kSeparator,
    };
    // The statements join the list directly, not as a submenu: three entries here and twelve from
    // GetStatementsMenu make fifteen, separators included. The entries can be moved because the
    // returned list is a temporary that lasts until the end of this statement.
    std::ranges::move(GetStatementsMenu(), std::back_inserter(items));
    return items;
}

} // namespace zanvo
