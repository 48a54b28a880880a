/*
 * Puts together the context menus of the stage view from command ids. GetObjectMenu picks a layout
 * by menu id: a menu of its own for the stage and for a keyframe, and for other ids a common
 * object menu into which ItemsOfKind inserts the part for that kind. GetObjectMenuOptions has to
 * be given the same id, as the object menu lists far more commands than apply and counts on
 * disabled ones being removed.
 */
#include "stage/view/StageMenus.h"

#include "framework/commands/EditCommandIds.h"
#include "stage/commands/AlignCommandIds.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/commands/ModifyCommandIds.h"
#include "stage/commands/TextCommandIds.h"
#include "stage/commands/ViewCommandIds.h"

namespace zanvo {

namespace {

// The letters after the ampersands differ among the submenus of one menu. Guides and Grouping both
// use G, but the first is only in the stage menu and the second only in object menus.
ZANVO_TEXT(IDS_STAGE_MENU_LIBRARY, 0, "&Library");
ZANVO_TEXT(IDS_STAGE_MENU_GROUPING, 0, "&Grouping");
ZANVO_TEXT(IDS_STAGE_MENU_CONVERT, 0, "Con&vert");
ZANVO_TEXT(IDS_STAGE_MENU_BREAK, 0, "&Break");
ZANVO_TEXT(IDS_STAGE_MENU_ARRANGE, 0, "A&rrange");
ZANVO_TEXT(IDS_STAGE_MENU_VECTOR, 0, "V&ector");
ZANVO_TEXT(IDS_STAGE_MENU_RESHAPE, 0, "Res&hape");
ZANVO_TEXT(IDS_STAGE_MENU_TRANSFORM, 0, "Trans&form");
ZANVO_TEXT(IDS_STAGE_MENU_ALIGN, 0, "&Align");
ZANVO_TEXT(IDS_STAGE_MENU_TEXT, 0, "Te&xt");
ZANVO_TEXT(IDS_STAGE_MENU_GUIDES, 0, "&Guides");
ZANVO_TEXT(IDS_STAGE_MENU_SNAP, 0, "&Snap");
ZANVO_TEXT(IDS_STAGE_MENU_ZOOM, 0, "&Zoom");

MenuItems Joined(std::initializer_list<MenuItems> sections)
{
    MenuItems items;
    for (const MenuItems& section : sections) {
        // A separator is added only once there are items, so none is put before the first section.
        // Sections of 6, 1 and 2 items make a list of 11 entries.
        if (!items.empty())
            items.push_back(kSeparator);
        items.insert(items.end(), section.begin(), section.end());
    }
    return items;
}

MenuItems ClipboardItems()
{
    return {ID_EDIT_CUT,  ID_EDIT_COPY, ID_EDIT_PASTE_HERE, ID_EDIT_PASTE_CENTERED, ID_EDIT_PASTE_IN_PLACE,
            ID_EDIT_CLEAR};
}

MenuItems StageMenu()
{
    // Commands that do not apply stay in this menu in grey, the two that close a clip or symbol
    // editor among them.
    return Joined({
        ClipboardItems(),
        {ID_EDIT_SELECT_ALL},
        {ID_SHOW_RULERS, ID_SHOW_GRID},
        {ID_INSERT_HORIZONTAL_GUIDE_HERE, ID_INSERT_VERTICAL_GUIDE_HERE, ID_EDIT_GUIDE,
         Submenu(IDS_STAGE_MENU_GUIDES, {ID_SHOW_GUIDES, ID_LOCK_GUIDES, ID_REMOVE_ALL_GUIDES}),
         Submenu(IDS_STAGE_MENU_SNAP, {ID_SNAP_TO_GRID, ID_SNAP_TO_GUIDES, ID_SNAP_TO_HANDLES, ID_SNAP_TO_PIXELS}),
         Submenu(IDS_STAGE_MENU_ZOOM,
                 {ID_ZOOM_IN, ID_ZOOM_OUT, ID_ZOOM_100, ID_ALWAYS_FIT_STAGE, ID_ALWAYS_FIT_SELECTION})},
        {ID_CLOSE_MOVIE_CLIP, ID_CLOSE_SYMBOL_EDITOR},
        {ID_AUTHOR_COMPONENT, ID_MOVIE_PROPERTIES, ID_EDIT_PROPERTIES},
    });
}

MenuItems ItemsOfKind(int menuId)
{
    switch (menuId) {
    case kButtonMenuId:
        return {ID_BUTTON_OVER_STATE, ID_BUTTON_DOWN_STATE, ID_BUTTON_HIT_STATE, ID_SHOW_ALL_STATES, ID_TRACK_AS_MENU};
    case kClipMenuId: return {ID_CLIP_STOP_AT_END, ID_CLIP_MASKED};
    case kTextMenuId:
        return {Submenu(IDS_STAGE_MENU_TEXT,
                        {ID_TEXT_BOLD, ID_TEXT_ITALIC, kSeparator, ID_JUSTIFY_LEFT, ID_JUSTIFY_CENTER, ID_JUSTIFY_RIGHT,
                         ID_JUSTIFY_FULL, kSeparator, ID_TEXT_STATIC, ID_TEXT_DYNAMIC, ID_TEXT_INPUT, kSeparator,
                         ID_TEXT_MARGINS, ID_TEXT_AUTO_HEIGHT})};
    // Other ids add no commands of their own, and their menus consist of the sections that all
    // object menus share.
    default: return {};
    }
}

MenuItems ModifyItems()
{
    // The same for every kind of object. A command added here turns up wherever it is enabled, so
    // its enabled state alone keeps it out of menus where it does not apply.
    return {
        Submenu(IDS_STAGE_MENU_LIBRARY,
                {ID_ADD_TO_LIBRARY_DIALOG, ID_LINK_TO_SYMBOL, ID_CHANGE_LINK, ID_BREAK_LINK, ID_EDIT_LINKED}),
        Submenu(IDS_STAGE_MENU_GROUPING, {ID_GROUP_AS_GROUP, ID_GROUP_AS_BUTTON, ID_GROUP_AS_MOVIE_CLIP,
                                          ID_GROUP_AS_SHAPE, kSeparator, ID_UNGROUP}),
        Submenu(IDS_STAGE_MENU_CONVERT, {ID_CONVERT_TO_BUTTON, ID_CONVERT_TO_MOVIE_CLIP}),
        Submenu(IDS_STAGE_MENU_BREAK, {ID_BREAK_INTO_LETTERS, ID_BREAK_INTO_SHAPES, ID_BREAK_INTO_PIECES}),
        Submenu(IDS_STAGE_MENU_ARRANGE, {ID_BRING_TO_FRONT, ID_BRING_FORWARD, ID_SEND_BACKWARD, ID_SEND_TO_BACK}),
        Submenu(IDS_STAGE_MENU_VECTOR, {ID_CLOSE_SHAPE}),
        Submenu(IDS_STAGE_MENU_RESHAPE, {ID_RESHAPE_ROTATE_90, ID_RESHAPE_ROTATE_180, ID_RESHAPE_ROTATE_270, kSeparator,
                                         ID_RESHAPE_FLIP_HORIZONTAL, ID_RESHAPE_FLIP_VERTICAL}),
        Submenu(IDS_STAGE_MENU_TRANSFORM,
                {ID_TRANSFORM_ROTATE_90, ID_TRANSFORM_ROTATE_180, ID_TRANSFORM_ROTATE_270, kSeparator,
                 ID_TRANSFORM_FLIP_HORIZONTAL, ID_TRANSFORM_FLIP_VERTICAL, kSeparator, ID_TRANSFORM_RESET}),
        Submenu(IDS_STAGE_MENU_ALIGN, {ID_ALIGN_LEFT, ID_ALIGN_HORIZONTAL_CENTER, ID_ALIGN_RIGHT, kSeparator,
                                       ID_ALIGN_TOP, ID_ALIGN_VERTICAL_CENTER, ID_ALIGN_BOTTOM}),
    };
}

} // namespace

MenuItems GetObjectMenu(int menuId)
{
    if (menuId == kStageMenuId)
        return StageMenu();
    if (menuId == kKeyframeMenuId)
        return Joined(
            {{ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_CLEAR}, {ID_SMOOTH_MOTION_PATH, ID_SHARP_MOTION_PATH}});
    // Any id that is neither the stage's nor a keyframe's ends here, an unknown one too.
    return Joined({
        ClipboardItems(),
        {ID_EFFECTS_PLACEHOLDER, ID_EVENTS_PLACEHOLDER},
        ItemsOfKind(menuId),
        ModifyItems(),
        {ID_EDIT_EXPAND, ID_EDIT_IN_LAYOUT, ID_EDIT_CONTRACT, ID_CLOSE_MOVIE_CLIP, ID_CLOSE_SYMBOL_EDITOR},
        {ID_OBJECT_PROPERTIES, ID_EDIT_PROPERTIES},
    });
}

// The stage's and a keyframe's menus are short, and grey what does not apply; an object's menu holds the commands of
// every kind, and keeps only those for this one, beside the clipboard and properties commands that every object's menu
// has.
ContextMenuOptions GetObjectMenuOptions(int menuId)
{
    // With a text's id, a disabled command for grouping is taken out, while a disabled Cut stays
    // in grey. A command added to ClipboardItems needs an entry in this list too if it is to stay
    // when disabled; the centered paste has none and is removed.
    return {.removeDisabled = menuId != kStageMenuId && menuId != kKeyframeMenuId,
            .keepDisabled = {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE_HERE, ID_EDIT_PASTE_IN_PLACE, ID_EDIT_CLEAR,
                             ID_OBJECT_PROPERTIES, ID_EDIT_PROPERTIES}};
}

} // namespace zanvo
