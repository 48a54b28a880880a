/*
 * Holds the texts of the problems met while a script runs and turns a few of those problems into
 * warnings or reports. A warning carries only message numbers, the subject and the place it was
 * referenced from; the text is looked up and filled in when the trace output reports it. The two
 * limit reports skip that path: one writes straight to the trace output, the other opens a message
 * box.
 */
#include "swf/debug/ScriptWarnings.h"

#include "platform/CommonTexts.h"
#include "platform/StringTable.h"
#include "platform/names/ReservedWords.h"

namespace zanvo {

namespace {

// Where ScriptProblem has a value for one of these texts, the two numbers must stay equal, since
// the number alone leads to the text.
ZANVO_TEXT(IDS_RUN_UNKNOWN_CLASS, 6003, "ERROR: Unknown class '%1'");
ZANVO_TEXT(IDS_RUN_UNKNOWN_FUNCTION, 6005, "ERROR: Cannot find function or member '%1'");
ZANVO_TEXT(IDS_RUN_TARGET_NOT_FOUND, 6007, "ERROR: Cannot find target '%1'");
ZANVO_TEXT(IDS_RUN_CANNOT_LOAD_MOVIE, 6010,
           "ERROR: Cannot load movie\n  URL='%1'\n  (check Load Movie Folder settings in Tools > Preferences)");
ZANVO_TEXT(IDS_RUN_NOT_FOUND, 6011, "ERROR: Cannot find '%1'");
ZANVO_TEXT(IDS_RUN_NAME_CLASH, 6019,
           "ERROR: Cannot use '%1' as a variable, associated variable or text object name because it is the name of "
           "another object");
ZANVO_TEXT(IDS_RUN_LABEL_IN_IF_LOADED, 6020, "ERROR: Cannot refer to frame by label when testing if loaded");
// This goes out as a second line through the help number and is not formatted, so a placeholder
// here would not be filled.
ZANVO_TEXT(IDS_RUN_TARGET_HELP, 6024, "(check that this target has been placed and hasn't been removed)");
ZANVO_TEXT(IDS_RUN_BAD_ARGUMENT, 6052, "Function or method %1 has a bad value for one of the values between the ()");
ZANVO_TEXT(IDS_RUN_BOOLEAN_MEMBER, 6063, "ERROR: a Boolean variable cannot have a '.%1' property or method");
ZANVO_TEXT(IDS_RUN_NULL_LEFT_OF_DOT, 6066, "ERROR: value on the left of the '.' is NULL for '.%1'");
ZANVO_TEXT(IDS_RUN_NUMBER_MEMBER, 6067, "ERROR: a Number variable cannot have a '.%1' property or method");
ZANVO_TEXT(IDS_RUN_STRING_MEMBER, 6069, "ERROR: a String variable cannot have a '.%1' property or method");
ZANVO_TEXT(IDS_RUN_UNDEFINED_LEFT_OF_DOT, 6070, "ERROR: value on the left of the '.' is undefined for '.%1'");
ZANVO_TEXT(IDS_RUN_RECURSION_LIMIT, 6075, "ERROR: 256 levels of recursion, probably an infinite loop");
// The text names the loaded version first, but the arguments come as URL, playing, loaded. Playing
// 6 and loading 8 gives "version 8 is higher than currently playing version 6".
ZANVO_TEXT(IDS_RUN_LOADED_VERSION, 6079,
           "ERROR: loaded movie version %3!d! is higher than currently playing version %2!d!\n  URL='%1'");
ZANVO_TEXT(IDS_RUN_URL_LEADING_SPACES, 6080,
           "ERROR: filename URL has leading spaces which may not work in Player\n  URL='%1'");
ZANVO_TEXT(IDS_RUN_NOT_SUPPORTED, 6081, "ERROR: %1 is not supported in the internal player");
ZANVO_TEXT(IDS_RUN_TARGET_IS_VARIABLE, 6180, "ERROR: '%1' is actually a variable, and not a target");
ZANVO_TEXT(IDS_RUN_TOO_MANY_ARGUMENTS, 6182, "ERROR: Too many function arguments or array/object values for '%1'");
ZANVO_TEXT(IDS_RUN_NO_MATH_SUPPORT, 7317, "No math support selected in Export Panel 'script' settings for SWF4");
ZANVO_TEXT(IDS_RUN_NO_MOUSE_SUPPORT, 7318, "No mouse support selected in Export Panel 'script' settings for SWF4");
ZANVO_TEXT(IDS_RUN_NO_PHYSICS_SUPPORT, 7319, "No physics support selected in Export Panel 'script' settings");
ZANVO_TEXT(IDS_RUN_CALLS_TOO_DEEP, 7435, "Error: Script calls too deeply nested");
ZANVO_TEXT(IDS_RUN_ITERATION_LIMIT, 7436,
           "The maximum number of actions allowed has been exceeded.\nThe script interpreter may be in an infinite "
           "loop.\n\nUse the Preferences dialog to adjust the maximum number of actions allowed.\n\nPress OK to stop "
           "execution.");

// Paths of the support clips, with the message that explains why such a clip is absent. The first
// must match kMathClipPath.
constexpr std::pair<QStringView, int> kSupportClips[] = {
    {u"/_mth", IDS_RUN_NO_MATH_SUPPORT.id},
    {u"/_mse", IDS_RUN_NO_MOUSE_SUPPORT.id},
    {u"/_phy", IDS_RUN_NO_PHYSICS_SUPPORT.id},
};

} // namespace

QString FormatLoadedVersionTooHigh(const QString& url, int playingVersion, int loadedVersion)
{
    return IDS_RUN_LOADED_VERSION(url, playingVersion, loadedVersion);
}

// The cases are tried from the most specific to the most general. A missing "/_mth" yields 7317
// even if a variable has that name, while "ball" yields 6180 when it is a variable and 6007 when
// it is not.
ScriptWarning MakeTargetNotFound(const QString& name, bool isVariable, const QString& referencedFrom)
{
    for (const auto& [path, messageId] : kSupportClips) {
        // The match is exact and case-sensitive, so a longer path such as "/_mth/x" goes on to the
        // general cases.
        if (name == path)
            return {messageId, name, referencedFrom};
    }
    if (isVariable)
        return {IsScriptReservedWord(name) ? IDS_SCRIPT_RESERVED_OBJECT_NAME.id : IDS_RUN_TARGET_IS_VARIABLE.id, name,
                referencedFrom};
    // Only this case adds the help line, as its advice about placing the target does not fit a
    // variable or a support clip.
    return {IDS_RUN_TARGET_NOT_FOUND.id, name, referencedFrom, IDS_RUN_TARGET_HELP.id};
}

void ReportCallsTooDeep()
{
    // The flags mark the text as an error and count it towards the limit that asks whether to go
    // on playing.
    WriteTraceOutput(IDS_RUN_CALLS_TOO_DEEP, true, true);
}

void ReportIterationLimit()
{
    // With the stopping flag the box has just an OK button and the preview ends whatever the
    // answer. No trace entry is written.
    ShowPreviewScriptError(IDS_RUN_ITERATION_LIMIT, true);
}

} // namespace zanvo
