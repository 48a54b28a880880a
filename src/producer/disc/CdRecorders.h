#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace zanvo {

// What a recorder can do, as its product name tells.
enum CdrCapability : int {
    kReadsCd = 1,
    kWritesCdR = 2,
    kWritesCdRw = 4,
    kReadsDvd = 8,
    kWritesDvdR = 16,
    kWritesDvdRw = 32,
};

// One line of cdrdao's bus scan: the device address before the colon, then vendor, product and revision.
struct CCdrProfile {
    bool valid = false;
    QString line;
    QString device;
    QString product;
    QString vendor;
    int capabilities = kReadsCd;

    void Parse(const QString& text);
};

// Runs cdrdao with the arguments to its end and appends what it printed; false when it cannot start or a read fails.
bool CallCdrdao(const QStringList& arguments, QString& output);
// Whether the CD in the device is empty; false when cdrdao does not say.
bool IsCdrEmpty(const QString& device, bool& empty);
// A record for every line of the bus scan, also for empty and unreadable ones; false when cdrdao did not run.
bool GetAvailableRecorders(std::vector<std::unique_ptr<CCdrProfile>>& recorders);

} // namespace zanvo
