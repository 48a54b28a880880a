/*
 * Two tables give each listed action and tag code either nothing or a reason for skipping it, and
 * the tests hold them against the handlers the control really has. A row without a reason needs a
 * handler and a row with one must have none, so adding or removing a handler means changing its
 * row too. The rows with reasons then supply the bodies of a movie that has to keep running. The
 * last test turns to classes and methods the control lacks, which a script meets at run time.
 */
#include "player/ScriptFixtures.h"
#include "player/control/language/ControlDialect.h"

// Every action and tag that a movie of the program can hold is either played by the control or passed over on
// purpose, for a reason given here.
namespace zanvo::testswf {
namespace {

// A row of two values leaves `passedOver` at its default and so claims that the control plays the
// code. The pointer must never be null, because the tests read its first character without a
// check.
struct Coverage {
    int code;
    const char* name;
    // Empty for one that the control plays.
    const char* passedOver = "";
};

const char* const kNotWritten = "never written by the program";

// The codes index the dialect's action array directly, so each one must lie within it, up to 0xFF.
// The order of the rows does not matter. A code without a row, such as 0x16, is not checked at
// all.
const Coverage kActions[] = {
    {0x00, "End", "ends the list; the reader stops there"},
    {0x04, "NextFrame"},
    {0x05, "PreviousFrame"},
    {0x06, "Play"},
    {0x07, "Stop"},
    {0x08, "ToggleQuality"},
    {0x09, "StopSounds"},
    {0x0A, "Add"},
    {0x0B, "Subtract"},
    {0x0C, "Multiply"},
    {0x0D, "Divide"},
    {0x0E, "Equals"},
    {0x0F, "Less"},
    {0x10, "And"},
    {0x11, "Or"},
    {0x12, "Not"},
    {0x13, "StringEquals"},
    {0x14, "StringLength"},
    {0x15, "StringExtract"},
    {0x17, "Pop"},
    {0x18, "ToInteger"},
    {0x1C, "GetVariable"},
    {0x1D, "SetVariable"},
    {0x20, "SetTarget2"},
    {0x21, "StringAdd"},
    {0x22, "GetProperty"},
    {0x23, "SetProperty"},
    {0x24, "CloneSprite"},
    {0x25, "RemoveSprite"},
    {0x26, "Trace"},
    {0x27, "StartDrag"},
    {0x28, "EndDrag"},
    {0x29, "StringLess"},
    {0x2A, "Throw"},
    {0x2B, "CastOp"},
    {0x2C, "ImplementsOp", kNotWritten},
    {0x2D, "FSCommand2"},
    {0x30, "RandomNumber"},
    {0x31, "MBStringLength"},
    {0x32, "CharToAscii"},
    {0x33, "AsciiToChar"},
    {0x34, "GetTime"},
    {0x35, "MBStringExtract"},
    {0x36, "MBCharToAscii"},
    {0x37, "MBAsciiToChar"},
    {0x3A, "Delete"},
    {0x3B, "Delete2"},
    {0x3C, "DefineLocal"},
    {0x3D, "CallFunction"},
    {0x3E, "Return"},
    {0x3F, "Modulo"},
    {0x40, "NewObject"},
    {0x41, "DefineLocal2"},
    {0x42, "InitArray"},
    {0x43, "InitObject"},
    {0x44, "TypeOf"},
    {0x45, "TargetPath"},
    {0x46, "Enumerate"},
    {0x47, "Add2"},
    {0x48, "Less2"},
    {0x49, "Equals2"},
    {0x4A, "ToNumber"},
    {0x4B, "ToString"},
    {0x4C, "PushDuplicate"},
    {0x4D, "StackSwap"},
    {0x4E, "GetMember"},
    {0x4F, "SetMember"},
    {0x50, "Increment"},
    {0x51, "Decrement"},
    {0x52, "CallMethod"},
    {0x53, "NewMethod"},
    {0x54, "InstanceOf"},
    {0x55, "Enumerate2"},
    {0x60, "BitAnd"},
    {0x61, "BitOr"},
    {0x62, "BitXor"},
    {0x63, "BitLShift"},
    {0x64, "BitRShift"},
    {0x65, "BitURShift"},
    {0x66, "StrictEquals"},
    {0x67, "Greater"},
    {0x68, "StringGreater"},
    {0x69, "Extends", kNotWritten},
    {0x81, "GotoFrame"},
    {0x83, "GetURL"},
    {0x87, "StoreRegister"},
    {0x88, "ConstantPool"},
    {0x8A, "WaitForFrame"},
    {0x8B, "SetTarget"},
    {0x8C, "GoToLabel"},
    {0x8D, "WaitForFrame2"},
    {0x8E, "DefineFunction2", kNotWritten},
    {0x8F, "Try"},
    {0x94, "With"},
    {0x96, "Push"},
    {0x99, "Jump"},
    {0x9A, "GetURL2"},
    {0x9B, "DefineFunction"},
    {0x9D, "If"},
    {0x9E, "Call"},
    {0x9F, "GotoFrame2"},
    {0xFF, "FrameLabel", "never in a movie: it marks a label among the actions of an imported frame"},
};

const char* const kNoEffect = "changes nothing that is shown or heard";
const char* const kAuthoring = "for authoring tools, not for playing";

// Tags are looked up by code, so the numbers may have gaps; those without a row, such as 27 and
// 30, go unchecked. 1023 is the highest code that the ten bits of a tag header can hold.
const Coverage kTags[] = {
    {0, "End"},
    {1, "ShowFrame"},
    {2, "DefineShape"},
    {3, "FreeCharacter"},
    {4, "PlaceObject"},
    {5, "RemoveObject"},
    {6, "DefineBits"},
    {7, "DefineButton"},
    {8, "JPEGTables"},
    {9, "SetBackgroundColor"},
    {10, "DefineFont"},
    {11, "DefineText"},
    {12, "DoAction"},
    {13, "DefineFontInfo"},
    {14, "DefineSound"},
    {15, "StartSound"},
    {16, "StopSound", kNotWritten},
    {17, "DefineButtonSound"},
    {18, "SoundStreamHead"},
    {19, "SoundStreamBlock"},
    {20, "DefineBitsLossless"},
    {21, "DefineBitsJPEG2"},
    {22, "DefineShape2"},
    {23, "DefineButtonCxform"},
    {24, "Protect", kAuthoring},
    {25, "PathsArePostScript", kNoEffect},
    {26, "PlaceObject2"},
    {28, "RemoveObject2"},
    {29, "SyncFrame", kNotWritten},
    {31, "FreeAll", kNotWritten},
    {32, "DefineShape3"},
    {33, "DefineText2"},
    {34, "DefineButton2"},
    {35, "DefineBitsJPEG3"},
    {36, "DefineBitsLossless2"},
    {37, "DefineEditText"},
    {38, "DefineVideo", kNotWritten},
    {39, "DefineSprite"},
    {40, "NameCharacter", kAuthoring},
    {41, "SerialNumber", kAuthoring},
    {42, "DefineTextFormat", kNotWritten},
    {43, "FrameLabel"},
    {45, "SoundStreamHead2"},
    {46, "DefineMorphShape"},
    {47, "GenerateFrame", kNotWritten},
    {48, "DefineFont2"},
    {49, "GeneratorCommand", kAuthoring},
    {50, "DefineCommandObject", kAuthoring},
    {56, "ExportAssets"},
    {57, "ImportAssets"},
    {58, "EnableDebugger", kAuthoring},
    {59, "DoInitAction"},
    {60, "DefineVideoStream"},
    {61, "VideoFrame"},
    {62, "DefineFontInfo2", "the names of device fonts come from DefineFont2 and DefineEditText"},
    {64, "EnableDebugger2", kAuthoring},
    {65, "ScriptLimits", kNotWritten},
    {66, "SetTabIndex", kNotWritten},
    {67, "DefineShape4Draft", kNotWritten},
    {69, "FileAttributes", kNotWritten},
    {70, "PlaceObject3", kNotWritten},
    {71, "ImportAssets2"},
    {73, "DefineFontAlignZones", "hints for small sizes; the outlines are drawn as they are"},
    {74, "CSMTextSettings", "hints for small sizes; the outlines are drawn as they are"},
    {75, "DefineFont3"},
    {78, "DefineScalingGrid", kNotWritten},
    {83, "DefineShape4", kNotWritten},
    {84, "DefineMorphShape2", kNotWritten},
    {1020, "PrivateFirst"},
    {1021, "LiveText"},
    {1022, "LiveShape"},
    {1023, "LiveBitmap"},
};

TEST(ControlCoverage, EveryActionIsPlayedOrPassedOverOnPurpose)
{
    for (const auto& [code, name, passedOver] : kActions) {
        // Nothing is run here: a null entry is what "passed over" means. Add has an empty reason,
        // so `!*passedOver` is true and entry 0x0A must be set; ImplementsOp has a reason, so
        // entry 0x2C must be null.
        const bool played = ControlDialect().actions[size_t(code)] != nullptr;
        EXPECT_EQ(played, !*passedOver) << name << (played ? " is played" : " is passed over");
    }
}

TEST(ControlCoverage, EveryTagIsPlayedOrPassedOverOnPurpose)
{
    // The tag table is reached through a player, so one is built, though it loads no movie. The
    // host comes first in order to outlive it.
    RecordingHost host;
    ControlPlayer player{host};
    for (const auto& [code, name, passedOver] : kTags) {
        const bool played = player.Tags().Find(TagCode(code)) != nullptr;
        EXPECT_EQ(played, !*passedOver) << name << (played ? " is played" : " is passed over");
    }
}

// A movie keeps playing past what is passed over, even with bodies that make no sense.
TEST(ControlCoverage, WhatIsPassedOverLeavesTheMovieAlone)
{
    QByteArray tags;
    for (const auto& [code, name, passedOver] : kTags) {
        // The length is given because the body holds a zero byte: without it the array would end
        // after the first byte.
        if (*passedOver)
            tags += Tag(TagCode(code), QByteArray("\x01\x00\xFF", 3));
    }
    Controlled movie;
    // The skipped tags come before everything else, so "seen" shows that the reader found the end
    // of each one. "second" shows that the next frame is still reached.
    movie.Load(tags + DoAction(Seq("seen", A::Trace)) + ShowFrame() + DoAction(Seq("second", A::Trace, A::Stop)), 6, 2);
    movie.player.StepFrame();
    EXPECT_EQ(movie.Traced(), "seen|second");
    for (const auto& [code, name, passedOver] : kActions) {
        // End would stop the list before "after" is traced, and FrameLabel does not occur in a
        // movie. That leaves ImplementsOp, Extends and DefineFunction2, each run in a script of
        // its own so that a failure names the action.
        if (*passedOver && code != int(A::End) && code != int(A::FrameLabel))
            EXPECT_EQ(movie.Run(Seq(Code(ActionCode(code), QByteArray(4, '\0')), "after", A::Trace)), "after") << name;
    }
    // Checked last, so that it covers both the loading of the tags and the scripts run since.
    EXPECT_EQ(movie.host.errors, QStringList());
}

// What a movie may use and the control cannot do is named in the player's usual warnings, and the script goes on.
TEST(ControlCoverage, WhatTheControlLacksIsReported)
{
    Controlled movie;
    movie.Load({}, 7);
    // Constructing a missing class gives undefined instead of ending the script, so both the
    // variable and the text after it are traced.
    EXPECT_EQ(movie.Run(Seq(Set("s", New("XMLSocket")), Trace(Var("s")), "after", A::Trace)), "undefined|after");
    EXPECT_EQ(movie.TakeWarnings(), "6003 XMLSocket");
    // Sound itself exists, so only the missing method is named. The call still leaves a result on
    // the stack, which Pop removes before the script goes on.
    EXPECT_EQ(movie.Run(Seq(Method(New("Sound"), "loadSound", {"a.mp3"}), A::Pop, "after", A::Trace)), "after");
    EXPECT_EQ(movie.TakeWarnings(), "6081 loadSound");
    // A class used without `new` is named too, and only where the global object lacks it.
    EXPECT_EQ(movie.Run(Seq(Method(Var("Selection"), "setFocus", {"t"}), A::Pop, "after", A::Trace)), "after");
    EXPECT_EQ(movie.TakeWarnings(), "6003 Selection");
    // Neither lookup may warn. "System" is asked of a plain object, where a missing member is just
    // undefined, and Stage is found on the global object.
    EXPECT_EQ(movie.Run(Seq(Set("o", New("Object")), Trace(Member(Var("o"), "System")), Trace(Var("Stage")))),
              "undefined|[object Object]");
    EXPECT_EQ(movie.TakeWarnings(), "");
}

} // namespace
} // namespace zanvo::testswf
