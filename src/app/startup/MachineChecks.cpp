/*
 * Warns at start about missing video support, a change log that is switched on and a nearly empty
 * battery. StartUpWarnings::Show first has a thread of its own call FFmpeg(), and the end of that
 * thread triggers ShowStartUpWarnings on the thread of the object.
 */
#include "app/startup/MachineChecks.h"

#include "codecs/ffmpeg/FFmpegLibrary.h"
#include "model/document/Templates.h"
#include "platform/Prompts.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"

#include <QDir>
#include <QThread>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_NO_VIDEO_SUPPORT, 7157,
           "Zanvo Studio needs FFmpeg to support video.\n\nThe installed FFmpeg libraries cannot read any video.");
ZANVO_TEXT(IDS_BATTERY_CRITICAL, 7907,
           "Your batteries are critical\nI would advise not running this application for long periods of time");
ZANVO_TEXT(IDS_CHANGE_LOG_IS_ON, 7020,
           "You have the log changes option enabled.  This will affect Zanvo Studio performance.\n"
           "Choose Edit > Preferences from the main menu to change this option.");

constexpr int kCriticalPercent = 5;

// A missing attribute reads as empty, which matches none of the values that IsCritical looks for.
QByteArray ReadAttribute(const QDir& supply, const QString& name)
{
    QFile file(supply.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readLine().trimmed() : QByteArray();
}

bool IsCritical(const QDir& supply)
{
    // The battery of a mouse has the scope "Device".
    if (ReadAttribute(supply, u"status"_qs) != "Discharging" || ReadAttribute(supply, u"scope"_qs) == "Device")
        return false;
    bool isKnown = false;
    // A capacity of "4" is critical and "5" is not. If the number is missing or unreadable, the
    // level alone decides.
    const int percent = ReadAttribute(supply, u"capacity"_qs).toInt(&isKnown);
    return (isKnown && percent < kCriticalPercent) || ReadAttribute(supply, u"capacity_level"_qs) == "Critical";
}

} // namespace

bool HasVideoSupport()
{
    const FFmpegLibrary* ffmpeg = FFmpeg();
    return ffmpeg && ffmpeg->CanReadVideo();
}

// A folder that does not exist lists no entries, so the answer is false.
bool IsBatteryCritical(const QString& powerSupplies)
{
    return std::ranges::any_of(QDir(powerSupplies).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot),
                               [](const QFileInfo& supply) { return IsCritical(supply.filePath()); });
}

void ShowStartUpWarnings()
{
    if (!HasVideoSupport())
        ShowWarning(IDS_NO_VIDEO_SUPPORT);
    if (kOptionAlwaysSaveLog.Get())
        ShowWarning(IDS_CHANGE_LOG_IS_ON);
    if (IsBatteryCritical())
        ShowInformation(IDS_BATTERY_CRITICAL);
}

StartUpWarnings::StartUpWarnings() = default;

StartUpWarnings::~StartUpWarnings()
{
    // A QThread must not be destroyed while it runs.
    if (m_probe)
        m_probe->wait();
}

void StartUpWarnings::Show()
{
    // The probe is kept after it ends, so a second call does nothing.
    if (m_probe)
        return;
    // The probe only opens the module; asked again here, the answer is at hand.
    m_probe.reset(QThread::create([] { FFmpeg(); }));
    // With `this` as context, the function runs on the thread of this object and is dropped when
    // the object goes.
    connect(m_probe.get(), &QThread::finished, this, [this] {
        ShowStartUpWarnings();
        m_shown = true;
    });
    m_probe->start(QThread::LowPriority);
}

} // namespace zanvo
