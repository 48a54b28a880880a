#pragma once

#include "effects/pages/CommonPages.h"

namespace zanvo {

class CEffectObj;

// Whether the page is one of those that the effect's kind adds, shown or not.
bool HasPage(const CEffectObj& effect, EffectPageId id);
// The effect's target sits in a sprite or scene of one frame, where its sound has no time to change.
bool IsInSingleFrameTimeline(const CEffectObj& effect);

// The two halves of CEffectObj::LoadPage and ApplyPage for the pages that every kind of effect can have. An apply
// answers whether it stored anything.
// A start or end page; an instant effect shows its end set on a start page.
void LoadStartPage(const CEffectObj& effect, TransformPageValues& page);
void LoadEndPage(const CEffectObj& effect, TransformPageValues& page);
bool ApplyStartPage(CEffectObj& effect, const TransformPageValues& page);
bool ApplyEndPage(CEffectObj& effect, const TransformPageValues& page);
void LoadEasingPage(const CEffectObj& effect, EasingPageValues& page);
bool ApplyEasingPage(CEffectObj& effect, const EasingPageValues& page);
void LoadAudioPage(CEffectObj& effect, AudioPageValues& page);
bool ApplyAudioPage(CEffectObj& effect, AudioPageValues& page);
void LoadVideoPage(const CEffectObj& effect, VideoPageValues& page);
bool ApplyVideoPage(CEffectObj& effect, VideoPageValues& page);
void LoadCustomPage(const CEffectObj& effect, CustomPageValues& page);
bool ApplyCustomPage(CEffectObj& effect, const CustomPageValues& page);
void LoadEditCustomPage(const CEffectObj& effect, EditCustomPageValues& page);
bool ApplyEditCustomPage(CEffectObj& effect, const EditCustomPageValues& page);

} // namespace zanvo
