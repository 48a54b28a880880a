#pragma once

#include "framework/dialogs/PropertyPage.h"
#include "framework/form/Form.h"
#include "swf/AssetAttributes.h"

namespace zanvo {

// How an object is shared with other movies on export: under an asset name and class, or taken from another movie.
class AssetsDialog : public CXPropertyPage {
public:
    explicit AssetsDialog(QWidget* parent = nullptr);

    void LoadAttributes(const CHasAssetAttributes& attributes);
    void ApplyAttributes(CHasAssetAttributes& attributes) const;
    bool DiffersFrom(const CHasAssetAttributes& attributes) const;
    // What the page would write: an export needs a name, an import a movie and a name in it; without them the box
    // counts as off.
    Linkage GetLinkage() const;

private:
    struct Values {
        Linkage linkage;
        bool classAllowed = true;

        bool operator==(const Values&) const = default;
    };

    Values m_values;
    Form<Values> m_form{this};
};

} // namespace zanvo
