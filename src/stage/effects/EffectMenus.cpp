/*
 * Builds the menus for adding an effect to an object and runs the commands chosen from them. A
 * fixed menu comes first, with a placeholder where the presets belong; the scanned preset folders
 * then replace it, and the finished menu can take the place of another placeholder in a larger
 * menu. Two constants register the command handlers and the menu provider while the program
 * starts. A chosen command number travels to the selection of the active document, which also
 * decides whether the command is enabled.
 */
#include "stage/effects/EffectMenus.h"

#include "effects/AddEffects.h"
#include "effects/EffectCommands.h"
#include "effects/EffectPresets.h"
#include "effects/simple/EntranceEffects.h"
#include "framework/commands/ColumnMenu.h"
#include "framework/commands/CommandRegistry.h"
#include "model/document/ZanvoDoc.h"
#include "model/symbol/SymbolObj.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/commands/ModifyCommandIds.h"
#include "stage/workspace/ObjectMenus.h"
#include "stage/workspace/Workspace.h"

#include <QMenu>

namespace zanvo {
namespace {

// Each of these texts is tied to a command number, so the menus below can list the number alone
// and leave the caption to be looked up.
ZANVO_TEXT(IDS_ADD_EFFECT_PLACE, kAddPlace, "Puts the object on the stage\nPlace Effect\n&Place");
ZANVO_TEXT(IDS_ADD_EFFECT_REMOVE, kAddRemove, "Takes the object off the stage\nRemove Effect\n&Remove");
ZANVO_TEXT(IDS_ADD_EFFECT_MOVE, kAddMove, "Moves, scales, turns or tints the object\nMove Effect\n&Move");
ZANVO_TEXT(IDS_ADD_EFFECT_FADE_IN, kAddFadeIn, "Fades the object in\nFade In Effect\nFade &In");
ZANVO_TEXT(IDS_ADD_EFFECT_FADE_OUT, kAddFadeOut, "Fades the object out\nFade Out Effect\nFade &Out");
ZANVO_TEXT(IDS_ADD_EFFECT_ZOOM_IN, kAddZoomIn, "Grows the object from nothing\nZoom In Effect\nZoom &In");
ZANVO_TEXT(IDS_ADD_EFFECT_ZOOM_OUT, kAddZoomOut, "Shrinks the object to nothing\nZoom Out Effect\nZoom &Out");
ZANVO_TEXT(IDS_ADD_EFFECT_BLUR, kAddBlur, "Blurs the object\nBlur Effect\n&Blur");
ZANVO_TEXT(IDS_ADD_EFFECT_REPEAT_FRAMES, kAddRepeatFrames,
           "Repeats frames of the object\nRepeat Frames Effect\nRepeat Fr&ames");
ZANVO_TEXT(IDS_ADD_EFFECT_REVERT, kAddRevert,
           "Returns the elements of an object to their places\nRevert Effect\nRe&vert");
ZANVO_TEXT(IDS_ADD_EFFECT_TRANSFORM, kAddTransformLetters,
           "Transforms the elements of an object\nTransform Effect\n&Transform");
ZANVO_TEXT(IDS_ADD_EFFECT_SQUEEZE, kAddSqueeze, "Squeezes the elements of an object\nSqueeze Effect\nS&queeze");
ZANVO_TEXT(IDS_ADD_EFFECT_ALTERNATE, kAddAlternate,
           "Transforms the elements of an object alternately\nAlternate Effect\n&Alternate");
ZANVO_TEXT(IDS_ADD_EFFECT_SNAKE, kAddSnake,
           "Moves the elements of an object along a winding path\nSnake Effect\nS&nake");
ZANVO_TEXT(IDS_ADD_EFFECT_EXPLODE, kAddExplode,
           "Explodes or implodes the elements of an object\nExplode Effect\n&Explode");
ZANVO_TEXT(IDS_ADD_EFFECT_3D_SPIN, kAdd3dSpin, "Spins the elements of an object in 3D\n3D Spin Effect\n3D &Spin");
ZANVO_TEXT(IDS_ADD_EFFECT_3D_WAVE, kAdd3dWave, "Waves the elements of an object in 3D\n3D Wave Effect\n&3D Wave");
ZANVO_TEXT(IDS_ADD_EFFECT_VORTEX, kAddVortex, "Swirls the elements in an object in a vortex\nVortex Effect\n&Vortex");
ZANVO_TEXT(IDS_ADD_EFFECT_WAVE, kAddWave, "Waves the elements of an object\nWave Effect\n&Wave");
ZANVO_TEXT(IDS_ADD_EFFECT_TYPEWRITER, kAddTypewriter,
           "Displays the elements of an object in sequence like a typewriter\nTypewriter Effect\nT&ypewriter");
// These captions belong to submenus or override another caption. They are used by name and not
// through a command, hence the number 0.
ZANVO_TEXT(IDS_EFFECTS_MENU, 0, "&Effect");
ZANVO_TEXT(IDS_EFFECTS_MENU_PLAY, 0, "Pla&y");
ZANVO_TEXT(IDS_EFFECTS_MENU_FADE, 0, "&Fade");
ZANVO_TEXT(IDS_EFFECTS_MENU_ZOOM, 0, "&Zoom");
ZANVO_TEXT(IDS_EFFECTS_MENU_SLIDE, 0, "&Slide");
// The place marker %1 receives the name of the direction when GetSlideItems calls the text like a
// function.
ZANVO_TEXT(IDS_EFFECTS_MENU_SLIDE_IN, 0, "In From %1");
ZANVO_TEXT(IDS_EFFECTS_MENU_SLIDE_OUT, 0, "Out To %1");
ZANVO_TEXT(IDS_EFFECTS_MENU_TEXT, 0, "&Text Effects");

// Lists every direction twice, first for sliding in and then for sliding out. With four
// directions, for example, that makes nine entries, the separator included.
MenuItems GetSlideItems()
{
    MenuItems items;
    for (const bool out : {false, true}) {
        // The separator is added on the second pass only, so the menu doesn't start with one.
        if (out)
            items.push_back(kSeparator);
        const ResString& caption = out ? IDS_EFFECTS_MENU_SLIDE_OUT : IDS_EFFECTS_MENU_SLIDE_IN;
        for (int direction = 0; direction < kSlideDirectionCount; ++direction)
            items.emplace_back(GetSlideCommand(out, direction), caption(GetSlideDirectionName(direction)));
    }
    return items;
}

// Qt takes a single ampersand in a caption as the mark of a mnemonic. Doubling it keeps the
// character visible: a file named "Fade & Turn" becomes "Fade && Turn" and is shown as it was
// named.
QString AsCaption(QString name)
{
    return name.replace(u'&', u"&&"_qs);
}

// Folders without any preset are left out.
MenuItems GetPresetItems(const ScannedFolder& folder)
{
    MenuItems items;
    // Subfolders come before files at each level. The call goes down the tree first, and its
    // result decides whether the folder gets a submenu.
    for (const ScannedFolder& subfolder : folder.subfolders) {
        if (MenuItems inner = GetPresetItems(subfolder); !inner.empty())
            items.push_back(FileTreeSubmenu(AsCaption(subfolder.name), std::move(inner)));
    }
    // A file without a command number, reported as -1, is skipped. A folder that holds nothing but
    // such files thus counts as empty and vanishes from the menu above it.
    for (const CFileSpec& file : folder.files) {
        if (const int command = CEffectObjTree::Instance().GetFileTreeCommandId(file.GetPath()); command != -1)
            items.emplace_back(command, AsCaption(file.GetName()));
    }
    return items;
}

// Compares what the user reads, without regard to case or mnemonics: the entry "&Fade" matches a
// folder called "fade". An entry listed by number alone has an empty text, so its caption is
// looked up first.
bool IsNamedLike(const MenuItem& item, const MenuItem& folder)
{
    const auto plain = [](QString caption) { return caption.remove(u'&'); };
    const QString caption = item.text.isEmpty() ? CommandCaption(item.id) : item.text;
    return plain(caption).compare(plain(folder.text), Qt::CaseInsensitive) == 0;
}

// A folder that is named like an entry of the menu goes where that is, below it.
void AppendPresetMenu(MenuItems& menu)
{
    // The search is repeated for each use because an insertion into the menu can move its entries
    // and make an older iterator invalid.
    const auto findPlaceholder = [&] { return std::ranges::find(menu, ID_PRESET_EFFECTS_PLACEHOLDER, &MenuItem::id); };
    // The menu of an audio object has no placeholder. Leaving here also spares it the work on the
    // preset folders.
    if (findPlaceholder() == menu.end())
        return;
    RefreshPresetListeners(GetPresetRootFolder(true));
    for (const MenuItem& preset : GetPresetItems(CEffectObjTree::Instance().GetRoot())) {
        // The search covers the top level of the menu, including presets that earlier rounds have
        // put there.
        const auto namesake = std::ranges::find_if(menu, [&](const auto& item) { return IsNamedLike(item, preset); });
        // A single preset file becomes an entry of its own even if its name matches another.
        // Inserting in front of the placeholder keeps the presets in their order. The insertion
        // can invalidate the iterator to the namesake, so the round ends here.
        if (preset.children.empty() || namesake == menu.end()) {
            menu.insert(findPlaceholder(), preset);
            continue;
        }
        // A plain command can't hold children, so it becomes the first entry of a new submenu and
        // stays available. A folder "Blur" turns the blur command into a submenu with that command
        // on top, then a separator and the presets.
        if (namesake->children.empty())
            *namesake = Submenu(preset.text, {*namesake});
        namesake->children.push_back(kSeparator);
        std::ranges::copy(preset.children, std::back_inserter(namesake->children));
        // The separator just added isn't counted as a row to balance. Two fade commands, a
        // separator and five presets make eight children, so seven is passed on.
        namesake->columnRows = BalancedMenuRows(static_cast<int>(namesake->children.size()) - 1);
    }
    // The placeholder stands between two separators. If no preset was inserted, or all went into
    // existing entries, the separators now meet and the second is dropped. The check for children
    // keeps a submenu from being mistaken for a separator. The code relies on the placeholder
    // having an entry on either side.
    const auto after = menu.erase(findPlaceholder());
    if (const MenuItem& before = after[-1]; before.id == kSeparator && before.children.empty())
        menu.erase(after);
}

// Starts from a menu that is nothing but the placeholder, so that the replacement in
// InsertEffectsMenu yields the finished submenu. Without an active movie the object is null, which
// gives the full menu.
MenuItems GetMenuForCurrentObject()
{
    const CDocObj* movie = GetWorkspace().GetActiveDocObj();
    MenuItems menu{ID_EFFECTS_PLACEHOLDER};
    InsertEffectsMenu(menu, movie ? movie->GetCurrentSymbol() : nullptr);
    return menu;
}

void AddCommands(CommandMap& map)
{
    // The motion path commands lie inside the range of effects but don't add one, so the range is
    // split around them. The numbers from ID_SHARP_MOTION_PATH to ID_SMOOTH_MOTION_PATH are left
    // to other handlers.
    for (const auto& range :
         {std::pair(ID_FIRST_EFFECT, ID_SHARP_MOTION_PATH - 1), std::pair(ID_SMOOTH_MOTION_PATH + 1, ID_LAST_EFFECT),
          std::pair(ID_FIRST_PRESET_EFFECT, ID_LAST_PRESET_EFFECT)}) {
        // The handler receives the offset within its range, so the start is added back: offset 3
        // in a range from 200 means command 203. The start is captured by value because the
        // handler outlives the loop.
        const auto add = [first = range.first](CZanvoDoc& document, int offset) {
            AddEffectToSelection(*document.GetDocObj(), first + offset, ReplaceEffect::Ask);
        };
        // Here the state carries the full command number, not an offset. The placeholder stands
        // for no effect, so it is enabled without asking the selection.
        map.AddRange(range.first, range.second, add).Update([](CZanvoDoc& document, CommandState& state) {
            state.enabled =
                state.id == ID_PRESET_EFFECTS_PLACEHOLDER || CanAddEffectToSelection(*document.GetDocObj(), state.id);
        });
    }
}

const CommandMap kCommands(CommandScope::Document, AddCommands);
// The value itself is not needed; initializing it is what registers the provider.
[[maybe_unused]] const bool kRegistered = RegisterMenuPlaceholder(ID_EFFECTS_PLACEHOLDER, GetMenuForCurrentObject);

} // namespace

MenuItems GetEffectsMenu(const CZanvoObj* object)
{
    // An audio object has nothing to fade, scale or tint. It gets three entries, and the move
    // command appears under the caption for playing.
    if (object && object->IsAudioObj())
        return {kAddPlace, kAddRemove, {kAddMove, IDS_EFFECTS_MENU_PLAY}};
    return {kAddPlace,
            kAddRemove,
            kAddMove,
            kSeparator,
            Submenu(IDS_EFFECTS_MENU_FADE, {kAddFadeIn, kAddFadeOut}),
            Submenu(IDS_EFFECTS_MENU_ZOOM, {kAddZoomIn, kAddZoomOut}),
            Submenu(IDS_EFFECTS_MENU_SLIDE, GetSlideItems()),
            kAddBlur,
            kAddRepeatFrames,
            kAddRevert,
            kSeparator,
            ID_PRESET_EFFECTS_PLACEHOLDER,
            kSeparator,
            Submenu(IDS_EFFECTS_MENU_TEXT, {kAddTransformLetters, kAddSqueeze, kAddAlternate, kAddSnake, kAddExplode,
                                            kAdd3dSpin, kAdd3dWave, kAddVortex, kAddWave, kAddTypewriter})};
}

// The presets are collected anew on each call, so the result reflects the preset tree at that
// moment.
MenuItems GetEffectsMenuWithPresets(const CZanvoObj* object)
{
    MenuItems menu = GetEffectsMenu(object);
    AppendPresetMenu(menu);
    return menu;
}

void InsertEffectsMenu(MenuItems& menu, const CZanvoObj* object)
{
    // The placeholder has no caption of its own, which tells it from the commands of the effects range.
    const auto placeholder = std::ranges::find_if(
        menu, [](const MenuItem& item) { return item.id == ID_EFFECTS_PLACEHOLDER && item.text.isEmpty(); });
    // Overwriting the entry in place leaves its neighbours and their order as they were. Only the
    // first match at the top level is replaced.
    if (placeholder != menu.end())
        *placeholder = Submenu(IDS_EFFECTS_MENU, GetEffectsMenuWithPresets(object));
}

// Works on the finished Qt menu rather than on MenuItems, and reads the command number that each
// action carries as its data.
void EnableEffectMenuItems(const QMenu& menu, const CZanvoObj* object)
{
    // No object, or one that isn't a symbol, leaves the target null, and every command is then
    // greyed.
    const CSymbolObj* target = object ? object->AsSymbol() : nullptr;
    for (QAction* item : menu.actions()) {
        // The entry that opens a submenu keeps its own state; just the commands inside are enabled
        // or greyed.
        if (item->menu())
            EnableEffectMenuItems(*item->menu(), object);
        else if (!item->isSeparator())
            item->setEnabled(target && target->CanAddEffect(item->data().toInt()));
    }
}

} // namespace zanvo
