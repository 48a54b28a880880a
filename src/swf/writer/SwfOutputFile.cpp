#include "swf/Swf.h"

#include "platform/Compression.h"
#include "platform/FileSpec.h"
#include "platform/Files.h"
#include "platform/Prompts.h"
#include "platform/StringTable.h"
#include "swf/reader/SwfArchive.h"
#include "swf/writer/FileMessages.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <new>

namespace zanvo {

namespace {

constexpr int kFirstCompressedVersion = 6;
constexpr qsizetype kStubSearchLength = 4096;
constexpr qsizetype kMaxReasonLength = 256;

// A player made for the movie's version is preferred to the general one.
QString FindProjectorStub(const QString& stubFolder, int version)
{
    const QDir folder(stubFolder.isEmpty() ? CFileSpec(CFileSpec::Location::ProgramFolder).GetPath() : stubFolder);
    const QString general = folder.filePath(QStringLiteral("Zanvopla"));
    const QString specific = general + u'_' + QString::number(version);
    return QFileInfo(specific).isReadable() ? specific : general;
}

// The stub may itself be a projector.
qsizetype StubLengthWithoutMovie(const QByteArray& stub)
{
    if (const auto movieStart = FindProjectorMovie(stub))
        return *movieStart;
    for (qsizetype i = std::max<qsizetype>(stub.size() - kStubSearchLength, 0); i + 4 <= stub.size(); ++i) {
        if (IsSwfSignature(qFromLittleEndian<std::uint32_t>(stub.constData() + i)) && stub[i + 3] != 0)
            return i;
    }
    return stub.size();
}

QByteArray MakeProjector(const QByteArray& stub, const QByteArray& movie)
{
    QByteArray trailer(kProjectorTrailerSize, 0);
    qToLittleEndian(kProjectorMark, trailer.data());
    qToLittleEndian(static_cast<std::uint32_t>(movie.size()), trailer.data() + sizeof kProjectorMark);
    return stub.first(StubLengthWithoutMovie(stub)) + movie + trailer;
}

// Whoever may read the file may run it.
bool MakeExecutable(QFileDevice& file)
{
    QFile::Permissions permissions = file.permissions() | QFile::ExeOwner;
    permissions.setFlag(QFile::ExeGroup, permissions.testFlag(QFile::ReadGroup));
    permissions.setFlag(QFile::ExeOther, permissions.testFlag(QFile::ReadOther));
    return file.setPermissions(permissions);
}

} // namespace

bool CSwf::CheckOutputPlace()
{
    const QFileInfo file(GetOutputPath());
    const QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (HasOutputPath() && file.exists() && (!file.isWritable() || !(file.permissions() & anyWrite))) {
        ShowWarning(IDS_SWF_WRITE_PROTECTED(file.fileName()));
        return false;
    }

    QString& folder = m_options.testMovieFolder;
    if (folder.isEmpty())
        folder = HasOutputPath() ? file.absolutePath() : QDir::currentPath();
    if (!QFileInfo(folder).isDir()) {
        ShowWarning(IDS_TEST_MOVIE_FOLDER_MISSING(folder));
        return false;
    }
    return true;
}

// The movie as it goes into a file.
QByteArray CSwf::PackMovie()
{
    QByteArray movie = GetMovieBytes();
    if (m_options.compress && GetVersion() >= kFirstCompressedVersion) {
        // Compression needs memory of its own; without it the movie goes out as it is.
        try {
            QByteArray packed = 'C' + movie.sliced(1, kSwfSignatureSize - 1) +
                                ZlibCompress(QByteArrayView(movie).sliced(kSwfSignatureSize));
            movie = std::move(packed);
        } catch (const std::bad_alloc&) {
        }
    }
    m_writtenSize = movie.size();
    return movie;
}

bool CSwf::WriteFile()
{
    const auto fail = [this](const QString& reason) {
        ShowError(IDS_SWF_WRITE_ERROR(GetOutputPath(), reason.left(kMaxReasonLength)));
        return false;
    };

    QByteArray bytes = PackMovie();
    if (m_options.projector) {
        QByteArray stub;
        if (const FileStatus read = ReadWholeFile(FindProjectorStub(m_options.stubFolder, GetVersion()), stub); !read)
            return fail(read.error);
        bytes = MakeProjector(stub, bytes);
    }

    // The first line of the error only repeats the file's name.
    if (const FileStatus written = WriteFileAtomically(GetOutputPath(), bytes); !written)
        return fail(written.error.section(u'\n', -1));
    QFile file(GetOutputPath());
    return !m_options.projector || MakeExecutable(file) || fail(file.errorString());
}

// A projector counts the stub as it would be written, without a movie that it may already carry.
void CSwf::EstimateFileSize()
{
    PackMovie();
    if (!m_options.projector)
        return;
    QByteArray stub;
    if (!ReadWholeFile(FindProjectorStub(m_options.stubFolder, GetVersion()), stub))
        stub.clear();
    m_writtenSize += StubLengthWithoutMovie(stub) + kProjectorTrailerSize;
}

} // namespace zanvo
