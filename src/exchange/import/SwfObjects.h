#pragma once

#include "exchange/import/ActionConversion.h"
#include "model/symbol/PlaceInfo.h"
#include "swf/records/Tag.h"

#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace zanvo {

class CActionRecords;
class CCharacterMap;
class CDefineButton;
class CDefineSprite;
class CEventObj;
class CPlaceObject;
class CSymbolObj;
struct ImportedFrame;

struct SwfBuildOptions {
    // Frame, clip and button actions become scripts.
    bool importActions = false;
    // A static text becomes a text object even when its font is not installed; else its glyphs become shapes.
    bool keepText = true;
};

// Makes the document objects of an imported movie, placement by placement, from its character map.
class SwfObjectBuilder {
public:
    SwfObjectBuilder(const CCharacterMap& characters, int swfVersion, SwfBuildOptions options);

    // The placement's character as a new object, not yet in the parent's list; null for what makes no object.
    // With `applyPlacement`, for a group filled from one frame, the object takes the placement's matrix and colour,
    // and a sprite becomes a group that shows the sprite's frame that has played by `frameIndex`, the index of the
    // frame that holds the placement. Without, for a timeline or a button state, the object keeps the identity for
    // the caller to place, and a sprite becomes a movie clip.
    std::unique_ptr<CSymbolObj> BuildDocumentObject(const CPlaceObject& placement, CSymbolObj& parent,
                                                    bool applyPlacement, int frameIndex = 0);
    // The frames of a timeline. With `applyPlacement` they fill groups (CSymbolObj::AddChildrenFromList), and each
    // object comes placed; without, they are for CSymbolObj::AddFramesFromImport of a scene or movie clip, which
    // places the objects at each frame. They refer to the records, which must outlive them.
    std::vector<ImportedFrame> MakeFrames(const CDefineSprite& timeline, bool applyPlacement);
    // A button's records fill its four states.
    void BuildStates(CSymbolObj& button, const CDefineButton& character);

    // Each converts nothing when actions are not imported.
    QString ConvertFrameActions(const CActionRecords& actions);
    // The clip action list at `index` becomes the statements of `event`; an index past the lists converts nothing.
    void ConvertClipActions(const CPlaceObject& placement, qsizetype index, CEventObj& event);
    // The same for the actions of the button's condition at `index`.
    void ConvertConditionActions(const CDefineButton& character, qsizetype index, CEventObj& event);

private:
    // A character that holds a document object made beforehand, which is handed on as it stands.
    bool IsReadyObject(CharacterId id) const;
    std::unique_ptr<CSymbolObj> BuildCharacter(CharacterId id, const QString& name, CSymbolObj& parent,
                                               const Placement& placed, std::optional<int> shownFrame);
    std::unique_ptr<CSymbolObj> BuildSprite(CharacterId id, const QString& name, CSymbolObj& parent,
                                            const Placement& placed, std::optional<int> shownFrame);
    // Every clip event of the placement, and every condition of the button, becomes an event set of the object.
    void AddClipEvents(const CPlaceObject& placement, CSymbolObj& object);
    void AddConditionEvents(const CDefineButton& character, CSymbolObj& button);

    const CCharacterMap& m_characters;
    SwfBuildOptions m_options;
    ActionConverter m_converter;
    // The sprites being built, so that one that places itself ends there instead of going on for ever.
    std::set<CharacterId> m_openSprites;
};

} // namespace zanvo
