/*
 * Checks the text a SignalSafeWriter sends to a file descriptor, both for numbers and for a
 * register dump. Written hands the writer one end of a pipe and collects the text from the other,
 * so each test compares a whole string.
 */
#include "platform/SignalSafeWriter.h"

#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

namespace zanvo {
namespace {

// What the writer puts into a pipe, read back whole.
std::string Written(void (*write)(SignalSafeWriter&))
{
    int ends[2] = {-1, -1};
    EXPECT_EQ(pipe(ends), 0);
    {
        SignalSafeWriter out(ends[1]);
        write(out);
    }
    // While a write end is open, read waits for more instead of returning 0, and the loop would
    // never end. The text is written before anything is read, so it must fit into the pipe's
    // buffer.
    close(ends[1]);
    std::string text;
    char buffer[256];
    for (ssize_t got = 0; (got = read(ends[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(got));
    close(ends[0]);
    return text;
}

TEST(SignalSafeWriter, NumbersArePaddedToTheirDigits)
{
    // The width is a minimum: 7 becomes 007, while 1234 keeps its digits.
    EXPECT_EQ(Written([](SignalSafeWriter& out) { out << Decimal(7, 3) << " " << Decimal(0) << " " << Decimal(1234); }),
              "007 0 1234");
    EXPECT_EQ(Written([](SignalSafeWriter& out) { out << Hexadecimal(0xBEEF, 8) << " " << Hexadecimal(0x1F, 1); }),
              "0000BEEF 1F");
}

#ifdef __x86_64__
TEST(SignalSafeWriter, RegistersEndInTheReportsLineEnd)
{
    // Static, because a lambda passed as a plain function pointer cannot capture a local.
    static ucontext_t context = {};
    context.uc_mcontext.gregs[REG_RAX] = 0x10;
    context.uc_mcontext.gregs[REG_RIP] = 0x401000;
    context.uc_mcontext.gregs[REG_EFL] = 0x246;
    const std::string report = Written([](SignalSafeWriter& out) { WriteRegisters(out, context, "\r\n"); });
    // Searching backwards from position 0 matches only at the start of the report.
    EXPECT_EQ(report.rfind("\r\nRegisters:\r\nRAX:0000000000000010\r\nRBX:0000000000000000\r\n", 0), 0u) << report;
    EXPECT_NE(report.find("\r\nRIP:0000000000401000\r\n"), std::string::npos) << report;
    EXPECT_TRUE(report.ends_with("\r\nFlags:0000000000000246\r\n")) << report;
    EXPECT_EQ(Written([](SignalSafeWriter& out) { WriteRegisters(out, context, "\n"); }).find('\r'), std::string::npos);
}
#endif

} // namespace
} // namespace zanvo
