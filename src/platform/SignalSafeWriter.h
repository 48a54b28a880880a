#pragma once

#include <cstdint>
#include <cstring>
#include <iterator>

#include <ucontext.h>
#include <unistd.h>

namespace zanvo {

// Writes a report to a file without allocating or locking, while a fatal signal is handled: the fault may have
// struck in the middle of either.
class SignalSafeWriter {
public:
    struct Padded {
        uint64_t number;
        unsigned base;
        int digits;
    };

    explicit SignalSafeWriter(int file) : m_file(file) {}

    SignalSafeWriter& operator<<(const char* text)
    {
        [[maybe_unused]] const ssize_t written = write(m_file, text, std::strlen(text));
        return *this;
    }

    SignalSafeWriter& operator<<(Padded value)
    {
        char text[24] = {};
        char* first = std::end(text) - 1;
        for (; value.number > 0 || value.digits > 0; value.number /= value.base, --value.digits)
            *--first = "0123456789ABCDEF"[value.number % value.base];
        return *this << first;
    }

private:
    int m_file;
};

inline SignalSafeWriter::Padded Decimal(uint64_t number, int digits = 1)
{
    return {number, 10, digits};
}

inline SignalSafeWriter::Padded Hexadecimal(uint64_t number, int digits = 16)
{
    return {number, 16, digits};
}

// The general registers at the fault, a line each ending in `lineEnd`, after a blank line and a heading; nothing on
// processors whose registers the reports do not name.
inline void WriteRegisters([[maybe_unused]] SignalSafeWriter& out, [[maybe_unused]] const ucontext_t& context,
                           [[maybe_unused]] const char* lineEnd)
{
#ifdef __x86_64__
    constexpr struct {
        const char* name;
        int index;
    } kRegisters[] = {{"RAX:", REG_RAX}, {"RBX:", REG_RBX}, {"RCX:", REG_RCX}, {"RDX:", REG_RDX}, {"RSI:", REG_RSI},
                      {"RDI:", REG_RDI}, {"RIP:", REG_RIP}, {"RSP:", REG_RSP}, {"RBP:", REG_RBP}, {"Flags:", REG_EFL}};
    out << lineEnd << "Registers:" << lineEnd;
    for (const auto& [name, index] : kRegisters)
        out << name << Hexadecimal(uint64_t(context.uc_mcontext.gregs[index])) << lineEnd;
#endif
}

} // namespace zanvo
