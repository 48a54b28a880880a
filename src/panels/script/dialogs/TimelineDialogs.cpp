// The dialogs of the statements that jump to a frame or test whether one has loaded.

#include "model/DocObj.h"
#include "model/symbol/SceneObj.h"
#include "panels/script/dialogs/TargetDlg.h"
#include "statements/TimelineStatements.h"

namespace zanvo {

namespace {

// Builds the forms for jumping to a frame and for testing whether a frame has loaded. Both take
// the target row from TargetDlg and share the frame field, whose radio buttons decide how the
// typed text is understood. The constructors create the widgets and bind them to a values struct;
// LoadFromStatement later fills the lists of targets, labels and scenes, which depend on the
// statement and its document. Target and scene are alternatives throughout, so the change handlers
// and writers clear or replace one when the other is chosen.
ZANVO_TEXT(IDS_GOTO_JUMP_IN, 0, "Go to:");
ZANVO_TEXT(IDS_GOTO_IN_TARGET, 2945, "A frame of a target");
ZANVO_TEXT(IDS_GOTO_IN_SCENE, 2946, "A frame of a scene");
ZANVO_TEXT(IDS_GOTO_SCENE, 0, "Scene:");
ZANVO_TEXT(IDS_TIP_GOTO_SCENE, 3006, "The scene to go to");
ZANVO_TEXT(IDS_GOTO_FRAME, 0, "Frame:");
ZANVO_TEXT(IDS_GOTO_FRAME_NUMBER, 1765, "Frame number");
ZANVO_TEXT(IDS_GOTO_FRAME_LABEL, 1762, "Frame label");
ZANVO_TEXT(IDS_GOTO_SKIP_FRAMES, 1773, "Skip frames");
ZANVO_TEXT(IDS_TIP_GOTO_FRAME, 1766, "The frame: a number, a label or a number of frames to skip");
ZANVO_TEXT(IDS_TIP_GOTO_LABELS, 1767, "Choose one of the frame labels");
ZANVO_TEXT(IDS_GOTO_THEN, 0, "Then:");
ZANVO_TEXT(IDS_GOTO_AND_PLAY, 1763, "and play");
ZANVO_TEXT(IDS_GOTO_AND_STOP, 1764, "and stop");
ZANVO_TEXT(IDS_LOADED_TARGET, 0, "Target or scene:");
ZANVO_TEXT(IDS_LOADED_FRAME_TO_TEST, 0, "Frame to test");
ZANVO_TEXT(IDS_LOADED_LABEL_TO_TEST, 0, "Label to test");

// The frame field of both dialogs: a label is plain text between quotes, with the labels to pick beside it; a
// number or a skip is an expression.
template <class V>
MarkedEdit& AddFrameField(Form<V>& form, const Choices& modes)
{
    form.AddRadios(IDS_GOTO_FRAME, &V::mode, modes, RadioGroup::Style::InRow).OnChange([](V& v, const V& before) {
        // The leading underscore belongs to the skip form only, so it goes when that mode is left:
        // "_3" becomes "3". One character at most is removed, and a label such as "_up" keeps its
        // underscore when the mode changes from label to number.
        if (before.mode == FrameMode::Skip && v.mode != FrameMode::Skip && v.frame.startsWith(u'_'))
            v.frame.remove(0, 1);
        // A label or a skip counts in the timeline of a target.
        if constexpr (requires { v.inScene; }) {
            // Compiled only for values that have inScene, so GotoValues gets this step and
            // LoadedValues does not. Flag and name are cleared together, as a scene name without
            // the flag would have no meaning.
            if (v.mode != FrameMode::Number) {
                v.inScene = false;
                v.scene.clear();
            }
        }
    });
    // No expression switch, because the mode already settles whether the text is an expression.
    auto* frame = new MarkedEdit({.expressionToggle = false});
    frame->Edit().setToolTip(IDS_TIP_GOTO_FRAME);
    frame->AddPicker(IDS_TIP_GOTO_LABELS);
    // Joins the text and the mode into the one value the edit needs: the label intro gives
    // {"intro", false}, the number 12 gives {"12", true}. On the way back only the text is taken,
    // since the mode belongs to the radio buttons.
    const Via text(
        [](const V& v) {
            return StatementValue{v.frame, v.mode != FrameMode::Label};
        },
        [](V& v, const StatementValue& value) { v.frame = value.text; });
    form.AddControl({}, text, frame).OnShow([](MarkedEdit& edit, const V& v) {
        edit.SetMarkersShown(v.mode == FrameMode::Label);
    });
    return *frame;
}

// Emptying the list first keeps entries of an earlier load from piling up, and the selection must
// wait until the names are there. The cast gives null for a null statement or one that is no
// FrameAddress, and then nothing is selected.
void FillLabelPicker(MarkedEdit& frame, const CActionObj* statement)
{
    frame.Picker()->SetItems({});
    CActionSubDlg::CollectTargetNames(*frame.Picker(), statement);
    if (const auto* address = dynamic_cast<const FrameAddress*>(statement))
        frame.Picker()->SelectItemByText(address->GetFrameText());
}

// Null when the dialog has no script object, so callers have to test the result.
CDocObj* DocumentOf(const CActionSubDlg& dialog)
{
    const CSymbolObj* object = dialog.GetScriptObject();
    return object ? object->GetDocObj() : nullptr;
}

// The scene of that name, compared without regard to case.
const CZanvoObj* FindScene(const CDocObj* movie, const QString& name)
{
    // Lets callers pass the result of DocumentOf untested. The pointer returned below still
    // belongs to the movie and must not be deleted; if several names match, the first child wins.
    if (!movie)
        return nullptr;
    for (const auto& scene : movie->GetChildren()) {
        if (scene->GetName().compare(name, Qt::CaseInsensitive) == 0)
            return scene.get();
    }
    return nullptr;
}

// While inScene is off the form keeps scene empty, and switching it on empties target.
struct GotoValues {
    QString target;
    bool inScene = false;
    QString scene;
    FrameMode mode = FrameMode::Number;
    QString frame;
    bool play = true;
    bool operator==(const GotoValues&) const = default;
};

} // namespace

class CActionGotoFrameDlg : public TargetDlg<CActionGotoFrame, GotoValues> {
public:
    CActionGotoFrameDlg(StatementDialogOwner* owner, QWidget* parent) : TargetDlg(owner, parent, {.listsAll = false})
    {
        // The radio buttons work with numbers, so the flag is mapped to 0 for a target and 1 for a
        // scene.
        const Via inScene([](const GotoValues& v) { return v.inScene ? 1 : 0; },
                          [](GotoValues& v, int on) { v.inScene = on != 0; });
        // The scene choice is open for frame numbers only, in step with AddFrameField, which turns
        // inScene off for labels and skips.
        m_form
            .AddRadios(IDS_GOTO_JUMP_IN, inScene, {{0, IDS_GOTO_IN_TARGET}, {1, IDS_GOTO_IN_SCENE}},
                       RadioGroup::Style::InRow)
            .ChoiceEnabledIf(1, [](const GotoValues& v) { return v.mode == FrameMode::Number; })
            .OnChange([this](GotoValues& v) {
                if (!v.inScene) {
                    v.scene.clear();
                    return;
                }
                v.target.clear();
                const CDocObj* movie = DocumentOf(*this);
                // Starts with the first scene, so that the choice names a real one at once.
                // Without a document or scenes the name is left as it was.
                if (movie && movie->HasChildren())
                    v.scene = movie->GetFirstChild()->GetName();
            });
        AddTargetRow().EnabledIf([](const GotoValues& v) { return !v.inScene; });
        m_scenes = new TextCombo;
        m_scenes->setToolTip(IDS_TIP_GOTO_SCENE);
        // A scene's name is written quoted.
        auto* open = new QLabel;
        auto* close = new QLabel;
        SetMarkerIcons(*open, *close, false);
        m_form.AddWidget(IDS_GOTO_SCENE, open);
        m_form.Beside();
        m_form.AddControl({}, &GotoValues::scene, m_scenes).EnabledIf(&GotoValues::inScene);
        m_form.Beside();
        m_form.AddWidget({}, close);
        m_frame = &AddFrameField(m_form, {{FrameMode::Number, IDS_GOTO_FRAME_NUMBER},
                                          {FrameMode::Label, IDS_GOTO_FRAME_LABEL},
                                          {FrameMode::Skip, IDS_GOTO_SKIP_FRAMES}});
        // Play is listed first but has the value 1, so the mapping must follow the values and not
        // the order of the buttons.
        const Via play([](const GotoValues& v) { return v.play ? 1 : 0; },
                       [](GotoValues& v, int on) { v.play = on != 0; });
        m_form.AddRadios(IDS_GOTO_THEN, play, {{1, IDS_GOTO_AND_PLAY}, {0, IDS_GOTO_AND_STOP}},
                         RadioGroup::Style::InRow);
        EditStatement(
            [](CActionGotoFrame& s) {
                // A copy that may be cleared without touching the statement. The word for the
                // current scene counts as no scene, and must be cleared before inScene is derived
                // from the text being empty or not.
                QString scene = s.GetSceneText();
                if (scene.compare(kCurrentScene, Qt::CaseInsensitive) == 0)
                    scene.clear();
                return GotoValues{s.GetTarget(), !scene.isEmpty(), scene, s.GetMode(), s.GetFrameText(), s.play};
            },
            [](CActionGotoFrame& s, const GotoValues& v) {
                s.SetTarget(v.target);
                // An empty name removes the scene from the statement when the jump goes to a
                // target.
                s.SetScene(v.inScene ? v.scene : QString());
                s.SetMode(v.mode);
                s.SetFrameText(v.frame);
                s.play = v.play;
            });
    }

protected:
    void LoadFromStatement() override
    {
        // The base fills the target chooser and has to be called, or that list would stay empty.
        TargetDlg::LoadFromStatement();
        const CActionGotoFrame* statement = GetEditedStatement();
        FillLabelPicker(*m_frame, statement);
        QStringList scenes;
        const CDocObj* movie = DocumentOf(*this);
        // The list stays empty if there is no statement or document, or if the statement names no
        // scene.
        if (statement && movie && !statement->GetSceneText().isEmpty()) {
            for (const auto& scene : movie->GetChildren())
                scenes.push_back(scene->GetName());
            // Taken before the relative entries are appended, because the tests below need the
            // number of real scenes.
            const qsizetype count = scenes.size();
            const int current = movie->GetChildPosition(movie->GetCurrentScene());
            if (count > 1)
                scenes << kFirstScene << kLastScene;
            // With three scenes, position 0 offers next only, 1 offers both and 2 offers previous
            // only. A negative position offers neither.
            if (current > 0)
                scenes << kPreviousScene;
            if (current >= 0 && current < count - 1)
                scenes << kNextScene;
        }
        m_scenes->SetItems(scenes);
    }

private:
    TextCombo* m_scenes;
    MarkedEdit* m_frame;
};

namespace {

// Has no inScene member, which is what leaves the scene step out of AddFrameField for this dialog.
struct LoadedValues {
    // A target or a scene.
    QString target;
    FrameMode mode = FrameMode::Number;
    QString frame;
    bool operator==(const LoadedValues&) const = default;
};

} // namespace

class CActionIfFrameLoadedDlg : public TargetDlg<CActionIfFrameLoaded, LoadedValues> {
public:
    CActionIfFrameLoadedDlg(StatementDialogOwner* owner, QWidget* parent)
        : TargetDlg(owner, parent, {.listsAll = false, .label = IDS_LOADED_TARGET})
    {
        AddTargetRow();
        m_frame = &AddFrameField(
            m_form, {{FrameMode::Number, IDS_LOADED_FRAME_TO_TEST}, {FrameMode::Label, IDS_LOADED_LABEL_TO_TEST}});
        EditStatement(
            [](CActionIfFrameLoaded& s) {
                // One row stands for both, so a scene, if the statement has one, is shown in place
                // of the target.
                const QString& scene = s.GetSceneText();
                return LoadedValues{scene.isEmpty() ? s.GetTarget() : scene, s.GetMode(), s.GetFrameText()};
            },
            [this](CActionIfFrameLoaded& s, const LoadedValues& v) {
                QString scene;
                QString target = v.target;
                // Text that begins with < is taken as a scene word and kept as typed. Other text
                // is looked up among the scenes, and a match is stored in the document's spelling:
                // scene 2 becomes Scene 2. A scene therefore wins over a target of the same name,
                // and text that matches nothing remains a target.
                if (v.target.startsWith(u'<')) {
                    scene = v.target;
                } else if (const CZanvoObj* named = FindScene(DocumentOf(*this), v.target)) {
                    scene = named->GetName();
                }
                // A scene lies on the main timeline, so the target becomes _root and not the
                // scene's name.
                if (!scene.isEmpty())
                    target = QStringLiteral("_root");
                s.SetTarget(target);
                s.SetScene(scene);
                s.SetMode(v.mode);
                s.SetFrameText(v.frame);
            });
    }

protected:
    void LoadFromStatement() override
    {
        // Targets first, then the labels of the edited statement. The frame edit was created by
        // the constructor, so the pointer is set by now.
        TargetDlg::LoadFromStatement();
        FillLabelPicker(*m_frame, GetEditedStatement());
    }

private:
    MarkedEdit* m_frame;
};

namespace {

const StatementDialogRegistration kTimelineDialogs[] = {
    {{"CActionGotoFrame"}, NewStatementDialog<CActionGotoFrameDlg>},
    {{"CActionIfFrameLoaded"}, NewStatementDialog<CActionIfFrameLoadedDlg>},
};

} // namespace

} // namespace zanvo
