#include "platform/TextFile.h"

#include "platform/CodePage.h"

#include <QStringDecoder>

namespace zanvo {

QString DecodeTextFile(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return Utf8ToWide(bytes.sliced(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE)(bytes);
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE)(bytes);
    // Short double-byte texts can pass for UTF-8, so a double-byte page is taken at its word.
    return bytes.isValidUtf8() && !IsDoubleByteCodePage() ? Utf8ToWide(bytes) : AnsiToWide(bytes);
}

FileStatus CStdioFileEx::Open(const QString& path)
{
    QByteArray bytes;
    FileStatus status = ReadWholeFile(path, bytes);
    m_text = DecodeTextFile(bytes);
    m_position = 0;
    return status;
}

bool CStdioFileEx::ReadString(QString& line)
{
    if (m_position >= m_text.size())
        return false;
    qsizetype end = m_position;
    while (end < m_text.size() && m_text.at(end) != u'\r' && m_text.at(end) != u'\n')
        ++end;
    line = m_text.sliced(m_position, end - m_position);
    m_position = end + (QStringView(m_text).sliced(end).startsWith(u"\r\n") ? 2 : 1);
    return true;
}

} // namespace zanvo
