#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QThread;

namespace zanvo {

bool HasVideoSupport();
bool IsBatteryCritical(const QString& powerSupplies = QStringLiteral("/sys/class/power_supply"));
// None of these keeps the program from starting.
void ShowStartUpWarnings();

// The warnings of a start, shown once the video probe is done. Opening FFmpeg maps well over a hundred libraries,
// which happens on a thread of its own rather than in the editor's first moments. Going, it waits for the probe.
class StartUpWarnings : public QObject {
public:
    StartUpWarnings();
    ~StartUpWarnings() override;

    void Show();
    bool IsShown() const { return m_shown; }

private:
    std::unique_ptr<QThread> m_probe;
    bool m_shown = false;
};

} // namespace zanvo
