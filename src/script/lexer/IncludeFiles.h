#pragma once

#include "platform/Settings.h"

namespace zanvo {

enum IncludesMode { kIncludesBesideProgram = 0, kIncludesInChosenFolder = 1 };

inline constexpr Option<int> kIncludesMode{u"Options", u"IncludesMode", kIncludesBesideProgram};

// The chosen folder, whether or not the mode uses it.
QString GetIncludesFolder();
void SetIncludesFolder(const QString& folder);
QString GetEffectiveIncludesFolder();

// Tries the name as it is, then in the includes folder. An unreadable file gives a warning and no text.
QString ReadIncludeFile(const QString& name);

} // namespace zanvo
