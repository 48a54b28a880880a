#pragma once

#include "framework/controls/FlatControls.h"
#include "geometry/Color.h"
#include "platform/StringTable.h"

#include <QComboBox>
#include <QLineEdit>

namespace zanvo {

ZANVO_TEXT(IDS_COLOR_ALPHA_LABEL, 0, "&Alpha:");

// Once clicked, it follows the pixel under the pointer anywhere on the screen until the next click.
class Eyedropper : public CFlatButton {
    Q_OBJECT

public:
    Eyedropper();
    ~Eyedropper() override;

    // A press on this widget ends the picking and then reaches it.
    void PassPressesTo(QWidget& widget) { m_passThrough.push_back(&widget); }

signals:
    void Sampled(ColorRef color);
    void Finished(bool outsideWindow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void SetPicking(bool picking);
    void Sample(QPoint screenPoint);
    void Finish(bool outsideWindow);

    std::vector<QWidget*> m_passThrough;
    bool m_picking = false;
};

// The six hexadecimal digits of a colour.
class ColorCodeEdit : public QLineEdit {
    Q_OBJECT

public:
    ColorCodeEdit();

    void SetColor(const CColor& color);

signals:
    void ColorTyped(ColorRef color);

protected:
    void focusInEvent(QFocusEvent* event) override;
};

// Opacity, typed or picked in per cent and reported from 0 to 255.
class AlphaCombo : public QComboBox {
    Q_OBJECT

public:
    AlphaCombo();

    void SetAlpha(int alpha);

signals:
    void AlphaChanged(int alpha);
    // From the list; follows AlphaChanged.
    void Chosen();

private:
    int TypedAlpha() const;
};

} // namespace zanvo
