#pragma once

#include "effects/EffectObj.h"
#include "effects/EffectOptions.h"
#include "effects/ParameterTable.h"
#include "effects/pages/EffectPage.h"
#include "framework/controls/NumberEdit.h"
#include "framework/dialogs/PropertyPage.h"
#include "framework/form/Form.h"
#include "platform/WaitCursor.h"

namespace zanvo {

class CEffectObj;
class CEffectSheetDlg;

// The base of every page of the effect panel. The effect decides which pages there are and fills them; a page
// shows one of them, and writes a change back through its panel, which keeps the undo step.
class CEffectPage : public CXPropertyPage {
public:
    explicit CEffectPage(const QString& title) : CXPropertyPage(title) {}

    virtual EffectPageId GetPageId() const = 0;
    void SetOwnerPanel(CEffectSheetDlg* panel) { m_panel = panel; }
    // The panel's effect; null without a panel.
    CEffectObj* GetEffect() const;

    // The panel's header and active page, then this page if another one is active.
    void ApplyAll();
    // The shown values into the effect.
    void ApplyToEffect();
    // Has the panel show the selection again.
    void RefreshPanel();
    // The effect's values into the controls.
    void LoadFromEffect();
    // Applies the page unless its panel is rebuilding its pages.
    void RequestApply();

protected:
    CEffectSheetDlg* GetOwnerPanel() const { return m_panel; }
    // Around the writing of a change, inside its update batch.
    void BeginChange(CEffectObj& effect);
    void EndChange(CEffectObj& effect, bool changed);
    // False while the panel rebuilds its pages, when nothing is written.
    bool IsReady() const;
    // Return applies the page where no control has taken it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    CEffectSheetDlg* m_panel = nullptr;
    bool m_refreshPosted = false;
};

using EffectPageFactory = CEffectPage* (*)();
bool RegisterEffectPage(EffectPageId id, EffectPageFactory factory);
// Null for a page that nobody has registered.
CEffectPage* CreateEffectPage(EffectPageId id);

// At file scope in the page's source:  const bool kRegistered = RegisterEffectPage<CEffectFadeDlg>(EffectPageId::Fade);
template <class Page>
bool RegisterEffectPage(EffectPageId id)
{
    return RegisterEffectPage(id, []() -> CEffectPage* { return new Page; });
}

// Every number field of the page shows fifteen significant digits, as exactly as a double holds its value.
inline void ShowDoublesExactly(QWidget& page)
{
    constexpr int kSignificantDigits = 15;
    for (NumberEdit* edit : page.findChildren<NumberEdit*>())
        edit->SetSignificantDigits(kSignificantDigits);
}

// A table of texts, in one text that separates them with "|".
inline QStringList SplitTexts(const QString& texts)
{
    return texts.split(u'|');
}

// The expression text of one key, as a field: an empty text removes it.
inline auto ExpressionOf(const QString& key)
{
    return Via([key](const EffectPageData& page) { return page.expressions.value(key); },
               [key](EffectPageData& page, const QString& text) {
                   if (text.isEmpty())
                       page.expressions.remove(key);
                   else
                       page.expressions[key] = text;
               });
}

// The expression key of a field of V, empty when it can have none.
template <class V, class Member>
QString ExpressionKeyOf(Member member)
{
    V probe;
    return ParameterTable::Of(probe).GetKeyOf(&std::invoke(member, probe));
}

// Lets a formula stand in the field's place, if the field has a key.
template <class V, class F, class Member>
F WithFormula(F field, Member member)
{
    if (const QString key = ExpressionKeyOf<V>(member); !key.isEmpty())
        field.Formula(ExpressionOf(key));
    return field;
}

// A page on values V: an EffectPage of the engine's struct, with the page's own fields beside it, if any.
template <class V>
class TEffectPage : public CEffectPage {
public:
    EffectPageId GetPageId() const override { return V::kPage; }

protected:
    using Values = V;

    explicit TEffectPage(const QString& title) : CEffectPage(title)
    {
        m_form.template Edit<CEffectObj>(
            {.objects = [this] { return OneOrNone(IsReady() ? GetEffect() : nullptr); },
             .read = [this](CEffectObj& effect) { return Read(effect); },
             .write = [this](CEffectObj& effect, const V& values, const V&) { Write(effect, values); },
             .recordUndo = [this](const auto& effects) { BeginChange(*effects.front()); }});
        m_form.FormulasIf([] { return IsCustomEditingOn(); });
    }

    // Fills the page's own fields after the effect has filled the rest. `previous` is what was shown last.
    virtual void OnLoaded(V&, const V& /*previous*/) {}
    // Makes the values whole before the effect takes them.
    virtual void OnSaving(V&) {}

    template <class Member>
    static QString KeyOf(Member member)
    {
        return ExpressionKeyOf<V>(member);
    }

    // A row for the member, whose formula can stand in its place.
    template <class Member>
    auto AddValue(const QString& label, Member member)
    {
        return WithFormula(m_form.Add(label, member), member);
    }

    template <class F, class Member>
    static F WithFormula(F field, Member member)
    {
        return zanvo::WithFormula<V>(field, member);
    }

    // The values as they are shown.
    V Shown() { return m_form.Values(); }

    Form<V> m_form{this};

private:
    V Read(CEffectObj& effect)
    {
        V values = m_shown;
        effect.LoadPage(values);
        OnLoaded(values, m_shown);
        m_shown = values;
        return values;
    }

    void Write(CEffectObj& effect, V values)
    {
        // An effect can take a while to settle a change, and the refreshed panels with it.
        const WaitCursor busy;
        OnSaving(values);
        m_shown = values;
        const bool changed = effect.ApplyPage(values);
        EndChange(effect, changed);
    }

    V m_shown;
};

} // namespace zanvo
