#pragma once

#include <QString>

#include <memory>

namespace zanvo {

class CActionObj;
class CSymbolObj;
class CZanvoObj;

// The commands that insert a statement. The string table describes each under its number.
enum StatementCommand {
    kInsertAssign = 35101,
    kInsertBreak,
    kInsertCall,
    kInsertCallFunction,
    kInsertCase,
    kInsertBlockComment,
    kInsertContinue,
    kInsertDefault,
    kInsertDo,
    kInsertDuplicateSprite = 35110,
    kInsertElse,
    kInsertElseIf,
    kInsertFor,
    kInsertFSCommand,
    kInsertGotoFrameAndPlay,
    kInsertGotoFrameAndStop,
    kInsertGotoLabelAndPlay,
    kInsertGotoLabelAndStop,
    kInsertGotoURL,
    kInsertIf = 35120,
    kInsertIfDroppedOn,
    kInsertIfFrameLoaded,
    kInsertIfNear,
    kInsertIfRandom,
    kInsertJavascript,
    kInsertLabel,
    kInsertLoadMovie,
    kInsertLoadMovieIntoLevel,
    kInsertLoadVariables,
    kInsertLoadVariablesIntoLevel = 35130,
    kInsertMailto,
    kInsertNextFrameAndPlay,
    kInsertNextFrameAndStop,
    kInsertNextSceneAndPlay,
    kInsertNextSceneAndStop,
    kInsertPlay,
    kInsertPlaySound,
    kInsertPreloadContent,
    kInsertPreviousFrameAndPlay,
    kInsertPreviousFrameAndStop = 35140,
    kInsertPreviousSceneAndPlay,
    kInsertPreviousSceneAndStop,
    kInsertRemoveSprite,
    kInsertReturn,
    kInsertSetTarget,
    kInsertStartDrag,
    kInsertStatement = 35148,
    kInsertStop,
    kInsertStopDrag = 35150,
    kInsertStopSound,
    kInsertStopSounds,
    kInsertSwitch,
    kInsertTrace,
    kInsertUnloadMovie,
    kInsertUnloadLevel,
    kInsertWait,
    kInsertWhile,
    kInsertForIn,
    kInsertWith = 35160,
    kInsertBlock,
    kInsertCloseBlock,
    kInsertLineComment,
    kInsertConst = 35165,
    kInsertTry,
    kInsertCatch,
    kInsertFinally,
    kInsertThrow,
    kInsertVar = 35170,
    // These two only describe a statement.
    kSkipAndPlay,
    kSkipAndStop,
};

// The statement knows the parent but is not its child. Null for a command that makes none.
std::unique_ptr<CActionObj> CreateStatementForCommand(int command, CZanvoObj* parent);
// A sentence, then for most a line feed and a short name.
QString GetStatementDescription(int command);

// The commands whose availability depends on the object; the label gotos and `var` are not among them.
bool IsStatementCommand(int command);
// The statement menus offer only the commands for which these hold.
bool CanInsertStatement(int command, const CSymbolObj* object);

} // namespace zanvo
