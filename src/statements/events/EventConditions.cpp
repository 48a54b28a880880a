#include "statements/events/EventConditions.h"

#include "platform/names/ScriptText.h"

namespace zanvo {

namespace {

struct NamedKey {
    quint32 code;
    QStringView name;
};

constexpr NamedKey kNamedKeys[] = {
    {1, u"Left"},    {2, u"Right"},     {3, u"Home"},   {4, u"End"},     {5, u"Insert"},
    {6, u"Delete"},  {8, u"Backspace"}, {13, u"Enter"}, {14, u"Up"},     {15, u"Down"},
    {16, u"PageUp"}, {17, u"PageDown"}, {18, u"Tab"},   {19, u"Escape"}, {32, u"Space"},
};

QStringView Strip(QStringView text, QStringView leading, QStringView trailing)
{
    while (!text.isEmpty() && leading.contains(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && trailing.contains(text.back()))
        text.chop(1);
    return text;
}

} // namespace

QString KeyTextFromFlags(quint32 flags)
{
    const quint32 code = flags >> kEventKeyShift;
    if (code == 0)
        return {};
    for (const NamedKey& key : kNamedKeys) {
        if (key.code == code)
            return QStringLiteral("\"<%1>\"").arg(key.name);
    }
    if (code <= 0xFFFF && QChar::isPrint(code))
        return QuoteScriptString(QChar(code));
    return QString::asprintf("0x%2.2x", code);
}

quint32 KeyFlagsFromText(const QString& text)
{
    const QStringView stripped = Strip(text, u" ", u" ");
    // Blanks alone are the space key.
    const QStringView trimmed = stripped.isEmpty() && !text.isEmpty() ? QStringView(text).first(1) : stripped;
    // A quoted "<", ">" or quote is that key, though stripping would leave nothing of it.
    const bool isQuotedCharacter = trimmed.size() == 3 && trimmed.front() == u'"' && trimmed.back() == u'"';
    const QStringView name = isQuotedCharacter    ? trimmed.sliced(1, 1)
                             : trimmed.size() > 1 ? Strip(trimmed, u"\r\n\t \"<", u"\r\n\t >\"")
                                                  : trimmed;
    for (const NamedKey& key : kNamedKeys) {
        if (name.compare(key.name, Qt::CaseInsensitive) == 0)
            return key.code << kEventKeyShift;
    }
    if (name.size() > 2 && name.startsWith(u"0x", Qt::CaseInsensitive))
        return name.sliced(2).toUInt(nullptr, 16) << kEventKeyShift;
    return name.isEmpty() ? 0 : name.front().unicode() << kEventKeyShift;
}

} // namespace zanvo
