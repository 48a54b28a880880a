/*
 * Runs the tests without a display, each in its own sandbox.
 */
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
    // Every stage picture is compared with one written afresh.
    qputenv("ZANVO_CHECK_STAGE_PICTURE", "1");
    testing::InitGoogleMock(&argc, argv);
    // Must follow InitGoogleMock, which parses the death test flag that is read here.
    zanvo::InstallTestIsolation();
    TestApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
