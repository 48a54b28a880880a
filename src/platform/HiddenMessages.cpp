/*
 * Remembers in one settings section, by message number, whether a message is still shown and which
 * answer stands in for it. ShowHideableMessage reads that state, returns the remembered answer if
 * there is one, and otherwise prompts and stores a new state when the user ticks the box.
 * Registration only adds entries, so that ListMessages has something to list.
 */
#include "platform/HiddenMessages.h"

#include "platform/Settings.h"

namespace zanvo {
namespace {

constexpr QStringView kSection = u"SuppressWarning";

bool IsShown(MessageState state)
{
    return state == MessageState::Unknown || state == MessageState::Shown;
}

std::optional<Answer> RememberedAnswer(const Message& message, MessageState state)
{
    switch (state) {
    case MessageState::Hidden: return message.EscapeAnswer();
    case MessageState::HiddenAfterYes: return message.DefaultAnswer();
    // The state does not tell No from Cancel, so the buttons decide: YesNo gives No, every other
    // set gives Cancel.
    case MessageState::HiddenAfterNo: return message.buttons == MessageButtons::YesNo ? Answer::No : Answer::Cancel;
    default: return std::nullopt;
    }
}

} // namespace

MessageState GetMessageState(int id)
{
    return GetMessageStateByName(QString::number(id));
}

MessageState GetMessageStateByName(QStringView entry)
{
    return MessageState(GetProfileInt(kSection, entry));
}

void SetMessageState(int id, MessageState state)
{
    WriteProfileInt(kSection, QString::number(id), int(state));
}

bool IsMessageShown(int id)
{
    return IsShown(GetMessageState(id));
}

void RegisterMessage(int id)
{
    // A state that is already stored stays, so repeated calls keep the user's choice.
    if (GetMessageState(id) == MessageState::Unknown)
        SetMessageState(id, MessageState::Shown);
}

void SetDefaultMessageAnswers()
{
    for (const ResString& title :
         {IDS_HIDEABLE_STARTUP_SCREEN, IDS_HIDEABLE_JPEG_RECOMPRESSION, IDS_HIDEABLE_CLOSE_SYMBOL_EDITOR,
          IDS_HIDEABLE_TOO_MANY_SCRIPT_ERRORS, IDS_HIDEABLE_SCRIPT_ERROR, IDS_HIDEABLE_LAYOUT_UNDOCK,
          IDS_HIDEABLE_DEVICE_FONT, IDS_HIDEABLE_DELETE_PASSWORDS, IDS_HIDEABLE_ZOOM_TOO_HIGH})
        RegisterMessage(title.id);
}

std::vector<ListedMessage> ListMessages()
{
    std::vector<ListedMessage> messages;
    for (const QString& entry : ListProfileEntries(kSection))
        messages.push_back({entry, !IsShown(GetMessageStateByName(entry))});
    return messages;
}

Answer ShowHideableMessage(const ResString& title, const QString& text, MessageButtons buttons)
{
    // A title numbered 0 has no entry of its own; it counts as Hidden and is answered as Escape
    // would be, without a prompt.
    const MessageState state = title.id == 0 ? MessageState::Hidden : GetMessageState(title.id);
    const Message message{.text = text,
                          .buttons = buttons,
                          .caption = title,
                          .id = title.id,
                          .canHide = true,
                          .hideTicked = !IsShown(state)};
    if (const std::optional<Answer> remembered = RememberedAnswer(message, state))
        return *remembered;

    const Reply reply = GetPrompts().Show(message);
    if (reply.hide) {
        // A lone Ok button has nothing to decline, so it is stored as HiddenAfterYes and later
        // gives the default answer.
        const bool declined =
            buttons != MessageButtons::Ok && (reply.answer == Answer::No || reply.answer == Answer::Cancel);
        SetMessageState(title.id, declined ? MessageState::HiddenAfterNo : MessageState::HiddenAfterYes);
    }
    return reply.answer;
}

} // namespace zanvo
