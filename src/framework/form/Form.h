#pragma once

#include "framework/form/Field.h"
#include "framework/form/FormBase.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace zanvo {

// The objects that a form edits, and how.
template <class V, class Object>
struct FormTarget {
    // The selection; the first object is the one shown. Without any the form is disabled.
    std::function<std::vector<Object*>()> objects;
    std::function<V(Object&)> read;
    // Called only for an object whose values change. `values` are its own, with the user's edits laid over them.
    std::function<void(Object&, const V& values, const V& before)> write;
    // Called once before the writing, inside the update batch, and only when something changes.
    std::function<void(const std::vector<Object*>&)> recordUndo = {};
    // With a session, only the first change to a selection records undo.
    UndoSession* session = nullptr;
    // Fields in which the objects differ show "---" instead of the first one's value.
    bool showMixed = false;
};

// A selection of one object, or of none.
template <class Object>
std::vector<Object*> OneOrNone(Object* object)
{
    return object ? std::vector{object} : std::vector<Object*>();
}

// A control that a form can bind with AddControl. It may also have ShowMixed().
template <class Control>
concept BindableControl = requires(Control& control)
{
    control.SetValue(control.Value());
    &Control::Committed;
};

// Rows of controls bound to the members of the struct V. docs/ui-kit.md tells how to use it.
// A `member` is a member pointer, a function that answers a reference into V, a Via or a Bit.
template <class V>
class Form : public FormBase {
    static_assert(std::equality_comparable<V>, "add: bool operator==(const V&) const = default;");

    template <class Member>
    using TypeOf = form_detail::FieldType<V, Member>;

public:
    // The form takes the next place in the layout of `parent`.
    explicit Form(QWidget* parent = nullptr)
        : FormBase(parent, {[]() -> ErasedValues { return std::make_shared<V>(); },
                            [](const void* values) -> ErasedValues { return std::make_shared<V>(Cast(values)); },
                            [](const void* a, const void* b) { return Cast(a) == Cast(b); }})
    {
    }

    template <class Object>
    void Edit(FormTarget<V, Object> target)
    {
        Source source;
        source.objects = [objects = target.objects] {
            const std::vector<Object*> typed = objects();
            return std::vector<void*>(typed.begin(), typed.end());
        };
        source.read = [read = target.read](void* object, void* values) {
            *static_cast<V*>(values) = read(*static_cast<Object*>(object));
        };
        source.write = [write = target.write](void* object, const void* values, const void* before) {
            write(*static_cast<Object*>(object), Cast(values), Cast(before));
        };
        if (target.recordUndo) {
            source.recordUndo = [record = target.recordUndo](const std::vector<void*>& objects) {
                std::vector<Object*> typed;
                for (void* object : objects)
                    typed.push_back(static_cast<Object*>(object));
                record(typed);
            };
        }
        source.session = target.session;
        source.showMixed = target.showMixed;
        SetSource(std::move(source));
    }

    // For values that belong to no object, such as settings. `write` is called only when they have changed.
    void Edit(std::function<V()> read, std::function<void(const V&)> write)
    {
        Edit<Form>({.objects = [this] { return OneOrNone(this); },
                    .read = [read](Form&) { return read(); },
                    .write = [write](Form&, const V& values, const V&) { write(values); }});
    }

    // `values` must outlive the form.
    void Edit(V& values)
    {
        Edit([&values] { return values; }, [&values](const V& changed) { values = changed; });
    }

    // For a form that edits nothing else and keeps the values itself.
    void SetValues(const V& values) { ReplaceValues(std::make_shared<V>(values)); }
    // As of the last commit.
    V Values() { return Cast(CurrentValues()); }

    // Changes the values as if the user had: for buttons such as "Reset". `change` runs for each selected object.
    void Change(std::function<void(V&)> change)
    {
        MakeEdit([change](void* values) { change(*static_cast<V*>(values)); });
    }

    // Keeps `member` in a setting instead of an object. `set` is called only when it has changed.
    template <class Member, class Get, class Set>
    void Store(Member member, Get get, Set set)
    {
        const auto via = form_detail::AsVia<V>(member);
        AddStoredField([via, get](void* values) { via.set(*static_cast<V*>(values), get()); },
                       [via, set](const void* values, const void* before) {
                           if (!(via.get(Cast(values)) == via.get(Cast(before))))
                               set(via.get(Cast(values)));
                       });
    }

    template <class Member, class T>
    void Store(Member member, const Option<T>& option)
    {
        Store(
            member, [option] { return option.Get(); }, [option](const T& value) { option.Set(value); });
    }

    // The dialog's OK button is enabled only while this holds for what has been typed.
    template <class F>
    void AcceptIf(F condition)
    {
        SetAcceptCondition(Field<V, QWidget>::template OfValues<bool>(condition));
    }

    // A check box for a bool, a number field for a number, a text field for a QString.
    template <class Member>
    auto Add(const QString& label, Member member)
    {
        using T = TypeOf<Member>;
        if constexpr (std::same_as<T, bool>) {
            return AddCheck(label, member);
        } else if constexpr (std::is_arithmetic_v<T>) {
            return Field<V, NumberEdit>(AddNumberItem(label, As<double>(member), std::is_integral_v<T>));
        } else {
            static_assert(std::same_as<T, QString>, "use AddChoice, AddRadios or AddControl for this type");
            return Field<V, QLineEdit>(AddLineItem(label, As<QString>(member)));
        }
    }

