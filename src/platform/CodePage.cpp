/*
 * Converts between the program's ANSI code page and UTF-16 by table lookup. The tables of a page
 * are built through iconv when it is first asked for and then kept, so later conversions only
 * index arrays. CurrentTables picks the page from the setting and falls back to the default page,
 * and the ANSI conversions go through it once a text has more than ASCII. The UTF-8 functions use
 * Qt and no tables.
 */
#include "platform/CodePage.h"

#include <QStringDecoder>

#include <iconv.h>

#include <algorithm>
#include <bitset>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace zanvo {
namespace {

constexpr unsigned kByteCodes = 0x100;
constexpr unsigned kAllCodes = 0x10000;
constexpr unsigned kFirstHighByte = 0x80;
constexpr char kMissing = '?';

// Both directions of a single- or double-byte page as flat tables; 0 marks a gap.
struct CodeTables {
    std::vector<char16_t> toWide = std::vector<char16_t>(kAllCodes);
    std::vector<uint16_t> toAnsi = std::vector<uint16_t>(kAllCodes);
    std::bitset<kByteCodes> leadBytes;

    // Several codes may decode to one character, but the first one added is the code that the
    // character encodes to. BuildTables adds in rising order of the first byte, so that order
    // decides the result of WideToAnsi.
    void Add(unsigned code, char16_t character)
    {
        toWide[code] = character;
        if (character != 0 && toAnsi[character] == 0)
            toAnsi[character] = uint16_t(code);
    }
    // Code 0 is a real character whose entry is 0 as well, so it is let through before a 0 entry
    // is read as a gap. The code must be below kAllCodes.
    char16_t Wide(unsigned code) const { return code == 0 || toWide[code] ? toWide[code] : kMissing; }
    unsigned Ansi(char16_t character) const
    {
        return character == 0 || toAnsi[character] ? toAnsi[character] : kMissing;
    }
};

// Gives the UTF-16 unit of one code, or 0 when iconv refuses it. A code below 0x100 is passed as
// one byte and a larger one as two, lead byte first. The output has room for a single unit, so a
// code that needs two also gives 0.
char16_t ConvertOne(iconv_t converter, unsigned code)
{
    char bytes[] = {char(code >> 8), char(code)};
    size_t inLeft = code < kByteCodes ? 1 : 2;
    char* in = bytes + 2 - inLeft;
    char16_t character = 0;
    char* out = reinterpret_cast<char*>(&character);
    size_t outLeft = sizeof character;
    // Returns the converter to its initial state, so that nothing left from the code tried before
    // affects this one.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &in, &inLeft, &out, &outLeft) == size_t(-1))
        return 0;
    // Pages with combining marks hold a letter back until they are flushed.
    iconv(converter, nullptr, nullptr, &out, &outLeft);
    return character;
}

std::unique_ptr<CodeTables> BuildTables(int codePage)
{
    const iconv_t converter = iconv_open("UTF-16LE", ("CP" + QByteArray::number(codePage)).constData());
    if (converter == iconv_t(-1))
        return nullptr;
    auto tables = std::make_unique<CodeTables>();
    for (unsigned byte = 0; byte < kByteCodes; ++byte) {
        const char16_t single = ConvertOne(converter, byte);
        // A high byte that means nothing alone is tried as a lead byte with each trail byte but 0.
        // In page 932, 0x81 fails alone while 0x81 0x40 gives U+3000, so code 0x8140 is added and
        // 0x81 is marked as a lead byte. The lead byte itself gets no entry and decodes alone to
        // "?".
        for (unsigned trail = 1; !single && byte >= kFirstHighByte && trail < kByteCodes; ++trail) {
            if (const char16_t character = ConvertOne(converter, byte << 8 | trail)) {
                tables->Add(byte << 8 | trail, character);
                tables->leadBytes.set(byte);
            }
        }
        // An unassigned byte keeps its number, so that it survives a round trip.
        if (!tables->leadBytes[byte])
            tables->Add(byte, single ? single : char16_t(byte));
    }
    iconv_close(converter);
    return tables;
}

// Never gives null: when even the default page cannot be converted, each byte maps to the
// character of the same number.
std::unique_ptr<CodeTables> BuildDefaultTables()
{
    std::unique_ptr<CodeTables> tables = BuildTables(kAnsiCodePage.defaultValue);
    if (!tables) {
        tables = std::make_unique<CodeTables>();
        for (unsigned byte = 0; byte < kByteCodes; ++byte)
            tables->Add(byte, char16_t(byte));
    }
    return tables;
}

// Null for a page that the system cannot convert.
const CodeTables* TablesOf(int codePage)
{
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<CodeTables>> pages;
    const std::lock_guard lock(mutex);
    // A page that failed stays in the map as null, so it is not tried again. Entries are never
    // removed and tables never change once built, which is why the pointer may be used after the
    // lock is gone.
    const auto [entry, isNew] = pages.try_emplace(codePage);
    if (isNew)
        entry->second = BuildTables(codePage);
    return entry->second.get();
}

const CodeTables& CurrentTables()
{
    if (const CodeTables* tables = TablesOf(kAnsiCodePage.Get()))
        return *tables;
    static const std::unique_ptr<CodeTables> fallback = BuildDefaultTables();
    return *fallback;
}

bool IsAscii(QByteArrayView bytes)
{
    return std::ranges::all_of(bytes, [](char byte) { return uint8_t(byte) < kFirstHighByte; });
}

bool IsAscii(QStringView text)
{
    return std::ranges::all_of(text, [](QChar character) { return character.unicode() < kFirstHighByte; });
}

} // namespace

