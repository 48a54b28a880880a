#pragma once

#include "platform/Prompts.h"
#include "platform/StringTable.h"

#include <vector>

namespace zanvo {

// A hideable message is known by its title, whose number keys the stored state.
ZANVO_TEXT(IDS_HIDEABLE_STARTUP_SCREEN, 5159, "Startup Screen");
ZANVO_TEXT(IDS_HIDEABLE_JPEG_RECOMPRESSION, 6214, "JPEG Recompression Required");
ZANVO_TEXT(IDS_HIDEABLE_CLOSE_SYMBOL_EDITOR, 7503, "Close Symbol Editor");
ZANVO_TEXT(IDS_HIDEABLE_TOO_MANY_SCRIPT_ERRORS, 7205, "Too many errors in script");
ZANVO_TEXT(IDS_HIDEABLE_SCRIPT_ERROR, 7211, "Error in script");
ZANVO_TEXT(IDS_HIDEABLE_LAYOUT_UNDOCK, 6218, "The layout panel cannot be undocked");
ZANVO_TEXT(IDS_HIDEABLE_DEVICE_FONT, 6031, "Device font with stretch, mirror, rotation, skew or alpha");
ZANVO_TEXT(IDS_HIDEABLE_DELETE_PASSWORDS, 6225, "Delete All Component Passwords");
ZANVO_TEXT(IDS_HIDEABLE_ZOOM_TOO_HIGH, 6243, "Zoom level too high for playback");

enum class MessageState { Unknown = 0, Hidden = 1, Shown = 2, HiddenAfterYes = 3, HiddenAfterNo = 4 };

MessageState GetMessageState(int id);
MessageState GetMessageStateByName(QStringView entry);
void SetMessageState(int id, MessageState state);
bool IsMessageShown(int id);
// Makes a message known to the preferences before it has ever been shown.
void RegisterMessage(int id);
void SetDefaultMessageAnswers();

struct ListedMessage {
    QString entry;
    bool hidden = false;
};
std::vector<ListedMessage> ListMessages();

// Shows a message with a "do not show this again" box, or gives the remembered answer without showing it.
Answer ShowHideableMessage(const ResString& title, const QString& text, MessageButtons buttons = MessageButtons::Ok);

} // namespace zanvo
