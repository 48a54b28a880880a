#pragma once

#include <QHash>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <variant>
#include <vector>

namespace zanvo {

struct ResString;

// One argument of a text with inserts.
class TextInsert {
public:
    TextInsert(const QString& text) : m_value(text) {}
    TextInsert(QStringView text) : m_value(text.toString()) {}
    TextInsert(const char16_t* text) : m_value(QString::fromUtf16(text)) {}
    TextInsert(const char* utf8) : m_value(QString::fromUtf8(utf8)) {}
    TextInsert(QChar character) : m_value(QString(character)) {}
    TextInsert(const ResString& text);
    TextInsert(double number) : m_value(number) {}
    template <class T>
    requires std::is_integral_v<T> || std::is_enum_v<T> TextInsert(T number) : m_value(static_cast<int64_t>(number)) {}

    // `conversion` is a printf conversion without its "%", such as "d" or "12.12s".
    QString Format(QStringView conversion) const;

private:
    std::variant<QString, int64_t, double> m_value;
};

// Fills in numbered inserts ("%1", "%2!d!", "%1!12.12s!") or, in a text without any, printf conversions in
// order ("%s", "%02d"). "%%" is a per cent sign; an insert without an argument stays as it is.
QString FormatInserts(QStringView format, std::initializer_list<TextInsert> inserts);

template <class... Args>
QString FormatText(QStringView format, const Args&... args)
{
    return FormatInserts(format, {TextInsert(args)...});
}

// An entry of the string table, declared with ZANVO_TEXT. It converts to the text in the user's language.
struct ResString {
    int id = 0; // 0 for a text that nothing finds by number
    const char16_t* english = u"";
    const char16_t* chinese = nullptr;

    QString Text() const;
    operator QString() const { return Text(); }
    template <class... Args>
    QString operator()(const Args&... args) const
    {
        if constexpr (sizeof...(args) == 0)
            return Text();
        else
            return FormatText(Text(), args...);
    }
};

// Empty when no text has the number.
QString LoadResString(int id);
inline QString LoadResString(const ResString& text)
{
    return text.Text();
}

enum class Language { English, Chinese };

void SetLanguage(Language language);

// The texts of a language library, which win over the built-in ones.
struct TextReplacements {
    QHash<int, QString> byNumber;
    QHash<QString, QString> byEnglish;
};
void SetTextReplacements(TextReplacements replacements);

bool RegisterResString(const ResString& text);

} // namespace zanvo

// Declares a text at namespace scope, in a header or a source file:
//     ZANVO_TEXT(IDS_COPY_OF, 6187, "Copy of %1");
//     ZANVO_TEXT(IDS_WIDTH, 0, "Width", "宽度");
// Names are program-wide, so make them specific.
#define ZANVO_TEXT(name, number, english, ...)                                                                         \
    [[maybe_unused]] inline constexpr ::zanvo::ResString name{number, u"" english __VA_OPT__(, u"" __VA_ARGS__)};      \
    [[maybe_unused]] inline const bool name##_REGISTERED = ::zanvo::RegisterResString(name)
