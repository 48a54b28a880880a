#pragma once

#include <QImage>
#include <QWidget>

namespace zanvo {

// Shows the picture that the producer is working on, reduced to fit and centred on the window's colour.
class CImagePreview : public QWidget {
    Q_OBJECT

public:
    explicit CImagePreview(QWidget* parent = nullptr);

    // Shown at the next paint.
    void SetImage(const QImage& image);
    // What the window shows; null before the first picture.
    const QImage& GetShownImage() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_shown;
};

} // namespace zanvo
