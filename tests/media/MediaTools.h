#pragma once

#include "support/TestSupport.h"

#include <QProcess>
#include <QStringList>

namespace zanvo {

// Runs one of the ffmpeg programs and answers what it printed; a failure fails the test.
inline QByteArray RunTool(const QString& program, const QStringList& arguments, int timeoutMs = 120000)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(timeoutMs)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// A media file made by ffmpeg from its own sources, such as "testsrc=size=64x48:rate=12:duration=2".
inline QString MakeClip(const QString& name, const QStringList& inputs, const QStringList& options = {})
{
    const QString path = TestPath(name);
    QStringList arguments{"-v", "error", "-nostdin", "-y"};
    for (const QString& input : inputs)
        arguments << "-f"
                  << "lavfi"
                  << "-i" << input;
    arguments << options << path;
    RunTool("ffmpeg", arguments);
    return path;
}

} // namespace zanvo
