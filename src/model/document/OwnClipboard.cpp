/*
 * Names the program's clipboard formats and recognizes data that carries one of them. The four
 * kinds in ClipboardFormat are matched by their full MIME type, other content of the program by
 * its prefix.
 */
#include "model/document/OwnClipboard.h"

#include "platform/StringTable.h"

#include <QMimeData>

#include <algorithm>
#include <array>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_CLIPBOARD_EFFECT_FORMAT, 8002, "Zanvo.Effect");
ZANVO_TEXT(IDS_CLIPBOARD_EVENT_FORMAT, 8003, "Zanvo.Event");
ZANVO_TEXT(IDS_CLIPBOARD_OBJECT_FORMAT, 8004, "Zanvo.Object");
ZANVO_TEXT(IDS_CLIPBOARD_SCENE_FORMAT, 8005, "Zanvo.Scene");

// Library items, media and components carry the program's name.
constexpr char16_t kOwnFormatPrefix[] = u"ZanvoStudio2.";

} // namespace

QString GetClipboardFormat(ClipboardFormat format)
{
    // The enum value is the index, so the order must follow ClipboardFormat: Events is 2 and picks
    // the event format, the third entry.
    const std::array names = {&IDS_CLIPBOARD_OBJECT_FORMAT, &IDS_CLIPBOARD_EFFECT_FORMAT, &IDS_CLIPBOARD_EVENT_FORMAT,
                              &IDS_CLIPBOARD_SCENE_FORMAT};
    return "application/x-" + QString(*names[static_cast<int>(format)]);
}

bool HoldsOwnClipboardContent(const QMimeData& data)
{
    // A kind added to ClipboardFormat has to be listed here too, or its data is not matched by
    // type.
    constexpr std::array kFormats = {ClipboardFormat::Objects, ClipboardFormat::Effects, ClipboardFormat::Events,
                                     ClipboardFormat::Scenes};
    return std::ranges::any_of(kFormats,
                               [&](ClipboardFormat format) { return data.hasFormat(GetClipboardFormat(format)); }) ||
           std::ranges::any_of(data.formats(),
                               [](const QString& format) { return format.startsWith(kOwnFormatPrefix); });
}

} // namespace zanvo
