/*
 * Defines labels, tips, column titles and unit signs in one place for the panels and dialogs to
 * include.
 */
#pragma once

#include "platform/StringTable.h"

namespace zanvo {

// Texts that several panels and dialogs share.
ZANVO_TEXT(IDS_PLACEMENT_POSITION, 0, "Position:");
ZANVO_TEXT(IDS_PLACEMENT_SIZE, 0, "Size:");
ZANVO_TEXT(IDS_PLACEMENT_SCALE, 0, "Scale:");
ZANVO_TEXT(IDS_PLACEMENT_ANGLES, 0, "Angle, skew:");
ZANVO_TEXT(IDS_TIP_X_POSITION, 2133, "X position");
ZANVO_TEXT(IDS_TIP_Y_POSITION, 2134, "Y position");
ZANVO_TEXT(IDS_TIP_SCALED_WIDTH, 2132, "Scaled Width");
ZANVO_TEXT(IDS_TIP_SCALED_HEIGHT, 2131, "Scaled Height");
ZANVO_TEXT(IDS_TIP_X_ANGLE, 1508, "Angle of x axis.");
ZANVO_TEXT(IDS_TIP_Y_SKEW, 1510, "Skew of y axis from 90 deg");
// The tip covers both states of the lock, since with the aspect ratio locked this one field scales
// both directions.
ZANVO_TEXT(IDS_TIP_X_STRETCH, 1509, "Stretch in x direction.  If locked then this is overall scale");
ZANVO_TEXT(IDS_TIP_Y_STRETCH, 1511, "Stretch in y direction");
ZANVO_TEXT(IDS_TIP_LOCK_ASPECT, 1283, "Lock aspect ratio");
// The short and the long form of the unit are separate texts, so a change to one does not reach
// the other.
ZANVO_TEXT(IDS_PANEL_UNIT_PX, 0, "px");
ZANVO_TEXT(IDS_PANEL_UNIT_PIXELS, 0, "pixels");
ZANVO_TEXT(IDS_COLUMN_TYPE, 7104, "Type");
ZANVO_TEXT(IDS_GRID_NAME, 7291, "Name");
ZANVO_TEXT(IDS_GRID_VALUE, 7344, "Value");
ZANVO_TEXT(IDS_ALREADY_AN_INSTANCE, 7475, "This is already an instance!");
ZANVO_TEXT(IDS_TIP_MODIFY_FILL_LINK, 6202, "Modify the link between this object's fill and the library");
ZANVO_TEXT(IDS_TIP_ADD_FILL_TO_LIBRARY, 6205, "Add the selection's fill to the library");
ZANVO_TEXT(IDS_UNDO_IMAGE_PROPERTIES, 0, "Image properties changed");

inline const QString kPercentSign = QStringLiteral("%");
// This character is outside ASCII, so the file has to be saved and compiled as UTF-8.
inline const QString kDegreeSign = QStringLiteral("°");

} // namespace zanvo
