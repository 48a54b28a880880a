/*
 * Ties each math name of version 4 to the writer method that emits its body and to the frame of
 * the support clip that holds the copy. The name is the key: a row gives the frame under the
 * clip's path and the member pointer that writes the code.
 */
#pragma once

#include "swf/actions/ActionWriter.h"

namespace zanvo {

inline const QString kMathClipPath = QStringLiteral("/_mth");

// A routine for version 4, and the frame of the support clip that holds a copy of it.
struct SupportRoutine {
    QStringView name;
    int frame;
    int (CActionWriter::*write)();
};

// Frames run from 2 to 23 with no gap or repeat. A new row needs a frame of its own, as two
// routines on one frame could not be told apart.
inline constexpr SupportRoutine kSupportRoutines[] = {
    {u"sindeg", 2, &CActionWriter::EmitSinDegrees},
    {u"cosdeg", 3, &CActionWriter::EmitCosDegrees},
    {u"tandeg", 4, &CActionWriter::EmitTanDegrees},
    {u"asindeg", 5, &CActionWriter::EmitAsinDegrees},
    {u"acosdeg", 6, &CActionWriter::EmitAcosDegrees},
    {u"atandeg", 7, &CActionWriter::EmitAtanDegrees},
    {u"atan2deg", 8, &CActionWriter::EmitAtan2Degrees},
    {u"sin", 9, &CActionWriter::EmitSin},
    {u"cos", 10, &CActionWriter::EmitCos},
    {u"tan", 11, &CActionWriter::EmitTan},
    {u"asin", 12, &CActionWriter::EmitAsin},
    {u"acos", 13, &CActionWriter::EmitAcos},
    {u"atan", 14, &CActionWriter::EmitAtan},
    {u"atan2", 15, &CActionWriter::EmitAtan2},
    {u"sqrt", 16, &CActionWriter::EmitSqrt},
    {u"exp", 17, &CActionWriter::EmitExp},
    {u"log", 18, &CActionWriter::EmitLn},
    {u"pow", 19, &CActionWriter::EmitPow},
    {u"ceil", 20, &CActionWriter::EmitCeil},
    {u"floor", 21, &CActionWriter::EmitFloor},
    {u"round", 22, &CActionWriter::EmitRound},
    {u"clamp", 23, &CActionWriter::EmitClampRegisters},
};

} // namespace zanvo
