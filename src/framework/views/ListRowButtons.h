#pragma once

#include "platform/StringTable.h"

#include <QHBoxLayout>

#include <functional>

class QPushButton;

namespace zanvo {

class CFlatButton;

// The buttons under a list whose rows the user adds, deletes, moves, imports, exports and clears. Each button's
// object name is its tip, and Clear All's is "clearAll".
class CListRowButtons : public QHBoxLayout {
public:
    struct Button {
        ResString tip;
        std::function<void()> run;
    };
    struct Buttons {
        Button add, remove, up, down, import, exportTo;
        QString clearAllText;
        std::function<void()> clearAll;
        ResString clearAllTip = {};
    };

    CListRowButtons(QWidget& owner, Buttons buttons);

    // For the number of rows and the current one (-1 for none).
    void Update(int rows, int current);

private:
    CFlatButton* m_remove;
    CFlatButton* m_up;
    CFlatButton* m_down;
    CFlatButton* m_export;
    QPushButton* m_clearAll;
};

} // namespace zanvo
