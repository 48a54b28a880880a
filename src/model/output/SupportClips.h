#pragma once

#include <QString>

namespace zanvo {

class CDocObj;
class CSwf;

inline const QString kPhysicsClipName = QStringLiteral("_phy");

// The frames of that clip. Each takes the path of a clip from the stack.
enum class PhysicsFrame { Start = 2, BeforeHandlers, AfterHandlers };

// Those of _mse, _mth, _prp and _phy that the movie asks for. Each takes the next depth, as the borders do.
void WriteSupportClips(CSwf& swf, const CDocObj& movie, int& depth);

// For a movie that the program plays itself.
void WriteStageBorder(CSwf& swf, const CDocObj& movie, int& depth);
void WritePreviewSupport(CSwf& swf);

} // namespace zanvo
