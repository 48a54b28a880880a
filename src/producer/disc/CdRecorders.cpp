/*
 * Runs cdrdao and turns its text output into recorder records and into the answer whether a disc
 * is empty. GetAvailableRecorders and IsCdrEmpty both go through CallCdrdao, which collects the
 * whole output before they interpret it. Each scanned line then passes through CCdrProfile::Parse,
 * which adds capability bits by the product name alone.
 */
#include "producer/disc/CdRecorders.h"

#include "producer/disc/VcdDisc.h"
#include "producer/support/ChildProcess.h"
#include "producer/support/FileHelpers.h"

namespace zanvo {

namespace {

// The product names that tell capabilities, tested in this order; the first match counts.
struct ProductKind {
    QStringView name;
    int capabilities;
};
// A longer name stands before the one it contains: CD-RW also contains CD-R, which would win if it
// were tested first and lose the rewriting bit.
constexpr ProductKind kProductKinds[] = {
    {u"CDRW", kWritesCdR | kWritesCdRw},
    {u"CD-RW", kWritesCdR | kWritesCdRw},
    {u"DVD-RW", kWritesCdR | kWritesCdRw | kWritesDvdR | kWritesDvdRw},
    {u"DVDRW", kWritesCdR | kWritesCdRw | kWritesDvdR | kWritesDvdRw},
    {u"CD-R", kWritesCdR},
    {u"DVD-R", kWritesCdR | kWritesDvdR},
    {u"CDR", kWritesCdR},
    {u"DVDR", kWritesCdR | kWritesDvdR},
    {u"DVD", kReadsDvd},
};

} // namespace

void CCdrProfile::Parse(const QString& text)
{
    TraceLog(u"CDRProfile = "_qs + text);
    valid = false;
    capabilities = kReadsCd;
    line = text;
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0)
        return;
    device = text.left(colon);
    const qsizetype comma = text.indexOf(u',', colon);
    if (comma < 0)
        return;
    // The length takes in the comma itself, which the loop below strips.
    vendor = text.mid(colon + 1, comma - colon).trimmed();
    while (vendor.endsWith(u','))
        vendor.chop(1);
    const qsizetype next = text.indexOf(u',', comma + 1);
    // Without a further comma the product runs up to the line's last character, which it leaves out.
    const qsizetype end = next >= 0 ? next : text.size() - 1;
    if (end <= comma)
        return;
    product = text.mid(comma + 1, end - comma - 1);
    product.remove(u' ');
    valid = true;
    // Each part of a combined drive adds its own bits: DVD/CDRW gives 8 for the first and 2 + 4
    // for the second, 15 together with kReadsCd.
    for (const QString& piece : product.split(u'/')) {
        for (const ProductKind& kind : kProductKinds) {
            if (piece.contains(kind.name)) {
                capabilities |= kind.capabilities;
                break;
            }
        }
    }
}

bool CallCdrdao(const QStringList& arguments, QString& output)
{
    CChildProcess child;
    if (!child.RunWithPipes(u"cdrdao"_qs, arguments, {}))
        return false;
    for (;;) {
        bool atEnd = false;
        if (!child.ReadOutput(output, atEnd))
            return false;
        if (atEnd)
            return true;
    }
}

bool IsCdrEmpty(const QString& device, bool& empty)
{
    empty = false;
    // A leading dash would make cdrdao take the address for an option.
    if (device.isEmpty() || device.startsWith(u'-'))
        return false;
    QString output;
    return CallCdrdao({u"disk-info"_qs, u"--device"_qs, device, u"-v0"_qs}, output) && ReadCdEmpty(output, empty);
}

bool GetAvailableRecorders(std::vector<std::unique_ptr<CCdrProfile>>& recorders)
{
    TraceLog(u"Calling cdrdao scanbus"_qs);
    QString output;
    if (!CallCdrdao({u"scanbus"_qs, u"-v0"_qs}, output))
        return false;
    TraceLog(u"ScanBus = "_qs + output);
    // New records go behind those already in the list. Callers must look at valid, since a line
    // break at the end of the output yields a record too.
    for (const QString& line : output.split(u'\n')) {
        auto profile = std::make_unique<CCdrProfile>();
        profile->Parse(line);
        recorders.push_back(std::move(profile));
    }
    return true;
}

} // namespace zanvo
