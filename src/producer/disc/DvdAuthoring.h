#pragma once

#include "producer/disc/DvdCommands.h"

#include <QColor>
#include <QString>

#include <array>
#include <vector>

namespace zanvo {

class CProducerProject;

// The folder of the run's temporary folder in which a disc or an image is authored.
inline constexpr QStringView kDvdDiscFolder = u"/disc";
// The folder of the DVD output folder in which folder output is authored. The folders that a previous run left
// there are replaced only once the new ones are whole.
inline constexpr QStringView kDvdStagingFolder = u"/.authoring";
// The folders that dvdauthor makes.
inline constexpr QStringView kDvdDiscFolders[] = {u"VIDEO_TS", u"AUDIO_TS"};

// A menu button: its rectangle on the encoded picture, its neighbours (button numbers from 1) and its commands.
struct DvdButtonPlan {
    int x1 = 0;
    int x2 = 0;
    int y1 = 0;
    int y2 = 0;
    std::array<int, 4> neighbours = {};
    std::vector<DvdCommand> commands;
};

// A menu that holds its last picture until the viewer chooses a button.
inline constexpr int kDvdWaitForChoice = -1;

// The colours of a menu's buttons in one state, for the rectangles, the patterns and the texts of its mask; a colour
// whose alpha is 0 shows nothing.
using DvdStateColours = std::array<QRgb, 3>;
enum DvdButtonState { kDvdButtonNormal, kDvdButtonHighlighted, kDvdButtonActivated, kDvdButtonStates };

// A program chain of the disc: a title, or a menu of the title set.
struct DvdProgramPlan {
    // The program stream that it plays; none for the dispatcher menu.
    QString source;
    // The menu's highlight mask; empty for titles.
    QString pattern;
    // How long a menu holds its last picture before its post commands run: seconds, or kDvdWaitForChoice.
    int stillSeconds = 0;
    std::vector<DvdCommand> pre;
    std::vector<DvdCommand> post;
    std::vector<DvdButtonPlan> buttons;
    std::array<DvdStateColours, kDvdButtonStates> colours = {};
};

// The whole disc: title 1 is a black dummy title and menu 1 the dispatcher, which links to the menu that register 11
// names; titles and menus of the chapters follow from number 2.
struct DvdPlan {
    QString outputFolder;
    QString workFolder;
    bool pal = true;
    bool wide = false;
    DvdCommand firstPlay = {};
    std::vector<DvdProgramPlan> titles;
    std::vector<DvdProgramPlan> menus;
};

// Describes the disc of a project whose chapters have been encoded, and draws the menus' masks and the dummy title.
bool BuildDvdPlan(const CProducerProject& project, DvdPlan& plan, QString& error);
// Lays each menu's button highlights over its stream with spumux, empties the output folder's VIDEO_TS and AUDIO_TS
// and writes the description from which dvdauthor makes them; `xmlPath` receives its path.
bool PrepareDvdAuthoring(const DvdPlan& plan, QString& xmlPath, QString& error);
// Moves the folders authored in `staging` into `target` in place of those there, and removes `staging`. When a move
// fails, what was moved goes back, so that `target` holds either its old folders or the new ones; `error` then says
// which folder could not be moved.
bool ReplaceDvdFolders(const QString& staging, const QString& target, QString& error);
// Removes what was authored in `staging`, and `staging` itself once nothing else is left in it.
void DiscardDvdFolders(const QString& staging);
// The highlight picture of a menu in one state: each mark of the mask in the colour of its kind, the rest clear.
bool WriteDvdHighlight(const QString& mask, const QString& path, const DvdStateColours& colours);
// The text of a command in the authoring program's language; a conditional go-to says the command of `list` that it
// goes to.
QString DvdCommandText(const DvdCommand& command, const std::vector<DvdCommand>& list);

} // namespace zanvo
