/*
 * Joins a base path and a relative path, settling as much at write time as the arguments allow. A
 * path in a register is known only while the movie runs, so routines that test and concatenate
 * strings are nested into one another and handed to EmitRoutine. Two constants need no such test
 * and become one pushed string.
 */
#include "swf/actions/ActionWriter.h"

#include "platform/names/TargetPath.h"
#include "swf/actions/Routine.h"

namespace zanvo {

namespace {

using namespace routine;
using enum ActionCode;

const QString kLevelPrefix = QStringLiteral("_level");

Routine IsEmpty(const Routine& path)
{
    return {path, QString(), StringEquals};
}

Routine StartsWith(const Routine& path, const QString& prefix)
{
    return {path, 1, static_cast<int>(prefix.size()), MBStringExtract, prefix, StringEquals};
}

// The relative path replaces the base, except that a level must stay in front: _level1 and /a give
// _level1/a, while /b and /a give /a.
Routine JoinAbsolute(const Routine& base, const Routine& relative)
{
    return IfElse(StartsWith(base, kLevelPrefix), {base, relative, StringAdd}, relative);
}

Routine JoinRelative(const Routine& base, const Routine& relative, const QString& separator)
{
    // One character taken at the position given by the length is the last one. So /a and b give
    // /a/b, whereas / and b give /b without a second separator.
    const Routine endsWithSeparator = {base, base, MBStringLength, 1, MBStringExtract, separator, StringEquals};
    return {base, Unless(endsWithSeparator, {separator, StringAdd}), relative, StringAdd};
}

} // namespace

int CActionWriter::EmitJoinRegisterPaths(int baseRegister, int relativeRegister, QChar separator)
{
    const Routine base = Register(baseRegister);
    const Routine relative = Register(relativeRegister);
    const Routine joined =
        IfElse(StartsWith(relative, separator), JoinAbsolute(base, relative), JoinRelative(base, relative, separator));
    // Empty operands are sorted out first, because the joined form would add a separator next to
    // an empty part.
    return EmitRoutine(IfElse(IsEmpty(relative), base, IfElse(IsEmpty(base), relative, joined)));
}

int CActionWriter::EmitJoinConstBase(const QString& base, int relativeRegister, QChar separator)
{
    if (base.isEmpty())
        return PushRegister(relativeRegister);
    const Routine relative = Register(relativeRegister);
    const QString normalized = separator == u'/' ? NormalizeTargetPath(base) : NormalizeDotPath(base);
    // For a base of _level0/a and the separator / this is _level0, which goes in front of a
    // relative path that begins with the separator.
    const QString level =
        base.startsWith(kLevelPrefix, Qt::CaseInsensitive) ? base.section(separator, 0, 0) : QString();
    const QString prefix = base.endsWith(separator) ? base : base + separator;

    const Routine absolute = level.isEmpty() ? relative : Routine{level, relative, StringAdd};
    const Routine joined = IfElse(StartsWith(relative, separator), absolute, {prefix, relative, StringAdd});
    return EmitRoutine(IfElse(IsEmpty(relative), normalized, joined));
}

int CActionWriter::EmitJoinRegisterBase(int baseRegister, const QString& relative, QChar separator)
{
    if (relative.isEmpty())
        return PushRegister(baseRegister);
    const Routine base = Register(baseRegister);
    const Routine joined =
        relative.startsWith(separator) ? JoinAbsolute(base, relative) : JoinRelative(base, relative, separator);
    return EmitRoutine(IfElse(IsEmpty(base), relative, joined));
}

int CActionWriter::PushJoinedPath(const QString& base, const QString& relative, QChar separator)
{
    return PushString(SplitLevelTarget(base, relative, separator));
}

} // namespace zanvo
