#pragma once

#include <QString>
#include <QStringList>

#include <type_traits>
#include <vector>

namespace zanvo {

// One of the values that a list, a radio group or a picker offers.
struct Choice {
    template <class T>
    requires(std::is_integral_v<T> || std::is_enum_v<T>)
        Choice(T choiceValue, QString choiceText, QString iconName = {}, QString tipText = {})
        : value(static_cast<int>(choiceValue)),
          text(std::move(choiceText)),
          icon(std::move(iconName)),
          tip(std::move(tipText))
    {
    }

    bool operator==(const Choice&) const = default;

    int value;
    // Where only the icon is shown, this is its tool tip.
    QString text;
    QString icon;
    QString tip;
};

using Choices = std::vector<Choice>;

// Choices whose values are 0, 1, 2 and so on.
inline Choices ByPosition(const QStringList& texts)
{
    Choices choices;
    for (const QString& text : texts)
        choices.emplace_back(choices.size(), text);
    return choices;
}

} // namespace zanvo
