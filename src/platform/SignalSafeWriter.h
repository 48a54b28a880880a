#pragma once

#include <cstdint>
#include <cstring>
#include <iterator>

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

} // namespace zanvo
