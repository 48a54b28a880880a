#pragma once

#include "producer/JobStream.h"
#include "producer/frames/FrameStore.h"
#include "producer/image/ImageBuffer.h"
#include "producer/output/OutputHost.h"
#include "producer/project/Chapter.h"
#include "producer/project/ChapterItem.h"
#include "producer/project/ProducerProject.h"
#include "producer/sound/WavFiles.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QProcess>

#include <cmath>
#include <memory>
#include <optional>
#include <set>

namespace zanvo {

// A run without a window: it records what the steps show and can be told to stop.
class TestOutputHost : public OutputHost {
public:
    explicit TestOutputHost(std::unique_ptr<CProducerProject> project) : m_project(std::move(project)) {}

    CProducerProject& Project() override { return *m_project; }
    bool SetLocalProgress(float percent, const QString& text) override
    {
        lastPercent = percent;
        texts.push_back(text);
        ++progressCalls;
        return progressCalls <= cancelAfter;
    }
    void SetTotalStep(float, const QString&, bool, float) override {}
    bool IsCancelRequested() const override { return progressCalls > cancelAfter; }
    void StopWithError(const QString& message) override
    {
        errors.push_back(message);
        stopped = true;
    }
    void StopProcessing() override { stopped = true; }
    void StopMovie() override {}
    void ShowPreview(const CImageBuffer&) override { ++previews; }
    void ShowStillInPlayer(const QString& path) override { stills.push_back(path); }
    bool HasMovieBytes() const override { return movieBytes; }

    std::vector<QString> errors;
    std::vector<QString> stills;
    // Every progress text, in turn.
    std::vector<QString> texts;
    bool stopped = false;
    bool movieBytes = true;
    int previews = 0;
    int progressCalls = 0;
    int cancelAfter = 1 << 30;
    float lastPercent = 0;

private:
    std::unique_ptr<CProducerProject> m_project;
};

// A project of the given keys with one chapter per entry of `itemsPerChapter`, each holding that many movie items
// (SWF items that are never played) of `itemMs` milliseconds; the temporary folder is the test's own "work".
inline std::unique_ptr<CProducerProject> OutputProject(const JobStream& keys, std::vector<int> itemsPerChapter = {1},
                                                       double itemMs = 1000, const JobStream& itemKeys = {})
{
    QDir().mkpath(TestPath(u"work"_qs));
    JobStream job;
    job.Start().String(u"TemporaryPath", TestPath(u"work"_qs)).Raw(keys.Bytes());
    job.Int(u"NumChapters", int(itemsPerChapter.size()));
    for (const int items : itemsPerChapter) {
        job.Start().Int(u"NumItems", items);
        for (int i = 0; i < items; ++i)
            job.Int(u"Type", 1)
                .Start()
                .String(u"SWFPath", TestPath(u"none.swf"_qs))
                .Double(u"TotalMSToCapture", itemMs)
                .Raw(itemKeys.Bytes())
                .End();
        job.End();
    }
    job.End();
    auto project = std::make_unique<CProducerProject>();
    EXPECT_TRUE(project->LoadData(job.Bytes(), nullptr, 0));
    return project;
}

// Gives every movie item of a chapter the frames the capture would have stored.
inline void SetCapturedFrames(CChapter& chapter, int framesPerItem)
{
    for (int i = 0; i < chapter.GetItemCount(); ++i)
        dynamic_cast<CSwfChapterItem&>(*chapter.GetItemAt(i)).SetFrameCount(framesPerItem);
}

// A frame picture as the capture stores it, of one colour (0xRRGGBB) with a mark that moves with `mark`.
inline void StoreFrame(const CFrameStore& store, int frame, QRgb colour, int width, int height, int mark = -1)
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    if (mark >= 0)
        image.setPixel(mark % width, 0, qRgb(255, 255, 255));
    ASSERT_TRUE(image.save(store.FramePath(frame)));
}

inline void StoreAlpha(const CFrameStore& store, int frame, int alpha, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(qRgb(alpha, alpha, alpha));
    ASSERT_TRUE(image.save(store.AlphaPath(frame), "BMP"));
}

// 16-bit PCM in a canonical WAV file; `sample` gives each sample of a frame and channel.
template <class Sample>
QString MakeWav(const QString& name, int rate, int channels, int frames, Sample sample)
{
    QByteArray data;
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            const int16_t value = int16_t(sample(f, c));
            data.append(reinterpret_cast<const char*>(&value), 2);
        }
    return MakeTestFile(name, BuildWavHeader(channels, rate, 2, uint32_t(data.size())) + data);
}

// What a tool prints for a file, or an empty text when the tool fails.
inline QString ToolOutput(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Stand-ins for outside programs, first on the search path while the object lives. Each is a shell script that
// logs its name and arguments before it runs its body.
class StandInPrograms {
public:
    StandInPrograms()
    {
        QDir().mkpath(TestPath(u"bin"_qs));
        QFile::remove(LogPath());
        m_path = qgetenv("PATH");
        qputenv("PATH", (TestPath(u"bin"_qs) + u':').toUtf8() + m_path);
    }
    ~StandInPrograms() { qputenv("PATH", m_path); }
    StandInPrograms(const StandInPrograms&) = delete;
    StandInPrograms& operator=(const StandInPrograms&) = delete;

    void Add(const QString& name, const QString& body)
    {
        const QString script = u"#!/bin/sh\necho \"%1 $*\" >> '%2'\n%3\n"_qs.arg(name, LogPath(), body);
        const QString path = MakeTestFile(u"bin/"_qs + name, script.toUtf8());
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    }
    QStringList Calls() const
    {
        QFile file(LogPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                              : QStringList();
    }

private:
    static QString LogPath() { return TestPath(u"calls.log"_qs); }
    QByteArray m_path;
};

} // namespace zanvo