QString AnsiToWide(QByteArrayView bytes)
{
    if (IsAscii(bytes))
        return QString::fromLatin1(bytes);
    const CodeTables& tables = CurrentTables();
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        unsigned code = uint8_t(bytes[i]);
        // A lead byte at the end of the text or before a zero byte stands alone and becomes "?",
        // which leaves the zero in place. With any other byte it forms a pair, and a pair that the
        // page lacks becomes a single "?".
        if (tables.leadBytes[code] && i + 1 < bytes.size() && bytes[i + 1] != 0)
            code = code << 8 | uint8_t(bytes[++i]);
        text += QChar(tables.Wide(code));
    }
    return text;
}

QByteArray WideToAnsi(QStringView text)
{
    if (IsAscii(text))
        return text.toLatin1();
    const CodeTables& tables = CurrentTables();
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar character : text) {
        const unsigned code = tables.Ansi(character.unicode());
        if (code >= kByteCodes)
            bytes += char(code >> 8);
        bytes += char(code);
    }
    return bytes;
}

bool IsAnsiText(QStringView text)
{
    // A character that the page lacks comes back from the round trip as "?" and so differs from
    // the original, while a real "?" comes back equal.
    return IsAscii(text) || AnsiToWide(WideToAnsi(text)) == text;
}

bool IsAnsiLeadByte(uint8_t byte)
{
    return byte >= kFirstHighByte && CurrentTables().leadBytes[byte];
}

bool IsDoubleByteCodePage()
{
    return CurrentTables().leadBytes.any();
}

// Starts with all the script pages that can be converted and strikes out those that lack a
// character. The order of the list is kept, which matters to CodePagesToCodePage when it takes the
// first.
std::vector<int> GetStrCodePages(QStringView text)
{
    // Western, Central European, Cyrillic, Greek, Turkish, Hebrew, Arabic, Baltic, Vietnamese, Thai, Japanese,
    // Simplified Chinese, Korean, Traditional Chinese, Johab.
    constexpr int kScriptPages[] = {1252, 1250, 1251, 1253, 1254, 1255, 1256, 1257,
                                    1258, 874,  932,  936,  949,  950,  1361};
    std::vector<std::pair<int, const CodeTables*>> pages;
    for (const int codePage : kScriptPages) {
        if (const CodeTables* tables = TablesOf(codePage))
            pages.emplace_back(codePage, tables);
    }
    for (qsizetype index = 0; index < text.size(); ++index) {
        const char16_t character = text[index].unicode();
        // ASCII counts as held by every page, so it never strikes one out.
        const auto lacks = [&](const auto& page) {
            return character >= kFirstHighByte && page.second->toAnsi[character] == 0;
        };
        // The run ends before the first character that no page of the run holds.
        if (index > 0 && std::ranges::all_of(pages, lacks))
            break;
        // At the first character this may empty the list, which is then the answer. Later the loop
        // stops before that can happen: for a Cyrillic letter followed by a Hebrew one, the pages
        // with the Cyrillic letter remain.
        std::erase_if(pages, lacks);
    }
    std::vector<int> codePages;
    for (const auto& page : pages)
        codePages.push_back(page.first);
    return codePages;
}

int CodePagesToCodePage(const std::vector<int>& codePages, int defaultPage)
{
    if (std::ranges::find(codePages, defaultPage) != codePages.end())
        return defaultPage;
    return codePages.empty() ? 0 : codePages.front();
}

char16_t AnsiCharToWide(unsigned code)
{
    // The remainder keeps the index inside the table: 0x18140 is looked up as 0x8140.
    return code < kFirstHighByte ? char16_t(code) : CurrentTables().Wide(code % kAllCodes);
}

unsigned WideCharToAnsi(char16_t character)
{
    return character < kFirstHighByte ? character : CurrentTables().Ansi(character);
}

QByteArray WideToUtf8(QStringView text)
{
    return text.toUtf8();
}

QString Utf8ToWide(QByteArrayView bytes)
{
    // Stateless makes a sequence that is cut off at the end count as malformed, instead of being
    // held back for a further call.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder(bytes);
}

} // namespace zanvo
