#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zanvo {

class CChapter;
class CProducerProject;

// One navigation command of the DVD-Video virtual machine, as stored on the disc.
using DvdCommand = std::array<uint8_t, 8>;

// The menu kinds of the call command.
inline constexpr int kDvdManagerMenu = 3;
inline constexpr int kDvdTitleSetRootMenu = 2;
// The register that tells the dispatcher menu which menu to link to.
inline constexpr int kDvdDispatchRegister = 11;

DvdCommand SetDvdNop();
DvdCommand SetDvdJumpTT(int title);
DvdCommand SetDvdJumpVtsTT(int title);
DvdCommand SetDvdCallSS(int kind, int number, int resume);
DvdCommand SetDvdLinkPgcn(int programChain);
DvdCommand SetDvdSetGprm(int registerNumber, int value);
DvdCommand SetDvdIfGprmGoto(int registerNumber, int value, int line);

// The commands that lead from a chapter to a target (a chapter position, or the next, previous or end target):
// a title is jumped to, a menu linked to from a menu, and reached from a title through the dispatcher menu, whose
// register value is added to `dispatchValues`. The end and a target that is no chapter do nothing.
std::vector<DvdCommand> BuildChapterLink(const CProducerProject& project, const CChapter* current, int target,
                                         std::vector<int>& dispatchValues);

} // namespace zanvo