    template <class Member>
    auto AddCheck(const QString& text, Member member)
    {
        return Field<V, CCheckboxButton>(AddCheckItem(new CCheckboxButton(text), As<bool>(member)));
    }

    // An icon button that stays down.
    template <class Member>
    auto AddToggle(QAnyStringView icon, const QString& tip, Member member)
    {
        auto* button = new CFlatButton(icon, tip);
        button->setCheckable(true);
        return Field<V, CFlatButton>(AddCheckItem(button, As<bool>(member)));
    }

    // A drop-down list. `choices` may also be a function of the values.
    template <class Member>
    auto AddChoice(const QString& label, Member member, const Choices& choices)
    {
        return Field<V, CComboboxButton>(AddListItem(label, As<int>(member), choices));
    }

    template <class Member, std::invocable<const V&> F>
    auto AddChoice(const QString& label, Member member, F choices)
    {
        return AddChoice(label, member, Choices()).OnShow([choices](CComboboxButton& list, const V& values) {
            list.SetChoices(choices(values));
        });
    }

    template <class Member>
    auto AddRadios(const QString& label, Member member, const Choices& choices,
                   RadioGroup::Style style = RadioGroup::Style::Stacked)
    {
        return Field<V, RadioGroup>(AddRadiosItem(label, As<int>(member), choices, style));
    }

    template <class Member>
    auto AddIconRadios(const QString& label, Member member, const Choices& choices)
    {
        return AddRadios(label, member, choices, RadioGroup::Style::Icons);
    }

    // One radio button of a group whose members have other controls between them.
    template <class Member>
    auto AddRadio(const QString& text, Member member, TypeOf<Member> value)
    {
        const auto via = form_detail::AsVia<V>(member);
        const Via isChosen([via, value](const V& v) { return via.get(v) == value; },
                           [via, value](V& v, bool) { via.set(v, value); });
        return Field<V, CRadioboxButton>(AddCheckItem(new CRadioboxButton(text), As<bool>(isChosen)));
    }

    template <class Member>
    auto AddSlider(const QString& label, Member member, int minimum, int maximum)
    {
        return Field<V, QSlider>(AddSliderItem(label, As<int>(member), minimum, maximum));
    }

    // A text that is typed or picked from `items`.
    template <class Member>
    auto AddCombo(const QString& label, Member member, const QStringList& items = {})
    {
        auto* combo = new TextCombo;
        combo->SetItems(items);
        return AddControl(label, member, combo);
    }

    // Any control with Value(), SetValue() and the signal Committed(), and TextEdited() if it is typed into. The form
    // takes it over.
    template <class Member, BindableControl Control>
    auto AddControl(const QString& label, Member member, Control* control)
    {
        using T = std::remove_cvref_t<decltype(control->Value())>;
        typename form_detail::TypedBinding<T>::Control operations{
            [control](const T& value) { control->SetValue(value); }, [control] { return control->Value(); }};
        if constexpr (requires { control->ShowMixed(); })
            operations.showMixed = [control] { control->ShowMixed(); };
        Item& item = AddItem(label, control, true);
        Bind<T>(item, As<T>(member), operations);
        connect(control, &Control::Committed, this, &Form::OnControlCommitted);
        if constexpr (requires { &Control::TextEdited; })
            connect(control, &Control::TextEdited, this, &Form::OnTextEdited);
        return Field<V, Control>(item);
    }

    // Any widget, bound to nothing. The form takes it over.
    template <std::derived_from<QWidget> Control>
    auto AddWidget(const QString& label, Control* widget)
    {
        return Field<V, Control>(AddItem(label, widget, true));
    }

    // What has been typed is committed before `run` is called.
    auto AddButton(const QString& text, std::function<void()> run)
    {
        auto* button = new QPushButton(text);
        button->setAutoDefault(false);
        return Field<V, QPushButton>(AddButtonItem(button, std::move(run)));
    }

    auto AddIconButton(QAnyStringView icon, const QString& tip, std::function<void()> run)
    {
        return Field<V, CFlatButton>(AddButtonItem(new CFlatButton(icon, tip), std::move(run)));
    }

    // A text to read, wrapped to the form's width.
    auto AddNote(const QString& text) { return Field<V, QLabel>(AddNoteItem({}, text)); }

    // A text that is computed from the values.
    template <class F>
    auto AddInfo(const QString& label, F text)
    {
        return Field<V, QLabel>(AddNoteItem(label, {})).OnShow([text](QLabel& info, const V& values) {
            info.setText(std::invoke(text, values));
        });
    }

    // A heading, or with no title a line. Its rules hold for everything up to the next one.
    auto Section(const QString& title = {}) { return Field<V, QWidget>(AddSectionItem(title)); }
    // Its rules hold for the row's label only.
    auto TableRow(const QString& label = {}) { return Field<V, QLabel>(AddTableRowItem(label)); }

private:
    static const V& Cast(const void* values) { return *static_cast<const V*>(values); }

    template <class T, class Member>
    static Access<T> As(Member member)
    {
        return form_detail::MakeAccess<T, V>(member);
    }
};

} // namespace zanvo
