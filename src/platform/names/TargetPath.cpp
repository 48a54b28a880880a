/*
 * Converts clip and variable paths between slash form and dot form. A path with a slash in it or a
 * dot in front counts as slash form, and anything else as dot form, plain names included. The
 * functions work on the text alone and never look up a clip, so ".." steps are kept and not
 * resolved. Variable paths are split into target and name first, and then the target goes through
 * the normaliser that the caller chose.
 */
#include "platform/names/TargetPath.h"

#include "platform/names/ReservedWords.h"
#include "platform/names/ScriptText.h"

#include <QStringList>

#include <algorithm>
#include <functional>

namespace zanvo {
namespace {

constexpr QLatin1String kRoot("_root");
constexpr QLatin1String kParent("_parent");
constexpr QLatin1String kLevel("_level");
constexpr QLatin1String kUp("..");
constexpr QLatin1String kHere(".");

bool Is(const QString& name, QLatin1String word)
{
    return name.compare(word, Qt::CaseInsensitive) == 0;
}

bool IsSlashForm(const QString& path)
{
    return path.contains(u'/') || path.startsWith(u'.');
}

// "_root" discards what came before it, except a level in front: "_root.a.b" gives "/a/b", and
// "_level1._root.a" gives "_level1/a". "this" is dropped only while no name precedes it, and
// "_parent.c" becomes "../c".
QString DotsToSlashes(const QString& path)
{
    QString prefix;
    QStringList names;
    for (const QString& name : path.split(u'.', Qt::SkipEmptyParts)) {
        if (Is(name, kRoot)) {
            const bool inLevel = !names.isEmpty() && names.first().startsWith(kLevel, Qt::CaseInsensitive);
            prefix = inLevel ? QString() : QStringLiteral("/");
            names = names.first(inLevel ? 1 : 0);
        } else if (name != u"this" || !names.isEmpty()) {
            names.append(Is(name, kParent) ? kUp : name);
        }
    }
    return prefix + names.join(u'/');
}

QString ScriptName(const QString& name, bool asObjectName)
{
    // The path words are let through before the reserved check, which could otherwise add "_" and
    // break the path. They are matched in exact case, after the name has been cleaned.
    const QString identifier = ReplaceNonIdentifierCharacters(name);
    for (const char16_t* pathWord : {u"this", u"super", u"_root", u"_parent", u"_global"}) {
        if (identifier == QStringView(pathWord))
            return identifier;
    }
    const bool isReserved = asObjectName ? IsScriptReservedWord(identifier) : IsScriptKeyword(identifier);
    return isReserved ? identifier + u'_' : identifier;
}

QString WithoutTrailing(QString path, QChar separator)
{
    // Removes one separator at most and never the only character, since "/" alone is the root.
    if (path.size() >= 2 && path.endsWith(separator))
        path.chop(1);
    return path;
}

// "target:name" with the target normalised, the target being what comes before the last colon or, without one, the
// last slash or dot. The slash stays with the target: alone, it is the root. Without a target the name stands alone.
QString JoinVariablePath(const QString& text, const std::function<QString(const QString&)>& normalizeTarget)
{
    const qsizetype colon = text.lastIndexOf(u':');
    // With the normaliser for targets, "/a/v" splits into "/a/" and "v" and gives "/a:v", "a.b.v"
    // gives "a/b:v", "/v" gives "/:v", and ":v" gives "v".
    const qsizetype split = colon >= 0 ? colon : std::max(text.lastIndexOf(u'/'), text.lastIndexOf(u'.'));
    if (split < 0)
        return text;
    const QString target = normalizeTarget(text.first(text[split] == u'/' ? split + 1 : split));
    const QString name = text.sliced(split + 1);
    return target.isEmpty() ? name : target + u':' + name;
}

} // namespace

QString NormalizeTargetPath(const QString& path)
{
    QString slashed = IsSlashForm(path) ? path : DotsToSlashes(path);
    // Repeated prefixes go as well: "././a" becomes "a". Both "." and "this" end up empty, which
    // stands for the clip itself.
    while (slashed.startsWith(u"./"))
        slashed.remove(0, 2);
    return slashed == kHere ? QString() : WithoutTrailing(slashed, u'/');
}

QString ResolveTargetPath(const QString& path, bool asObjectNames)
{
    const QString text = path.trimmed();
    // A dot path is returned as it is, without cleaning its names; only a plain name is made an
    // identifier.
    if (!IsSlashForm(text))
        return text.contains(u'.') ? text : ScriptName(text, asObjectNames);

    QStringList names;
    if (text.startsWith(u'/'))
        names.append(kRoot);
    // "/my clip/2" becomes "_root.my_clip._2". A dot inside a name of a slash path is part of that
    // name and turns into "_": "/a.b" gives "_root.a_b".
    for (QString name : text.split(u'/', Qt::SkipEmptyParts)) {
        // ".." has to be tested before ".", which it also starts with. What follows the dots in
        // the same piece is kept as a name, so "..c" gives "_parent.c".
        if (name.startsWith(kUp)) {
            names.append(kParent);
            name.remove(0, kUp.size());
        } else if (name.startsWith(kHere)) {
            name.remove(0, kHere.size());
        }
        if (!name.isEmpty())
            names.append(ScriptName(name, asObjectNames));
    }
    return names.join(u'.');
}

QString NormalizeDotPath(const QString& path)
{
    return WithoutTrailing(ResolveTargetPath(path), u'.');
}

QString SplitLevelTarget(const QString& base, const QString& relative, QChar separator)
{
    QString joined;
    // If either part is empty, the other stands alone, with no separator added.
    if (base.isEmpty() || relative.isEmpty())
        joined = base + relative;
    else if (relative.startsWith(separator))
        joined = (base.startsWith(kLevel, Qt::CaseInsensitive) ? base.section(separator, 0, 0) : QString()) + relative;
    else
        joined = base.endsWith(separator) ? base + relative : base + separator + relative;
    return separator == u'/' ? NormalizeTargetPath(joined) : NormalizeDotPath(joined);
}

QString FormatTargetFrame(const QString& target, int frame)
{
    // "_root.a" with frame 5 gives "/a:5". The root stays apart from the clip itself: "/" gives
    // "/:5", and an empty target gives "5".
    const QString path = NormalizeTargetPath(target);
    return path.isEmpty() ? QString::number(frame) : path + u':' + QString::number(frame);
}

QString NormalizeAbsoluteVariablePath(const QString& variable)
{
    // The target loses a slash at its end and is not converted: "a.b:v" stays so here, whereas
    // NormalizeVariablePath makes it "a/b:v".
    return JoinVariablePath(variable.trimmed(), [](const QString& target) { return WithoutTrailing(target, u'/'); });
}

QString NormalizeVariablePath(const QString& variable)
{
    return JoinVariablePath(variable.trimmed(), NormalizeTargetPath);
}

} // namespace zanvo
