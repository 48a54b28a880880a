#include "setuphand/export/SetuphandExports.h"

#include "setuphand/interpreter/TaskInterpreter.h"

#include <QString>

namespace zanvo {
namespace {

CTaskInterpreter& Interpreter()
{
    static CTaskInterpreter interpreter;
    return interpreter;
}

} // namespace
} // namespace zanvo

uint32_t ViseEntry(uint32_t messageMask, const char* commands, uint32_t)
{
    return zanvo::Interpreter().Entry(messageMask, commands ? QString::fromLocal8Bit(commands) : QString());
}
