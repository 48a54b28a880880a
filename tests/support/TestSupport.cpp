#include "support/TestSupport.h"

#include "platform/Clock.h"
#include "platform/Progress.h"
#include "platform/Settings.h"
#include "platform/SoundOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <csignal>
#include <optional>

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    const bool isText =
        std::ranges::all_of(bytes, [](char byte) { return byte == '\n' || (byte >= ' ' && byte <= '~'); });
    *out << (isText ? '"' + bytes + '"' : bytes.toHex(' ')).toStdString();
}

namespace zanvo {
namespace {

constexpr qint64 kTestTime = 1'200'000'000; // 10 January 2008, 21:20 UTC
constexpr uint32_t kTestSeed = 1;

// What one test may change without the next one noticing. Its folder is also the home folder, so that nothing
// meant for the user's documents or settings lands in the real ones, nor meets another run's files there.
class Sandbox {
public:
    explicit Sandbox(const QString& parent = QDir::tempPath())
        : folder(QDir(parent).filePath(QStringLiteral("zanvo-test-XXXXXX"))), m_scope(prompts)
    {
        qputenv("HOME", folder.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", folder.filePath(".config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", folder.filePath(".data").toLocal8Bit());
        qputenv("XDG_CACHE_HOME", folder.filePath(".cache").toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", folder.path().toLocal8Bit());
        // What tests export and what the producer logs would otherwise land in the user's own folders, where the
        // next test, or the next run, finds them.
        QDir().mkpath(folder.filePath(".config"));
        QDir().mkpath(folder.filePath("Documents"));
        QDir().mkpath(folder.filePath("Desktop"));
        // Qt's own settings, such as its file dialog's, take the configuration folder that was current when they
        // were first used, unless told.
        for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, folder.filePath(".config"));
        QFile userFolders(folder.filePath(".config/user-dirs.dirs"));
        if (userFolders.open(QIODevice::WriteOnly))
            userFolders.write("XDG_DOCUMENTS_DIR=\"" + folder.filePath("Documents").toUtf8() +
                              "\"\nXDG_DESKTOP_DIR=\"" + folder.filePath("Desktop").toUtf8() + "\"\n");
        CloseSettings();
        SetLanguage(Language::English);
        SetTextReplacements({});
        ClearReportedWarnings();
        FixClock(QDateTime::fromSecsSinceEpoch(kTestTime));
        SetRandomSeed(kTestSeed);
    }
    ~Sandbox()
    {
        EnableProgress();
        EndProgress();
        CloseSettings();
    }

    QTemporaryDir folder;
    RecordingPrompts prompts;

private:
    PromptsScope m_scope;
};

std::optional<Sandbox> g_sandbox;

class Isolation : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { g_sandbox.emplace(); }
    void OnTestEnd(const testing::TestInfo&) override { g_sandbox.reset(); }
};

} // namespace

RecordingPrompts& Recorded()
{
    return g_sandbox.value().prompts;
}

QString TestPath(const QString& relativePath)
{
    const QTemporaryDir& folder = g_sandbox.value().folder;
    return relativePath.isEmpty() ? folder.path() : folder.filePath(relativePath);
}

QString MakeTestFile(const QString& relativePath, const QByteArray& bytes)
{
    const QString path = TestPath(relativePath);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << path.toStdString();
    return path;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void InstallTestIsolation()
{
    SoundOutput::SetDeviceEnabled(false);
    testing::UnitTest::GetInstance()->listeners().Append(new Isolation);
    // A death test that runs in a new run of the program gets no test events; the whole run is its sandbox. It ends
    // without cleaning up, so the sandbox lies in that of the test that started it, which is removed after it.
    if (!GTEST_FLAG_GET(internal_run_death_test).empty())
        g_sandbox.emplace(qEnvironmentVariable("HOME"));
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) : m_handler(std::signal(SIGXFSZ, SIG_IGN))
{
    getrlimit(RLIMIT_FSIZE, &m_before);
    const rlimit limit{bytes, m_before.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_before);
    std::signal(SIGXFSZ, m_handler);
}

} // namespace zanvo
