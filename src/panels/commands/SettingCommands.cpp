/*
 * Registers menu entries that switch settings of the current object. AddSwitch builds a complete
 * command from a getter, a setter and a test of whether the setting applies: it finds the object,
 * records an undo step, flips the value and updates the document. The motion path entries are a
 * pair of choices instead, where each one sets a fixed value on the current effect. Running a
 * command relies on its enabling test, because the actions dereference the object without checking
 * it again.
 */
#include "model/editing/UndoStep.h"
#include "model/symbol/ButtonObj.h"
#include "model/symbol/SpriteObj.h"
#include "panels/commands/MovieCommands.h"
#include "stage/commands/ModifyCommandIds.h"
#include "stage/workspace/Workspace.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_UNDO_SWITCH_SETTING, 0, "Change \"%1\" for %2");

// A setting of the current object that a menu entry switches on and off.
template <class Object>
struct Switch {
    std::function<bool(const Object&)> get;
    std::function<void(Object&, bool)> set;
    // A setting that leaves this out applies to any object of the right type.
    std::function<bool(const Object&)> applies = [](const Object&) { return true; };
};

template <class Object>
void AddSwitch(CommandMap& map, CommandId id, const Switch<Object>& setting)
{
    // Gives null both when there is no current symbol and when it is of another type, so a sprite
    // setting stays disabled while a button is current.
    const auto find = [](const CDocObj& movie) { return dynamic_cast<Object*>(movie.GetCurrentSymbol()); };
    const auto toggle = [=](CDocObj& movie) {
        Object& object = *find(movie);
        // Opened before the value changes and alive until the function ends, so the change falls
        // inside the step. Its text combines the command's name with the object's.
        const UndoStep step(movie, IDS_UNDO_SWITCH_SETTING(CommandName(id), object.GetDisplayName()));
        setting.set(object, !setting.get(object));
        object.NotifyContentChanged();
        movie.GetDocument()->UpdateAll();
    };
    const auto enabled = [=](const CDocObj& movie) {
        const Object* object = find(movie);
        // The order matters: the null test comes first, and the setting's own test runs only on an
        // unlocked object that is not a symbol editor.
        return object && !object->ArePropertiesLocked() && !object->IsSymbolEditor() && setting.applies(*object);
    };
    AddMovieCommand(map, id, toggle, enabled).EnabledIf(IsSceneEditable).CheckedIf(OfMovie([=](const CDocObj& movie) {
        // Checked separately from enabling, so a locked object still shows its current value.
        // Without a matching object the entry is unchecked.
        return find(movie) && setting.get(*find(movie));
    }));
}

void AddButtonSwitches(CommandMap& map)
{
    constexpr std::pair<CommandId, ButtonState> kStates[] = {{ID_BUTTON_OVER_STATE, ButtonState::Over},
                                                             {ID_BUTTON_DOWN_STATE, ButtonState::Down},
                                                             {ID_BUTTON_HIT_STATE, ButtonState::Hit}};
    for (const auto& row : kStates) {
        // Copied into both functions, since they are called long after the loop has ended.
        const ButtonState state = row.second;
        AddSwitch<CButtonObj>(map, row.first,
                              {[state](const CButtonObj& button) { return button.IsAutoState(state); },
                               [state](CButtonObj& button, bool on) { button.SetAutoState(state, on); }});
    }
    AddSwitch<CButtonObj>(
        map, ID_BUTTON_USE_BOUNDING_BOX,
        {&CButtonObj::GetUseBoundingBox, &CButtonObj::SetUseBoundingBox,
         [](const CButtonObj& button) { return button.GetEffectiveState(ButtonState::Hit) != nullptr; }});
    AddSwitch<CSymbolObj>(map, ID_TRACK_AS_MENU,
                          {&CSymbolObj::GetTrackAsMenu, &CSymbolObj::SetTrackAsMenu, [](const CSymbolObj& object) {
                               // Objects other than buttons qualify once they have mouse events of
                               // their own.
                               return object.IsButtonObj() || object.HasOwnMouseEvents();
                           }});
}

void AddTimelineSwitches(CommandMap& map)
{
    // Turns a member of SceneOptions into a getter, for settings that are read through the options
    // but written by a method of the scene.
    const auto option = [](bool SceneOptions::*flag) {
        return [flag](const CSceneObj& scene) { return scene.GetOptions().*flag; };
    };
    AddSwitch<CSpriteObj>(map, ID_CLIP_STOP_AT_END, {&CSpriteObj::GetStopAtEnd, &CSpriteObj::SetStopAtEnd});
    AddSwitch<CSpriteObj>(map, ID_CLIP_MASKED,
                          {&CSpriteObj::IsMasked, &CSpriteObj::SetMasked, &CSpriteObj::CanMaskWithBottom});
    // The cast to CSceneObj is not enough here; the object must also answer yes to IsSceneObj.
    AddSwitch<CSceneObj>(map, ID_SCENE_STOP_AT_END,
                         {&CSceneObj::GetStopAtEnd, &CSceneObj::SetStopAtEnd, &CSceneObj::IsSceneObj});
    AddSwitch<CSceneObj>(map, ID_SCENE_LABEL,
                         {option(&SceneOptions::labelScene), &CSceneObj::SetLabelScene, &CSceneObj::IsSceneObj});
    AddSwitch<CSceneObj>(map, ID_SCENE_BACKGROUND,
                         {option(&SceneOptions::background), &CSceneObj::SetBackground, &CSceneObj::IsSceneObj});
}

CEffectObj* GetSelectedEffect(const CDocObj& movie)
{
    // Also serves as the enabling test for the motion path entries, where a null pointer counts as
    // false.
    return movie.GetCurrentSymbol()->GetCurrentEffect();
}

void AddMotionPathChoice(CommandMap& map, CommandId id, bool smooth)
{
    const auto isChosen = [smooth](const CDocObj& movie) {
        const CEffectObj* effect = GetSelectedEffect(movie);
        // With an effect, exactly one of the two entries matches, because one passes false and the
        // other true. With no effect, neither is checked.
        return effect && effect->GetSettings().smoothMotionPathAtKeyframe == smooth;
    };
    const auto choose = [=](CDocObj& movie) {
        // Choosing the entry that is already checked adds no undo step. This also sets it apart
        // from AddSwitch, where a second choice would turn the setting off again.
        if (isChosen(movie))
            return;
        CEffectObj& effect = *GetSelectedEffect(movie);
        const UndoStep step(movie, IDS_UNDO_SWITCH_SETTING(CommandName(id), effect.GetDisplayName()));
        effect.EditSettings().smoothMotionPathAtKeyframe = smooth;
        movie.UpdateAllViews();
    };
    AddMovieCommand(map, id, choose, GetSelectedEffect).CheckedIf(OfMovie(isChosen));
}

const CommandMap kCommands(CommandScope::Document, [](CommandMap& map) {
    AddButtonSwitches(map);
    AddTimelineSwitches(map);
    AddMotionPathChoice(map, ID_SHARP_MOTION_PATH, false);
    AddMotionPathChoice(map, ID_SMOOTH_MOTION_PATH, true);
});

} // namespace

} // namespace zanvo
