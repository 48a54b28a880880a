#pragma once

#include "framework/commands/CommandMap.h"

#include <QKeySequence>
#include <QList>
#include <QWidget>

class QComboBox;
class QTreeWidget;

namespace zanvo {

// The keys of the commands: the factory's, except where the user has changed them. Changes are stored at once.
QList<QKeySequence> KeysOf(CommandId id);
CommandId CommandWithKey(const QKeySequence& key);
// Takes the key away from the command that had it.
void AssignKey(CommandId id, const QKeySequence& key);
void RemoveKeys(CommandId id);
void ResetKeyMap();
void ApplyKeyMap();
QString KeysText(CommandId id);

// The commands of one category at a time, with their keys and descriptions.
class CommandBrowser : public QWidget {
public:
    explicit CommandBrowser(bool showDetails);

    CommandId CurrentCommand() const;
    void UpdateKeys();
    QTreeWidget& List() const { return *m_list; }

private:
    QTreeWidget* m_list;
};

void ShowKeyMapDialog(QWidget* parent);

} // namespace zanvo
