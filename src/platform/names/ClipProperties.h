#pragma once

#include <QString>

namespace zanvo {

// The built-in properties of a movie clip, numbered as the GetProperty and SetProperty actions number them.
enum ClipProperty : int {
    kPropertyX,
    kPropertyY,
    kPropertyXScale,
    kPropertyYScale,
    kPropertyCurrentFrame,
    kPropertyTotalFrames,
    kPropertyAlpha,
    kPropertyVisible,
    kPropertyWidth,
    kPropertyHeight,
    kPropertyRotation,
    kPropertyTarget,
    kPropertyFramesLoaded,
    kPropertyName,
    kPropertyDropTarget,
    kPropertyUrl,
    kPropertyHighQuality,
    kPropertyFocusRect,
    kPropertySoundBufferTime,
    kPropertyQuality,
    kPropertyXMouse,
    kPropertyYMouse,
    kClipPropertyCount
};

// "_xscale" for 2; empty for an unknown index.
QString GetScriptPropertyName(int index);
// Both ignore case and answer -1 for other names; the second also takes a name without its "_".
int GetScriptPropertyIndex(QStringView name);
int GetPropertyIndexForName(QStringView name);
bool IsPropertyWritable(int index, int swfVersion);

} // namespace zanvo
