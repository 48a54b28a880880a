#pragma once

#include "geometry/Color.h"
#include "model/ZanvoObj.h"
#include "swf/AssetAttributes.h"

#include <array>
#include <optional>
#include <span>

namespace zanvo {

class CSymbolObj;

// The name, the editor flags, the restrictions and their passwords of an object, as the attributes dialog edits them.
struct ObjectAttributeValues {
    QString name;
    // The object's own stored flags, by ObjAttribute.
    std::array<bool, kObjAttributeCount> flags{};
    ColorRef outlineColor = 0;
    // The passwords set or changed in the dialog, by ObjAttribute; an empty text takes the password away.
    std::array<std::optional<QString>, kObjAttributeCount> newPasswords{};

    static ObjectAttributeValues Of(const CSymbolObj& object);
    bool operator==(const ObjectAttributeValues&) const = default;
};

bool IsProtectable(ObjAttribute attribute);
// A restriction can be changed while it has no password or the user knows it; the other attributes always.
bool CanChangeAttribute(const CSymbolObj& object, ObjAttribute attribute);

// Writes the values into the object, each only where it differs. A restriction that is locked on this object keeps
// its flag and password, whatever the values say.
void ApplyObjectAttributes(CSymbolObj& object, const ObjectAttributeValues& values, bool withName);

// One undo step: the values go to every selected sibling of the object, or to the object alone, and the linkage,
// when given, to the object itself. Answers whether anything differed from the object's at all.
bool ApplyObjectAttributesToSelection(CSymbolObj& object, const ObjectAttributeValues& values, bool withName,
                                      const std::optional<Linkage>& linkage = std::nullopt);

// One undo step for several objects edited together: each takes the values but keeps its name.
bool ApplyObjectAttributesToList(std::span<CSymbolObj* const> objects, const ObjectAttributeValues& values,
                                 const std::optional<Linkage>& linkage = std::nullopt);

} // namespace zanvo
