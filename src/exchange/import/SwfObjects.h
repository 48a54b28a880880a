#pragma once

#include "exchange/import/ActionConversion.h"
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

    // The placement's character as a new object, not yet in the parent's list. A sprite becomes a movie clip inside
    // a timeline and, elsewhere, a group that shows the sprite's frame that matches `frameIndex`. With
    // `applyPlacement` the object takes the placement's matrix and colour. Null for what makes no object.
    std::unique_ptr<CSymbolObj> BuildDocumentObject(const CPlaceObject& placement, CSymbolObj& parent,
                                                    bool applyPlacement, int frameIndex = 0);
    // The frames of a timeline, for CSymbolObj::AddFramesFromImport. They refer to the records, which must outlive
    // them.
    std::vector<ImportedFrame> MakeFrames(const CDefineSprite& timeline);
    // A button's records fill its four states.
    void BuildStates(CSymbolObj& button, const CDefineButton& character);

    // Each answers nothing when actions are not imported.
    QString ConvertFrameActions(const CActionRecords& actions);
    void ConvertClipActions(const CPlaceObject& placement, CSymbolObj& object);
    void ConvertConditionActions(const CDefineButton& character, CSymbolObj& button);

private:
    // A character that holds a document object made beforehand, which is handed on as it stands.
    bool IsReadyObject(CharacterId id) const;
    std::unique_ptr<CSymbolObj> BuildCharacter(CharacterId id, const QString& name, CSymbolObj& parent,
                                               std::optional<int> shownFrame);
    std::unique_ptr<CSymbolObj> BuildSprite(CharacterId id, const QString& name, CSymbolObj& parent,
                                            std::optional<int> shownFrame);
    void AppendHandler(CSymbolObj& object, std::unique_ptr<CEventObj> event, const CActionRecords& actions);

    const CCharacterMap& m_characters;
    SwfBuildOptions m_options;
    ActionConverter m_converter;
    // The sprites being built, so that one that places itself ends there instead of going on for ever.
    std::set<CharacterId> m_openSprites;
};

} // namespace zanvo
