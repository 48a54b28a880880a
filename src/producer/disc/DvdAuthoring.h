#pragma once

#include "producer/disc/DvdCommands.h"

#include <QString>

#include <array>
#include <vector>

namespace zanvo {

class CProducerProject;

// A menu button: its rectangle on the encoded picture, its neighbours (button numbers from 1) and its commands.
struct DvdButtonPlan {
    int x1 = 0;
    int x2 = 0;
    int y1 = 0;
    int y2 = 0;
    std::array<int, 4> neighbours = {};
    std::vector<DvdCommand> commands;
};

// A program chain of the disc: a title, or a menu of the title set.
struct DvdProgramPlan {
    // The program stream that it plays; none for the dispatcher menu.
    QString source;
    // The menu's highlight mask; empty for titles.
    QString pattern;
    std::vector<DvdCommand> pre;
    std::vector<DvdCommand> post;
    std::vector<DvdButtonPlan> buttons;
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
// Makes VIDEO_TS and AUDIO_TS in the plan's output folder with spumux and dvdauthor.
bool AuthorDvd(const DvdPlan& plan, QString& error);
// The text of a command in the authoring program's language; `menu` when it runs in a menu.
QString DvdCommandText(const DvdCommand& command, const std::vector<DvdCommand>& list, bool menu);

} // namespace zanvo
