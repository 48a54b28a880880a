#include "support/TestSupport.h"

#include <gmock/gmock.h>

#ifdef QT_WIDGETS_LIB
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleMock(&argc, argv);
    zanvo::InstallTestIsolation();
    TestApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
