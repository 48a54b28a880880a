#pragma once

#include "framework/controls/Links.h"

namespace zanvo {

// Fills in the placeholders of a start page: recent files, samples, settings and the files of the current folder.
QString ExpandStartPage(QString page);

// Shown in place of the stage while no movie is open. A "splash.htm" in the folder the program was started from
// replaces the built-in page.
class StartPage : public CHtmlCtrl {
public:
    StartPage();

    void Refresh();

private:
    QString m_template;
};

} // namespace zanvo
