#pragma once

#include <QString>

namespace zanvo {

// A clip is addressed in slash form ("/a/b", "../c") or in dot form ("_root.a.b", "_parent.c").

// The slash form without "./" in front or "/" at the end; empty for the clip itself.
QString NormalizeTargetPath(const QString& path);

// The script text of a name or path: slash form becomes dot form, and names that no script could spell become
// identifiers. `asObjectNames` spells them the way objects are named, which also avoids the built-in names.
QString ResolveTargetPath(const QString& path, bool asObjectNames = false);
QString NormalizeDotPath(const QString& path);

// `separator` is "/" or ".". A relative path that begins with it is absolute within the level of the base.
QString SplitLevelTarget(const QString& base, const QString& relative, QChar separator);
// "target:frame", or the number alone for the clip itself.
QString FormatTargetFrame(const QString& target, int frame);
// The variable of a text field as "target:name" with the target in slash form; a plain name stays.
QString NormalizeVariablePath(const QString& variable);
// The same for a variable named from the root ("/a/b:v", "/a/v") or from its own timeline (":v"), whose target is
// already in slash form.
QString NormalizeAbsoluteVariablePath(const QString& variable);

} // namespace zanvo
