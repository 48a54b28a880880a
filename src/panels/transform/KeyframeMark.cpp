/*
 * Shows by an icon whether the edited object has a keyframe at the current frame, and tints the
 * number fields of the panel to match. Nothing here listens for changes, so the panel has to call
 * Refresh whenever the selection or frame may have changed.
 */
#include "panels/transform/KeyframeMark.h"

#include "framework/controls/NumberEdit.h"
#include "framework/look/Icons.h"
#include "model/editing/PlacementEdit.h"
#include "model/symbol/SceneObj.h"
#include "panels/PanelContext.h"
#include "platform/Options.h"
#include "platform/StringTable.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_TIP_AT_KEYFRAME, 0, "Changes go into the keyframe at the current frame");
ZANVO_TEXT(IDS_TIP_BETWEEN_KEYFRAMES, 0, "The object has no keyframe at the current frame");

} // namespace

KeyframeMark::KeyframeMark()
{
    setObjectName("keyframeMark");
    setFixedSize(kIconSize, kIconSize);
}

void KeyframeMark::Refresh(QWidget& panel)
{
    const CSymbolObj* edited = PanelContext::GetEditedObject();
    const FrameEditing state = edited ? GetFrameEditing(*edited) : FrameEditing::Off;
    const bool atKeyframe = state == FrameEditing::AtKeyframe;
    // Before the first keyframe the object is shown as drawn, and there is nothing to mark.
    const auto* timeline = edited ? dynamic_cast<const CSceneObj*>(edited->GetParent()) : nullptr;
    // The test for Off comes first because without an edited object the timeline is null.
    const bool marked = state != FrameEditing::Off && !timeline->IsCurrentFrameBeforeEffects();
    const QIcon icon = marked ? Icon(atKeyframe ? "keyframe-here" : "keyframe-none") : QIcon();
    // A null icon gives an empty pixmap, which clears an earlier mark.
    setPixmap(icon.pixmap(size(), devicePixelRatio()));
    setToolTip(icon.isNull() ? QString() : atKeyframe ? IDS_TIP_AT_KEYFRAME.Text() : IDS_TIP_BETWEEN_KEYFRAMES.Text());

    // Starts from a default palette, so fields lose the keyframe colour once the frame is left.
    // The Disabled group is not set, so disabled fields keep their usual look.
    QPalette ink;
    if (atKeyframe) {
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            ink.setColor(group, QPalette::Text, CColor(GetOptionKeyFrameColor(), 255).ToQColor());
    }
    for (NumberEdit* field : panel.findChildren<NumberEdit*>())
        field->setPalette(ink);
}

} // namespace zanvo
