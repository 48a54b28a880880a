#pragma once

#include "framework/commands/Menus.h"

#include <QStringList>

namespace zanvo {

// Newest first.
QStringList GetRecentFiles();
void AddRecentFile(const QString& path);
void RemoveRecentFile(const QString& path);
MenuItems RecentFileItems();

QString GetSamplesFolder();
// In the order of their menu items.
QStringList GetSampleFiles();
MenuItems SampleItems();

// Keeps a menu from taking the "&" of a name for a mnemonic.
QString MenuText(QString name);

} // namespace zanvo
