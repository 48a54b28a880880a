#pragma once

#include <QString>

class QMimeData;

namespace zanvo {

// What the program itself puts on the clipboard.
enum class ClipboardFormat { Objects, Effects, Events, Scenes };

QString GetClipboardFormat(ClipboardFormat format);

// Whether the clipboard holds something of the program's own. The text that goes along with it is for other programs.
bool HoldsOwnClipboardContent(const QMimeData& data);

} // namespace zanvo
