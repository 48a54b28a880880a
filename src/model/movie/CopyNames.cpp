/*
 * Tries Ball, Copy of Ball, Copy 2 of Ball and so on until isTaken answers false, building each
 * from the wanted name so that prefixes don't pile up.
 */
#include "model/movie/CopyNames.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_NAME_COPY_OF, 6187, "Copy of %1");
ZANVO_TEXT(IDS_NAME_NUMBERED_COPY_OF, 6186, "Copy %2!d! of %1");

} // namespace

QString MakeFreeName(const QString& wanted, bool asIdentifier, const std::function<bool(const QString&)>& isTaken)
{
    QString name = wanted;
    for (int copy = 1; isTaken(name); ++copy) {
        name = copy == 1 ? IDS_NAME_COPY_OF(wanted) : IDS_NAME_NUMBERED_COPY_OF(wanted, copy);
        if (asIdentifier)
            name.replace(u' ', u'_');
    }
    return name;
}

} // namespace zanvo
