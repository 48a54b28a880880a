#pragma once

#include <QLabel>

namespace zanvo {

// Tells whether a change to the edited object would go into a keyframe, or cannot be made at this frame.
class KeyframeMark : public QLabel {
public:
    KeyframeMark();

    // At a keyframe the number fields of the panel take the keyframe colour too.
    void Refresh(QWidget& panel);
};

} // namespace zanvo
