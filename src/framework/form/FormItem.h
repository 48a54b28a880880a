#pragma once

#include "framework/form/FieldAccess.h"

#include <QAnyStringView>
#include <QString>

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QLabel;
class QWidget;

namespace zanvo {
struct ResString;
}

// The binder works on the values of a form through void pointers, so that it is compiled once. Form<V> is the
// typed way in.
namespace zanvo::form_detail {

using Values = std::shared_ptr<void>;
using Edit = std::function<void(void* values)>;
using Condition = std::function<bool(const void* values)>;

// What becomes of a text that the user has not committed, as long as its field keeps its value.
enum class Typed {
    Replace,
    KeepUnreadable,
    Keep,
};

// Moves one field between the values and its control.
class Binding {
public:
    virtual ~Binding() = default;

    // The field is mixed when one of `others` differs.
    virtual void Show(const void* values, std::span<const Values> others, Typed typed) = 0;
    // What the user did to the control since Show; empty when nothing.
    virtual Edit PendingEdit() const = 0;
    virtual QString Error() const = 0;
};

template <class T>
class TypedBinding final : public Binding {
public:
    struct Control {
        std::function<void(const T&)> show;
        std::function<std::optional<T>()> read;
        std::function<void()> showMixed = {};
        std::function<T(const T&)> limit = {};
        std::function<QString()> error = {};
    };

    TypedBinding(Access<T> access, Control control) : m_access(std::move(access)), m_control(std::move(control)) {}

    void Show(const void* values, std::span<const Values> others, Typed typed) override
    {
        const T value = m_access.get(values);
        const bool mixed = m_control.showMixed && std::ranges::any_of(others, [&](const Values& other) {
                               return !(m_access.get(other.get()) == value);
                           });
        const bool keep = (typed != Typed::Replace && !Error().isEmpty()) || (typed == Typed::Keep && PendingEdit());
        if (keep && m_shown == value && m_mixed == mixed)
            return;
        if (mixed)
            m_control.showMixed();
        else
            m_control.show(value);
        m_shown = value;
        m_mixed = mixed;
        // A control may round what it shows. Comparing with its own reading keeps that out of the values.
        m_untouched = m_control.read();
    }

    Edit PendingEdit() const override
    {
        const std::optional<T> typed = m_control.read();
        if (!m_shown || !typed || typed == m_untouched || !Error().isEmpty())
            return {};
        return [set = m_access.set, value = m_control.limit ? m_control.limit(*typed) : *typed](void* values) {
            set(values, value);
        };
    }

    QString Error() const override { return m_control.error ? m_control.error() : QString(); }

private:
    Access<T> m_access;
    Control m_control;
    std::optional<T> m_shown;
    std::optional<T> m_untouched;
    bool m_mixed = false;
};

// One control of a form, with its label, its unit and its rules.
struct FormItem {
    std::vector<QWidget*> Widgets() const;
    void SetUnit(const QString& text);
    void SetLabelIcon(QAnyStringView icon);
    void SetTip(const QString& text);
    void SetTip(const ResString& text);
    bool IsEnabled(const void* values) const;
    bool IsLabelEnabled(const void* values) const;
    bool IsUnitEnabled(const void* values) const;
    bool IsVisible(const void* values) const;

    QWidget* control = nullptr;
    QLabel* label = nullptr;
    QLabel* unit = nullptr;
    // The heading above, whose rules hold for this item too.
    const FormItem* section = nullptr;
    std::unique_ptr<Binding> binding;

    std::vector<Condition> enabledIf;
    // Empty when the label follows enabledIf.
    std::vector<Condition> labelEnabledIf;
    std::vector<Condition> unitEnabledIf;
    std::vector<Condition> visibleIf;
    // Followed even while the form is read-only.
    bool usableWhenReadOnly = false;
    // Run before the control is filled.
    std::vector<std::function<void(const void* values)>> onShow;
    std::vector<std::function<void(void* values, const void* before)>> onChange;
    std::function<QString(const void* values)> check;
    std::optional<Access<QString>> formula;
};

} // namespace zanvo::form_detail
