#pragma once

#include "geometry/DoubleRect.h"
#include "swf/records/CharacterMap.h"
#include "swf/records/DefineSprite.h"

namespace zanvo {

// An SWF file read into records, with a text that tells what was found in it and what cannot be imported.
class CImportReport {
public:
    // The owner is the document that imports the file.
    explicit CImportReport(CObject* owner = nullptr);
    CImportReport(const CImportReport&) = delete;
    CImportReport& operator=(const CImportReport&) = delete;
    virtual ~CImportReport() = default;

    void SetShowsProgress(bool show) { m_showsProgress = show; }

    // Both are true when as many frames were read as the header announces.
    bool ReadSwfFile(const QString& path, int wantedId = CTag::kEveryCharacter);
    bool ReadSwfTags(CSwfArchive& archive, int wantedId = CTag::kEveryCharacter);
    // 0 when the header cannot be read. Else the header's size, or for a compressed file the length of its inflated
    // rest, which `inflated` then holds and whose start is the rest of the header.
    qint64 ReadSwfHeader(CSwfArchive& archive, std::optional<QByteArray>& inflated);

    CObject* GetOwner() const { return m_owner; }
    int GetVersion() const { return m_version; }
    qint64 GetFileLength() const { return m_fileLength; }
    const IntRect& GetFrameRect() const { return m_frameRect; }
    void SetFrameRect(const IntRect& rect) { m_frameRect = rect; }
    double GetFrameRate() const { return m_frameRate / 256.0; }
    CCharacterMap& GetCharacterMap() { return m_characters; }
    CDefineSprite& GetTimeline() { return m_timeline; }
    const QString& GetReport() const { return m_report; }

private:
    bool Fail(const QString& line);
    bool ReadFrameHeader(CSwfArchive& archive);
    void ReportContent(qint64 headerSize);

    CObject* m_owner;
    bool m_showsProgress = false;
    int m_version = 0;
    std::uint32_t m_fileLength = 0;
    IntRect m_frameRect;
    std::uint16_t m_frameRate = 0; // 8.8 fixed point
    std::uint16_t m_frameCount = 0;
    CCharacterMap m_characters;
    CDefineSprite m_timeline;
    QString m_report;
};

// One line of the report: how many tags of a kind were read and how many bytes they took.
QString FormatImportSizeLine(const QString& name, qint64 count, qint64 bytes);

} // namespace zanvo
