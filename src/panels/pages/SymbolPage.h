#pragma once

#include "framework/form/Form.h"
#include "model/editing/SelectionEdit.h"
#include "panels/pages/SubDlg.h"

#include <typeindex>

namespace zanvo {

ZANVO_TEXT(IDS_TRACK_AS_MENU_OPTION, 0, "Track as menu");
ZANVO_TEXT(IDS_TIP_TRACK_AS_MENU, 2680,
           "You can track as menu or button.  Track as button captures mouse event when the mouse is dragged off the "
           "button");

// The base of the Properties panel's pages, one for each kind of object. It owns the row that they all begin with:
// icon, name, Target and the library link.
class CSymbolPage : public CSubDlg {
public:
    explicit CSymbolPage(const QString& title);

    // The kind's own settings can be changed: there is an object, and it is neither an instance nor read-only.
    bool IsEditable() const override;
    // The first row stays usable when the rest is not.
    void Load() override { LoadForms(*this); }
    void OnPanelMenu(QMenu& menu) override;

protected:
    virtual bool AcceptsObject(const CSymbolObj& object) const = 0;
    // What the page edits while no object of its kind is selected: the pattern for those that a tool makes.
    virtual CSymbolObj* GetToolDefault() const { return nullptr; }
    // Without it the Target box is disabled and the library button is gone.
    virtual bool SupportsTarget() const { return true; }
    // Targets must have a name, and an instance takes its symbol's scripts.
    virtual bool CanEditTarget() const;
    // The object is an instance of a named library symbol.
    bool HasLinkName() const;

    // The edited object, the library symbol behind it, or the tool's default; null when there is none of this kind.
    CSymbolObj* GetSymbol() const;
    bool EditsToolDefault() const { return !GetOwnEditedObject() && GetToolDefault(); }
    // GetSymbol, followed by the unlocked objects of the kind that are selected with it.
    template <class Kind>
    std::vector<Kind*> GetSymbols() const
    {
        CSymbolObj* edited = GetOwnEditedObject();
        std::vector<Kind*> symbols =
            edited ? SelectedDefinitions<Kind>(*edited) : OneOrNone(dynamic_cast<Kind*>(GetToolDefault()));
        std::erase_if(symbols, [this](const Kind* symbol) { return !AcceptsObject(*symbol); });
        return symbols;
    }

    // Has the form edit GetSymbols, with one "Changes to" step for each change and the stage redrawn.
    template <class Kind, class V>
    void EditSymbols(Form<V>& form, std::type_identity_t<std::function<V(Kind&)>> read,
                     std::type_identity_t<std::function<void(Kind&, const V& values, const V& before)>> write)
    {
        form.EditableIf([this] { return IsEditable(); });
        form.template Edit<Kind>({.objects = [this] { return GetSymbols<Kind>(); },
                                  .read = std::move(read),
                                  .write =
                                      [write](Kind& symbol, const V& values, const V& before) {
                                          symbol.Invalidate();
                                          write(symbol, values, before);
                                          symbol.Invalidate();
                                      },
                                  .recordUndo = [this](const auto&) { RecordChanges(); }});
    }
    // The one "Changes to" step of a change, unless a page joins it to the last.
    virtual void RecordChanges() const;
    // Commits what has been typed and runs a command of the main window.
    void RunCommand(int command);

private:
    struct Header {
        QString name;
        bool isTarget = false;

        bool operator==(const Header&) const = default;
    };

    // Null when the edited object is not of this page's kind.
    CSymbolObj* GetOwnEditedObject() const;
    bool IsInstance() const;
    // While the name is typed too.
    bool MayToggleTarget() const;
    void AddHeader();
    void AddLibraryControls();

    Form<Header> m_header{this};
    QLineEdit* m_nameEdit = nullptr;
};

// With one of the tools current, the page is also shown while no object of the kind is selected.
bool RegisterObjectPage(std::type_index objectClass, PageFactory factory, std::vector<ToolId> tools);
// The page for the selection and the current tool; null when there is none.
PageFactory FindObjectPage();
// Whether the current tool has a page of its own, which shows the tool's defaults.
bool HasToolPage();

// At file scope in the page's source:  const bool kRegistered = RegisterObjectPage<CButtonPage, CButtonObj>();
template <class Page, class Object>
bool RegisterObjectPage(std::vector<ToolId> tools = {})
{
    return RegisterObjectPage(typeid(Object), NewPage<Page>, std::move(tools));
}

} // namespace zanvo
