#pragma once

#include <cstdint>

// The installer task library's one entry point: runs `commands`, an 8-bit text in the system's code page, showing
// the kinds of box that `messageMask` selects. Answers the result bits of every command, 0 when all went well.
// The third argument is not read.
extern "C" __attribute__((visibility("default"))) uint32_t ViseEntry(uint32_t messageMask, const char* commands,
                                                                     uint32_t reserved);
