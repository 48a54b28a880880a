#include "platform/StringTable.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace zanvo {
namespace {

struct Table {
    std::vector<ResString> all;
    QHash<int, ResString> byNumber;
    TextReplacements replacements;
    Language language = Language::English;
};

Table& GetTable()
{
    static Table table;
    return table;
}

// Widths and precisions have at most three digits, since a language library supplies them too.
constexpr QLatin1String kConversion(R"(([-+#0]*)(\d{0,3})(?:\.(\d{1,3}))?(?:hh?|ll?|I64)?([diuxXocsSfeEgG]))");

QString FormatInteger(const QByteArray& prefix, char type, int64_t value)
{
    if (type == 'd' || type == 'i')
        return QString::asprintf((prefix + "lld").constData(), static_cast<long long>(value));
    // Callers keep 32-bit unsigned quantities in ints.
    const unsigned long long bits = value < 0 && value >= INT32_MIN ? uint32_t(value) : uint64_t(value);
    return QString::asprintf((prefix + "ll" + type).constData(), bits);
}

} // namespace

TextInsert::TextInsert(const ResString& text) : m_value(text.Text()) {}

QString TextInsert::Format(QStringView conversion) const
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(kConversion));
    const QRegularExpressionMatch match = pattern.match(conversion.toString());
    const char type = match.hasMatch() ? match.captured(4).front().toLatin1() : 's';
    const QString flags = match.captured(1);
    const QString precision = match.captured(3);

    QString text;
    if (const auto* given = std::get_if<QString>(&m_value)) {
        text = *given;
    } else {
        const auto* integer = std::get_if<int64_t>(&m_value);
        const double real = integer ? double(*integer) : std::get<double>(m_value);
        const int64_t whole = integer ? *integer : std::abs(real) < 9e18 ? int64_t(real) : 0;
        const QByteArray prefix =
            (u'%' + flags + match.captured(2) + (precision.isEmpty() ? precision : u'.' + precision)).toLatin1();
        if (QByteArrayLiteral("feEgG").contains(type))
            return QString::asprintf((prefix + type).constData(), real);
        if (QByteArrayLiteral("diuxXo").contains(type))
            return FormatInteger(prefix, type, whole);
        if (type == 'c')
            text = QChar(char16_t(whole));
        else
            text = integer ? QString::number(whole) : QString::number(real);
    }

    if (!precision.isEmpty() && (type == 's' || type == 'S'))
        text.truncate(precision.toInt());
    const int width = match.captured(2).toInt();
    return flags.contains(u'-') ? text.leftJustified(width) : text.rightJustified(width);
}

QString FormatInserts(QStringView format, std::initializer_list<TextInsert> inserts)
{
    static const QRegularExpression numbered(QStringLiteral("%%|%([1-9]\\d?)(?:!(") + kConversion +
                                             QStringLiteral(")!)?"));
    static const QRegularExpression inOrder(QStringLiteral("%%|%()(") + kConversion + u')');
    // "%2d" is a width, "%1s" an insert before a letter: only the first is likely in a text without other inserts.
    static const QRegularExpression anyNumbered(QStringLiteral(R"((?<!%)(%%)*%[1-9](?!\d*(\.\d+)?[duxXf]))"));

    const QString source = format.toString();
    const bool isNumbered = source.contains(anyNumbered);
    QString result;
    qsizetype copied = 0;
    size_t next = 0;
    for (const QRegularExpressionMatch& match : (isNumbered ? numbered : inOrder).globalMatch(source)) {
        result += format.sliced(copied, match.capturedStart() - copied);
        copied = match.capturedEnd();
        if (match.capturedView() == u"%%") {
            result += u'%';
            continue;
        }
        const size_t index = isNumbered ? match.capturedView(1).toUInt() - 1 : next++;
        result += index < inserts.size() ? inserts.begin()[index].Format(match.capturedView(2)) : match.captured();
    }
    result += format.sliced(copied);
    return result;
}

QString ResString::Text() const
{
    const Table& table = GetTable();
    const auto literal = [](QStringView text) { return text.toString(); };
    if (const auto found = table.replacements.byNumber.find(id); id != 0 && found != table.replacements.byNumber.end())
        return *found;
    const QString text = literal(english);
    if (const auto found = table.replacements.byEnglish.find(text); found != table.replacements.byEnglish.end())
        return *found;
    return table.language == Language::Chinese && chinese ? literal(chinese) : text;
}

QString LoadResString(int id)
{
    return GetTable().byNumber.value(id, ResString{id}).Text();
}

void SetLanguage(Language language)
{
    GetTable().language = language;
}

void SetTextReplacements(TextReplacements replacements)
{
    GetTable().replacements = std::move(replacements);
}

bool RegisterResString(const ResString& text)
{
    Table& table = GetTable();
    table.all.push_back(text);
    if (text.id != 0 && !table.byNumber.contains(text.id))
        table.byNumber.insert(text.id, text);
    return true;
}

} // namespace zanvo
