#pragma once

#include "platform/Settings.h"

namespace zanvo {

inline constexpr Option<bool> kOptionTimelineSeconds{u"Timeline", u"ShowSeconds", false};
inline constexpr Option<bool> kOptionTimelineWaveforms{u"Timeline", u"ShowWaveforms", false};
inline constexpr Option<bool> kOptionTimelineOverlaps{u"Timeline", u"ShowSceneOverlaps", false};
inline constexpr Option<bool> kOptionTimelineLabels{u"Timeline", u"ShowFrameLabels", true};
inline constexpr Option<bool> kOptionTimelineSmallButtons{u"Timeline", u"SmallButtons", false};
// Per cent of the standard frame width and row height.
inline constexpr Option<int> kOptionTimelineWidth{u"Timeline", u"Width", 100};
inline constexpr Option<int> kOptionTimelineHeight{u"Timeline", u"Height", 100};

// The background marks the frames in which a sound plays; the current colour serves on selected bars and cells.
// Unless it is stored, the background follows the system colours (GetDefaultWaveformColors).
inline constexpr uint32_t kWaveformColorUnset = 0xFFFFFFFF;
inline constexpr Option<uint32_t> kOptionWaveformForeground{u"Timeline", u"WFFG", 0};
inline constexpr Option<uint32_t> kOptionWaveformBackground{u"Timeline", u"WFBG", kWaveformColorUnset};
inline constexpr Option<uint32_t> kOptionWaveformCurrent{u"Timeline", u"WFCFFG", 0x00600000};

} // namespace zanvo
