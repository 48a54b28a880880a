#pragma once

#include "model/symbol/PlaceInfo.h"
#include "swf/Swf.h"

#include <span>

namespace zanvo {

class CSceneObj;
class CShapeCore;
class CSymbolObj;

// A mask hides everything up to this depth.
constexpr int kMaxDepth = 0xFFFF;
inline const QString kButtonInstanceName = QStringLiteral("_button");

// One character of a DefineButton2.
struct ButtonPart {
    enum State : int { kUp = 1, kOver = 2, kDown = 4, kHit = 8, kVisible = kUp | kOver | kDown };

    int states = 0;
    int characterId = 0;
    Placement placement = {};
    CDoublePoint originOffset = {0, 0}; // the character's point that goes where its origin would
    bool takesCurrentColor = false;     // the generator's colour transform in place of the placement's
    int depth = 0;                      // 0 for the one above the record before
};

// Sends the definitions of a movie to where the object's preload mode puts them, and never into an open sprite;
// the stage picture writes them where it stands.
class DefinitionScope {
public:
    DefinitionScope(CSwf& swf, const CSymbolObj& object);

private:
    StreamScope m_outer;
};

// Makes the bottom object of a masked movie clip its mask while the clip is exported.
class MaskScope {
public:
    MaskScope(const CSceneObj& timeline, const CSwf& swf);
    MaskScope(const MaskScope&) = delete;
    MaskScope& operator=(const MaskScope&) = delete;
    ~MaskScope();

private:
    CSymbolObj* m_mask = nullptr;
};

// Keeps the action list of the current frame open.
class ActionBlock {
public:
    explicit ActionBlock(CSwf& swf) : m_swf(swf) { swf.BeginActionBlock(); }
    ActionBlock(const ActionBlock&) = delete;
    ActionBlock& operator=(const ActionBlock&) = delete;
    ~ActionBlock() { m_swf.EndActionBlock(); }

private:
    CSwf& m_swf;
};

// Whether the generator writes a movie rather than the picture of the stage.
bool IsExport(const CSwf* swf);
// Excluded from a movie, or hidden on the stage.
bool IsLeftOut(const CSymbolObj& object, const CSwf& swf);
// Takes over a cancel request of the object's movie; true once the user has cancelled.
bool IsOutputCancelled(CSwf& swf, const CZanvoObj& object);
// False when the user has cancelled or a script has grown too long.
bool CanContinueOutput(CSwf& swf, const CZanvoObj& object);
// Tells that a script grew too long, in the object's name, and clears that for whatever writes next. False when none
// did.
bool ReportOutputError(CSwf& swf, const CZanvoObj& object);
// False when the user has cancelled.
bool StepOutputProgress(CSwf& swf, const CSceneObj& scene, int frame, int frameCount);
bool ExposesNativeProperties(const CSwf& swf, const CZanvoObj& object);

// The bytes that the shape's tag gets shorter by at that export scale.
int MeasureScaleSaving(CShapeCore& shape, int scale);
// Returns the id of the shape.
int WriteFilledRectangle(CSwf& swf, const CDoubleRect& rect, const CColor& color);
void WriteFrameLabel(CSwf& swf, const QString& label, bool isAnchor = false);
void PushFunction(CSwf& swf, const QStringList& parameters, const std::function<void()>& writeBody);
void WriteGotoAndPlay(CSwf& swf, int frame);
void PlaceCharacter(CSwf& swf, int id, int depth, const QString& name = {}, const CMatrix3* matrix = nullptr);

// A sprite that only carries a label, and the actions that run once before its first use. Asked for again by its key,
// it is not written a second time and the id of the first is given. Without a label of its own, the key is the label.
CharacterId WriteInitSprite(CSwf& swf, const QString& key, const std::function<void()>& writeActions,
                            const std::optional<QString>& label = std::nullopt);

// The streamed sound of a movie, scene or movie clip for one of its frames.
void WriteSoundStreamFrame(CSwf& swf, CZanvoObj& timeline, int frame);

} // namespace zanvo
