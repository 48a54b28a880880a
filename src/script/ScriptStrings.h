/*
 * Holds the English texts of script errors, each with a name and a number, and the fragments from
 * which reports are built. The raisers fill %1 to %3 in the order of their arguments, so a changed
 * text must keep the meaning of each placeholder. The number 0 stands on several entries and thus
 * does not identify a text.
 */
#pragma once

#include "platform/CommonTexts.h"
#include "platform/StringTable.h"

namespace zanvo {

ZANVO_TEXT(IDS_SCRIPT_DUPLICATE_LABEL, 6009, "There is more than one frame labelled '%1'");
// In this and the next two, %1 is the function's name. It needs no quotes here, because the
// raisers add them where the argument calls for them.
ZANVO_TEXT(IDS_SCRIPT_EXPECTING_NUMBER, 6042, "Function or method %1 was expecting a value to be a number");
ZANVO_TEXT(IDS_SCRIPT_EXPECTING_STRING, 6043, "Function or method %1 was expecting a value to be a string");
ZANVO_TEXT(IDS_SCRIPT_WRONG_ARGUMENT_COUNT, 6044,
           "Function or method %1 doesn't have the correct number of values between the ()");
// %2 is the path of the owner, and prints as '' when there is no owner.
ZANVO_TEXT(IDS_SCRIPT_EVENT_NOT_ALLOWED, 6046, "Cannot have a %1 event in %2");
// RaiseExpected chooses between this text, the next one and IDS_SCRIPT_EXPECTING, by how much is
// known. All three take the expected thing as %1, the longer ones the found text as %2.
ZANVO_TEXT(IDS_SCRIPT_EXPECTING_BUT_FOUND, 6047, "Expecting %1 but found %2");
ZANVO_TEXT(IDS_SCRIPT_EXPECTING_BUT_FOUND_AFTER, 6048, "Expecting %1 but found %2 after %3");
ZANVO_TEXT(IDS_SCRIPT_EXPECTING_PROPERTY, 6049, "Expecting a property but found %1");
ZANVO_TEXT(IDS_SCRIPT_EXPECTING_WRITABLE_PROPERTY, 6050, "Expecting a writable property but found %1");
ZANVO_TEXT(IDS_SCRIPT_EXPRESSION_TOO_COMPLEX, 6051, "Expression too complex at %1");
ZANVO_TEXT(IDS_SCRIPT_SOUND_NOT_FOUND, 6054, "Cannot find sound %1 in content");
ZANVO_TEXT(IDS_SCRIPT_STATEMENT_TOO_DEEP, 6057, "Statement too deeply nested at %1");
ZANVO_TEXT(IDS_SCRIPT_UNEXPECTED, 6058, "Unexpected %1");
ZANVO_TEXT(IDS_SCRIPT_UNEXPECTED_AFTER, 6059, "Unexpected %1 after %2");
ZANVO_TEXT(IDS_SCRIPT_EXPECTING, 6197, "Expecting %1");
ZANVO_TEXT(IDS_SCRIPT_EXPECTING_VARIABLE, 6219, "Expecting a variable but found %1");
ZANVO_TEXT(IDS_SCRIPT_LOCATION, 6227, "%1, line %2!d!: %3");
ZANVO_TEXT(IDS_SCRIPT_TOO_LONG, 6242, "This movie has script that is too long or complex in '%1'");
ZANVO_TEXT(IDS_SCRIPT_OPEN_STRING, 7044, "String with unmatched quotes");
ZANVO_TEXT(IDS_SCRIPT_CANNOT_COMPILE, 7064, "cannot compile");
ZANVO_TEXT(IDS_SCRIPT_CANNOT_EVALUATE, 7068, "cannot evaluate");
// This and the next text have no placeholder and are set as they stand;
// IDS_SCRIPT_EXPECTING_PROPERTY and IDS_SCRIPT_EXPECTING_VARIABLE also name what was found.
ZANVO_TEXT(IDS_SCRIPT_PROPERTY_EXPECTED, 7197, "Expecting a property");
ZANVO_TEXT(IDS_SCRIPT_VARIABLE_EXPECTED, 7198, "Expecting a variable");
ZANVO_TEXT(IDS_SCRIPT_CONDITIONAL_SOUND, 7200, "Cannot have playSound or stopSound inside a conditional or loop");
ZANVO_TEXT(IDS_SCRIPT_NOT_A_TARGET, 7325, "cannot evaluate - not a valid target");
// The fallback of EvaluateScriptText, seen only when a failed evaluation left no message.
ZANVO_TEXT(IDS_SCRIPT_UNKNOWN_ERROR, 7448, "unknown error");
ZANVO_TEXT(IDS_SCRIPT_OPEN_COMMENT, 7511, "Comment with missing */");
ZANVO_TEXT(IDS_SCRIPT_CIRCULAR_EXPRESSION, 0, "The value of %1 depends on itself");
// The limit in the evaluation raises this for the summed height of nested trees, not for elapsed
// time.
ZANVO_TEXT(IDS_SCRIPT_EVALUATION_TOO_LONG, 0, "cannot evaluate - the script runs too long");
ZANVO_TEXT(IDS_SCRIPT_INCLUDE_NOT_FOUND, 0, "Cannot read the include file '%1'");

ZANVO_TEXT(IDS_SCRIPT_FRAME_NOT_FOUND, 6004, "Cannot find frame '%1'");
ZANVO_TEXT(IDS_SCRIPT_SCENE_NOT_FOUND, 6006, "Cannot find scene '%1'");
// There is no placeholder, so the label at fault is not named.
ZANVO_TEXT(IDS_SCRIPT_LABEL_IN_FRAME_LOADED, 7086, "Cannot use a frame label within a frameLoaded or sceneFrameLoaded");
ZANVO_TEXT(IDS_SCRIPT_MAIL_TOO_LONG, 0, "The address, subject and body of %1 are too long together");

// What the version of the movie lacks.
ZANVO_TEXT(IDS_SCRIPT_SWF4_ARRAY_INITIALISER, 7077, "Cannot use [...] array initialiser when exporting to SWF4");
ZANVO_TEXT(IDS_SCRIPT_SWF4_ARRAY_METHODS, 7078, "Cannot use array methods when exporting to SWF4");
ZANVO_TEXT(IDS_SCRIPT_SWF4_BITWISE, 7079, "Cannot use bitwise operators when exporting to SWF4");
ZANVO_TEXT(IDS_SCRIPT_SWF4_CONSTRUCTOR, 7080, "Cannot use constructor initialiser when exporting to SWF4");
ZANVO_TEXT(IDS_SCRIPT_SWF4_DATE_METHODS, 7081, "Cannot use Date methods when exporting to SWF4");
ZANVO_TEXT(IDS_SCRIPT_SWF4_FOR_IN, 7082, "Cannot use for-in when exporting to SWF4");
ZANVO_TEXT(IDS_SCRIPT_SWF4_FUNCTIONS, 7083, "Cannot use functions when exporting to SWF4");
ZANVO_TEXT(IDS_SCRIPT_SWF4_OBJECT_INITIALISER, 7084, "Cannot use {...} object initialiser when exporting to SWF4");
ZANVO_TEXT(IDS_SCRIPT_SWF4_KEY_METHODS, 7085, "Cannot use Key methods when exporting to SWF4");
ZANVO_TEXT(IDS_SCRIPT_NEEDS_SWF5, 7087, "Cannot use SWF5 methods when exporting to SWF4");
ZANVO_TEXT(IDS_SCRIPT_NEEDS_SWF6, 7088, "Cannot use SWF6 methods when exporting to SWF4 or SWF5");
ZANVO_TEXT(IDS_SCRIPT_NEEDS_SWF7, 7512, "Cannot use SWF7 methods when exporting to SWF4, SWF5 or SWF6");

// What failed, between the message and the location.
ZANVO_TEXT(IDS_SCRIPT_IN_COMMAND, 7270, " in command:\r\n");
// ReportScriptError appends such a fragment straight to the message and puts the source after it,
// so the leading space and the closing line break are both needed: "Unexpected x" becomes
// "Unexpected x in expression:" with the source on the next line.
ZANVO_TEXT(IDS_SCRIPT_IN_EXPRESSION, 7271, " in expression:\r\n");
ZANVO_TEXT(IDS_SCRIPT_IN_SCRIPT, 7273, " in script:\r\n");
ZANVO_TEXT(IDS_SCRIPT_IN_SOUND, 7274, " in sound:\r\n");

// What was expected.
ZANVO_TEXT(IDS_SCRIPT_ASSIGNMENT, 7025, "assignment");
// These phrases pass through QuoteForMessage as arguments. One with a space gains single quotes,
// while a single word such as "statement" stays bare.
ZANVO_TEXT(IDS_SCRIPT_BOOLEAN_EXPRESSION, 7047, "boolean expression");
// Begins and ends with a quote character, so it counts as quoted already and is printed unchanged;
// the semicolon and brace text below works the same way.
ZANVO_TEXT(IDS_SCRIPT_COMMA_OR_PAREN, 7098, "',' or ')'");
ZANVO_TEXT(IDS_SCRIPT_CONDITION, 7108, "condition");
ZANVO_TEXT(IDS_SCRIPT_NUMERIC_EXPRESSION, 7328, "numeric expression");
ZANVO_TEXT(IDS_SCRIPT_QUOTED_STRING, 7365, "quoted string");
ZANVO_TEXT(IDS_SCRIPT_SEMICOLON_OR_BRACE, 7396, "';' or '}'");
ZANVO_TEXT(IDS_SCRIPT_STATEMENT, 7415, "statement");
ZANVO_TEXT(IDS_SCRIPT_STRING_EXPRESSION, 7416, "string expression");
ZANVO_TEXT(IDS_SCRIPT_STRING_OR_NUMERIC, 7417, "string or numeric expression");
ZANVO_TEXT(IDS_SCRIPT_TARGET_EXPRESSION, 7422, "target expression");
ZANVO_TEXT(IDS_SCRIPT_MEMBER, 7455, "variable, property or method");

} // namespace zanvo
