#pragma once

#include <QStatusBar>

class QLabel;

namespace zanvo {

class CXDocManager;
struct StatusValues;

QString FormatExportSize(qint64 bytes);
QString FormatPosition(const StatusValues& values);

// The movie tabs, whose width the user drags, the message, the position and the export size.
class CXStatusBar : public QStatusBar {
public:
    explicit CXStatusBar(CXDocManager& documents);

    void ShowValues(const StatusValues& values);
    void RepaintPosition();

private:
    QLabel* m_position;
    QLabel* m_exportSize;
};

} // namespace zanvo
