#pragma once

#include "framework/controls/ChoiceControls.h"
#include "framework/controls/FlatControls.h"
#include "framework/controls/NumberEdit.h"
#include "framework/form/FormItem.h"

#include <QLineEdit>

#include <concepts>

namespace zanvo {

// What Form::Add answers: the rules of one item, set by chained calls. Conditions take the values, or nothing.
template <class V, class Control>
class Field {
    static constexpr bool kIsNumber = std::same_as<Control, NumberEdit>;

public:
    explicit Field(form_detail::FormItem& item) : m_item(&item) {}

    Control* Widget() const { return static_cast<Control*>(m_item->control); }

    // Several conditions must all hold.
    template <class F>
    Field EnabledIf(F condition)
    {
        m_item->enabledIf.push_back(OfValues<bool>(condition));
        return *this;
    }

    // The label follows this condition instead of the control's, as a caption that names a value the control may
    // be unable to change.
    template <class F>
    Field LabelEnabledIf(F condition)
    {
        m_item->labelEnabledIf.push_back(OfValues<bool>(condition));
        return *this;
    }

    // The unit follows this condition instead of the control's.
    template <class F>
    Field UnitEnabledIf(F condition)
    {
        m_item->unitEnabledIf.push_back(OfValues<bool>(condition));
        return *this;
    }

    // The control stays usable while the form is read-only, as one that edits something other than the values.
    Field UsableWhenReadOnly()
    {
        m_item->usableWhenReadOnly = true;
        return *this;
    }

    template <class F>
    Field VisibleIf(F condition)
    {
        m_item->visibleIf.push_back(OfValues<bool>(condition));
        return *this;
    }

    // "prompt\ntip", or one line for both. A numbered text makes its number the control's identifier.
    Field Tip(const QString& text)
    {
        m_item->SetTip(text);
        return *this;
    }
    Field Tip(const ResString& text)
    {
        m_item->SetTip(text);
        return *this;
    }

    Field Unit(const QString& text)
    {
        m_item->SetUnit(text);
        return *this;
    }

    // The label shows this icon in place of its text, which becomes the icon's tip unless the field has one.
    Field LabelIcon(QAnyStringView icon)
    {
        m_item->SetLabelIcon(icon);
        return *this;
    }

    // The object name, by which tests find the control.
    Field Name(QAnyStringView name)
    {
        Widget()->setObjectName(name);
        return *this;
    }

    // Runs after the user changed this field, once for each selected object, to change the fields that follow
    // it: (V& values) or (V& values, const V& before). It must change nothing else.
    template <class F>
    Field OnChange(F consequence)
    {
        m_item->onChange.push_back([consequence](void* values, const void* before) {
            if constexpr (std::invocable<F, V&, const V&>)
                consequence(*static_cast<V*>(values), *static_cast<const V*>(before));
            else
                consequence(*static_cast<V*>(values));
        });
        return *this;
    }

    // Runs whenever the values are shown, before the control is filled: (Control&, const V&).
    template <class F>
    Field OnShow(F update)
    {
        m_item->onShow.push_back(
            [update, control = Widget()](const void* values) { update(*control, *static_cast<const V*>(values)); });
        return *this;
    }

    // `problem` answers why the values are refused, or an empty text.
    template <class F>
    Field Check(F problem)
    {
        m_item->check = OfValues<QString>(problem);
        return *this;
    }

    // The text of a formula that can take this field's place; see FormBase::FormulasIf.
    template <class Member>
    Field Formula(Member member)
    {
        m_item->formula = form_detail::MakeAccess<QString, V>(member);
        return *this;
    }

    // A typed number outside the range is clamped to it.
    Field Range(double minimum, double maximum) requires kIsNumber
    {
        Widget()->SetRange(minimum, maximum);
        return *this;
    }

    // A typed number outside the range is refused with a message.
    Field Require(double minimum, double maximum) requires kIsNumber
    {
        Widget()->SetRefusesOutOfRange(true);
        return Range(minimum, maximum);
    }

    // A typed number with a fraction is refused with a message.
    Field Integer() requires kIsNumber
    {
        Widget()->SetWholeNumbers(true);
        Widget()->SetRefusesFractions(true);
        return *this;
    }

    Field Decimals(int decimals) requires kIsNumber
    {
        Widget()->SetDecimals(decimals);
        return *this;
    }

    // Shows the value times `factor`. Ranges are in the units shown.
    Field Scale(double factor) requires kIsNumber
    {
        Widget()->SetScale(factor);
        return *this;
    }

    Field Step(double step) requires kIsNumber
    {
        Widget()->SetStep(step);
        return *this;
    }

    Field Password() requires std::same_as<Control, QLineEdit>
    {
        Widget()->setEchoMode(QLineEdit::Password);
        return *this;
    }

    template <class T, class F>
    Field
    ChoiceEnabledIf(T value,
                    F condition) requires std::same_as<Control, RadioGroup> || std::same_as<Control, CComboboxButton>
    {
        return OnShow([value, holds = OfValues<bool>(condition)](Control& control, const V& values) {
            control.SetChoiceEnabled(static_cast<int>(value), holds(&values));
        });
    }

    template <class Result, class F>
    static std::function<Result(const void*)> OfValues(F function)
    {
        return [function](const void* values) -> Result {
            if constexpr (std::invocable<F, const V&>)
                return std::invoke(function, *static_cast<const V*>(values));
            else
                return function();
        };
    }

private:
    form_detail::FormItem* m_item;
};

} // namespace zanvo
