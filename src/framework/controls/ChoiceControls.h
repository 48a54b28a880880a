#pragma once

#include "framework/controls/Choice.h"

#include <QComboBox>

#include <optional>

namespace zanvo {

// A drop-down list of choices.
class CComboboxButton : public QComboBox {
    Q_OBJECT

public:
    explicit CComboboxButton(const Choices& choices = {}, QWidget* parent = nullptr);

    // Keeps the value when it is still offered.
    void SetChoices(const Choices& choices);
    void SetChoiceEnabled(int value, bool enabled);
    std::optional<int> Value() const;
    // A value that is not offered leaves the field empty; no value shows "---".
    void SetValue(std::optional<int> value);

    QSize minimumSizeHint() const override;
    // The current choice as the field shows it: cut with an ellipsis where the field is too narrow.
    QString ShownText() const;

signals:
    void Committed();

protected:
    void paintEvent(QPaintEvent* event) override;
    // A list has no menu of its own: a right click asks its window for help on it.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    Choices m_choices;
};

// A text that can be typed or picked from a list.
class TextCombo : public QComboBox {
    Q_OBJECT

public:
    explicit TextCombo(QWidget* parent = nullptr);

    // Keeps the text.
    void SetItems(const QStringList& items);
    QString Value() const { return currentText(); }
    // A text that is not in the list is shown with no item selected.
    void SetValue(const QString& text);

signals:
    void Committed();

private:
    QStringList m_items;
};

} // namespace zanvo
