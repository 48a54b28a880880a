#pragma once

#include "stage/workspace/Tools.h"

namespace zanvo {

class CActionObj;
class CDocObj;
class CEffectObj;
class CEventObj;
class CSceneObj;
class CSymbolObj;

// Tells panels and their pages what is being edited. Every answer is null without a movie; keep none of them.
class PanelContext {
public:
    static CDocObj* GetDocObj();
    static CSceneObj* GetCurrentScene();
    static CSceneObj* GetEditingTimeline();
    static CSceneObj* GetEditingTimelineWithFrames();
    // The current object of the selection; the timeline itself while nothing in it is selected.
    static CSymbolObj* GetEditedObject();
    // The same, but for an instance the library symbol behind it.
    static CSymbolObj* GetEditedSymbolObj();
    static CEffectObj* GetEditedFirstEffect();
    // The first event of the edited object, or of the timeline being edited when there is none.
    static CEventObj* GetFirstEvent();
    // The statement at the end of the current branch of that event, when it is one.
    static CActionObj* GetCurrentAction();
    static ToolId GetActiveTool();
    // None for the select tool, and while a key stands in for the tool.
    static ToolId GetActiveToolUnlessSelect();
};

} // namespace zanvo
