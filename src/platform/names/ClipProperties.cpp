#include "platform/names/ClipProperties.h"

#include <iterator>

namespace zanvo {
namespace {

constexpr int kAlways = 1;
constexpr int kNever = 0;

struct PropertyInfo {
    QStringView name;
    int writableSince;
};

constexpr PropertyInfo kProperties[] = {
    {u"_x", kAlways},
    {u"_y", kAlways},
    {u"_xscale", kAlways},
    {u"_yscale", kAlways},
    {u"_currentframe", kNever},
    {u"_totalframes", kNever},
    {u"_alpha", kAlways},
    {u"_visible", kAlways},
    {u"_width", 5},
    {u"_height", 5},
    {u"_rotation", kAlways},
    {u"_target", kNever},
    {u"_framesloaded", kNever},
    {u"_name", kAlways},
    {u"_droptarget", kNever},
    {u"_url", kNever},
    {u"_highquality", kAlways},
    {u"_focusrect", kAlways},
    {u"_soundbuftime", kAlways},
    {u"_quality", 5},
    {u"_xmouse", kNever},
    {u"_ymouse", kNever},
};
static_assert(std::size(kProperties) == kClipPropertyCount);

bool IsKnown(int index)
{
    return index >= 0 && index < kClipPropertyCount;
}

} // namespace

QString GetScriptPropertyName(int index)
{
    return IsKnown(index) ? kProperties[index].name.toString() : QString();
}

int GetScriptPropertyIndex(QStringView name)
{
    return name.startsWith(u'_') ? GetPropertyIndexForName(name) : -1;
}

int GetPropertyIndexForName(QStringView name)
{
    const QStringView base = name.startsWith(u'_') ? name.sliced(1) : name;
    for (int index = 0; index < kClipPropertyCount; ++index) {
        const QStringView known = kProperties[index].name.sliced(1);
        if (known.size() == base.size() && known.compare(base, Qt::CaseInsensitive) == 0)
            return index;
    }
    return -1;
}

bool IsPropertyWritable(int index, int swfVersion)
{
    if (!IsKnown(index))
        return false;
    const int since = kProperties[index].writableSince;
    return since == kAlways || (since != kNever && swfVersion >= since);
}

} // namespace zanvo
