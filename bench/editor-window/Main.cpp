// The program that the start-up target times: it starts as the editor does, shows the main window with a new movie,
// prints its resident memory in megabytes and ends. It links what the editor links, and nothing of the benchmarks.
#include "app/frame/ZanvoFrame.h"
#include "exchange/UploadLibrary.h"
#include "framework/look/Look.h"
#include "platform/LanguageLibrary.h"
#include "platform/SettingsRoot.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

double ResidentMegabytes()
{
    QFile status(u"/proc/self/status"_qs);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace zanvo;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ApplyLook(application);
    LoadLanguageResources();
    OpenUserSettings();
    CZanvoFrame frame;
    GetUploadLibrary().BindUploadLibrary();
    frame.RestoreWindow();
    frame.Documents().EnsureDocument();
    frame.show();
    QApplication::processEvents();
    std::printf("%.1f\n", ResidentMegabytes());
    std::fflush(stdout);
    // What the window costs to close is no part of the start.
    std::_Exit(EXIT_SUCCESS);
}
