#pragma once

#include "framework/dialogs/Dialog.h"
#include "framework/form/Form.h"
#include "geometry/Color.h"

namespace zanvo {

class CDocObj;

// The size, colour and pace of the movie.
class MoviePropertiesDialog : public CXDialog {
public:
    explicit MoviePropertiesDialog(CDocObj& movie, QWidget* parent = nullptr);

private:
    struct Values {
        ColorRef background = 0;
        double width = 0;
        double height = 0;
        bool lockAspect = false;
        double frameRate = 0;
        bool stopAtEnd = false;

        bool operator==(const Values&) const = default;
    };

    static Values Read(CDocObj& movie);
    static void Write(CDocObj& movie, const Values& values, const Values& before);
    void AddSizeRows();
    // With the lock on, the other side follows the one that changed, to hundredths of a pixel.
    void KeepAspect(Values& values, bool widthChanged) const;

    Form<Values> m_form{this};
    // Width by height, as of when the lock was last clicked.
    double m_aspect = 1;
};

} // namespace zanvo
