/*
 * Binds the import commands and the conversion to FLV to handlers through kCommands. Each row of
 * the table gives a command its file type and target, and one shared handler, copied from the row,
 * opens the file dialog and then refreshes the panels. The import commands are available only
 * while the document's scene is editable, while the conversion is available in any state.
 */
#include "model/DocObj.h"
#include "model/symbol/SymbolObj.h"
#include "panels/commands/MovieCommands.h"
#include "panels/import/ImportDialogs.h"
#include "stage/commands/FileCommandIds.h"
#include "stage/workspace/Workspace.h"

namespace zanvo {

namespace {

struct ImportCommand {
    CommandId id;
    ImportType type;
    bool toLibrary;
};

constexpr ImportCommand kImportCommands[] = {
    {ID_IMPORT_SOUND, ImportType::Sound, false},
    {ID_IMPORT_VIDEO, ImportType::Video, false},
    {ID_IMPORT_IMAGE, ImportType::Image, false},
    {ID_IMPORT_ANIMATION, ImportType::Animation, false},
    {ID_IMPORT_VECTOR, ImportType::Vector, false},
    {ID_IMPORT_TEXT, ImportType::Text, false},
    {ID_IMPORT_SOUND_TO_LIBRARY, ImportType::Sound, true},
    {ID_IMPORT_VIDEO_TO_LIBRARY, ImportType::Video, true},
    {ID_IMPORT_IMAGE_TO_LIBRARY, ImportType::Image, true},
    {ID_IMPORT_ANIMATION_TO_LIBRARY, ImportType::Animation, true},
    {ID_IMPORT_VECTOR_TO_LIBRARY, ImportType::Vector, true},
    {ID_IMPORT_TEXT_TO_LIBRARY, ImportType::Text, true},
};

const CommandMap kCommands(CommandScope::Document, [](CommandMap& map) {
    AddMovieCommand(map, ID_CONVERT_TO_FLV, ConvertVideoToFlv, [](const CDocObj&) { return true; });
    for (const ImportCommand& command : kImportCommands) {
        AddMovieCommand(
            map, command.id,
            [command](CDocObj& movie) {
                ImportFilesWithDialog(movie, command.type, command.toLibrary);
                // Runs after a cancelled dialog too, since ImportFilesWithDialog does not report
                // whether anything came in.
                RefreshPanelsKeepFocus(movie);
            },
            [](const CDocObj& movie) { return IsSceneEditable(*movie.GetDocument()); });
    }
});

} // namespace

} // namespace zanvo
