/*
 * Packs DVD navigation instructions into their 8-byte form and picks the ones that lead from one
 * chapter to another. BuildChapterLink resolves its target to a chapter, then composes the link
 * from the small encoders. A title cannot link straight to a menu here: it leaves the menu's
 * number in the dispatch register and calls the root menu.
 */
#include "producer/disc/DvdCommands.h"

#include "producer/project/Chapter.h"
#include "producer/project/ProducerProject.h"

namespace zanvo {

namespace {

uint8_t Low(int value)
{
    return uint8_t(value & 0xFF);
}

} // namespace

DvdCommand SetDvdNop()
{
    return {};
}

DvdCommand SetDvdJumpTT(int title)
{
    return {0x30, 0x02, 0, 0, 0, Low(title), 0, 0};
}

DvdCommand SetDvdJumpVtsTT(int title)
{
    return {0x30, 0x03, 0, 0, 0, Low(title), 0, 0};
}

DvdCommand SetDvdCallSS(int kind, int number, int resume)
{
    const uint8_t cell = resume == 1 ? 1 : 0;
    if (kind == kDvdManagerMenu)
        return {0x30, 0x08, uint8_t((number >> 8) & 3), Low(number), cell, 0xC0, 0, 0};
    if (kind == kDvdTitleSetRootMenu)
        return {0x30, 0x08, 0, 0, cell, 0x83, 0, 0};
    return {};
}

DvdCommand SetDvdLinkPgcn(int programChain)
{
    // The chain number is stored high byte first in 15 bits: 300 (0x12C) becomes 0x01, 0x2C.
    return {0x20, 0x04, 0, 0, 0, 0, uint8_t((programChain >> 8) & 127), Low(programChain)};
}

DvdCommand SetDvdSetGprm(int registerNumber, int value)
{
    return {0x71, 0, 0, uint8_t(registerNumber & 15), uint8_t((value >> 8) & 0xFF), Low(value), 0, 0};
}

DvdCommand SetDvdIfGprmGoto(int registerNumber, int value, int line)
{
    return {0x00, 0xA1, 0, uint8_t(registerNumber & 15), 0, Low(value), 0, Low(line)};
}

std::vector<DvdCommand> BuildChapterLink(const CProducerProject& project, const CChapter* current, int target,
                                         std::vector<int>& dispatchValues)
{
    const int index = project.GetChapterIndex(current);
    if (target == kChapterTargetNext)
        target = index + 1;
    else if (target == kChapterTargetPrevious)
        target = index - 1;
    // The chapter before the first one comes out as -1, which is not looked up and ends in a NOP.
    const CChapter* reached = target >= 0 ? project.GetChapterAt(target) : nullptr;
    if (!reached)
        return {SetDvdNop()};
    if (!reached->IsInteractive())
        return {SetDvdJumpVtsTT(project.GetPlainChapterIndex(reached) + 2)};
    const int menu = project.GetInteractiveChapterIndex(reached) + 2;
    if (current && current->IsInteractive())
        return {SetDvdLinkPgcn(menu)};
    // Values are not filtered here, so two titles that lead to one menu add its number twice.
    dispatchValues.push_back(menu);
    return {SetDvdSetGprm(kDvdDispatchRegister, menu), SetDvdCallSS(kDvdTitleSetRootMenu, 0, 1)};
}

} // namespace zanvo
