/*
 * Stores frame addresses and turns them into script for going to a frame and for testing whether
 * one is loaded. An address is a scene, a mode and one frame text whose meaning depends on the
 * mode. Current records load straight into it; older ones are read into OldRecord, converted by
 * version, then reduced to that one text by TakeOldRecord. Script text is not built from the
 * stored scene and target directly but from the place that NormalizeSceneTarget derives from them
 * and from where the statement stands.
 */
#include "statements/TimelineStatements.h"

#include "model/DocObj.h"
#include "model/symbol/SceneObj.h"
#include "platform/StringTable.h"
#include "platform/names/ScriptText.h"
#include "script/ScriptEvaluation.h"
#include "statements/OldScripts.h"
#include "statements/StatementRecord.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_PLACEHOLDER_FRAME, 0, "`frame`");

bool IsScene(const QString& text, const QString& placeholder)
{
    return text.compare(placeholder, Qt::CaseInsensitive) == 0;
}

QString ConvertOldSceneName(const QString& name)
{
    const std::pair<QString, QString> oldPlaceholders[] = {{"_THIS_SCENE_", kCurrentScene},
                                                           {"_FIRST_SCENE_", kFirstScene},
                                                           {"_LAST_SCENE_", kLastScene},
                                                           {"_NEXT_SCENE_", kNextScene},
                                                           {"_PREV_SCENE_", kPreviousScene}};
    // Placeholders are matched in any letter case and returned before the label clean-up, which is
    // meant for names only.
    for (const auto& [old, placeholder] : oldPlaceholders) {
        if (IsScene(name, old))
            return placeholder;
    }
    return SanitizeLabelName(name);
}

FrameMode CheckMode(int stored)
{
    // Skip has to stay the last mode: one added after it would be refused here on loading.
    if (stored < 0 || stored > static_cast<int>(FrameMode::Skip))
        CArchive::Fail();
    return static_cast<FrameMode>(stored);
}

} // namespace

ZANVO_SERIAL_CLASS(CActionPlay, 1);
ZANVO_SERIAL_CLASS(CActionStop, 1);
ZANVO_SERIAL_CLASS(CActionWait, 1);
ZANVO_SERIAL_CLASS(CActionGotoFrame, 6);
ZANVO_SERIAL_CLASS(CActionIfFrameLoaded, 7);

void CActionWait::Serialize(CArchive& ar)
{
    CActionObj::Serialize(ar);
    quint8 uncheckedVersion = 1;
    // The byte comes before the seconds in the stream, so it has to be passed through even though
    // its value decides nothing.
    ar.Byte(uncheckedVersion);
    ar.Int(seconds);
}

// Old files keep a text for every mode.
struct FrameAddress::OldRecord {
    QString scene;
    int mode = 0;
    QString number = "1";
    QString label;
    bool isExpression = false;
    QString expression;
    QString skip = "0";
    bool isNumeric = true;

    void LoadNumeric(CArchive& ar)
    {
        qint32 frame = 0;
        ar >> scene >> mode >> frame >> label;
        // These records count frames from 0, the script from 1: a stored 0 becomes "1", while -1
        // stays "-1". The sum is 64-bit because adding 1 to the largest qint32 would overflow.
        number = QString::number(frame < 0 ? frame : qint64{frame} + 1);
    }

    void LoadTexts(CArchive& ar)
    {
        ar >> scene >> mode >> number >> label;
        ar.Int(isExpression);
        ar >> expression >> skip;
        isNumeric = false;
    }

    void Convert(const StatementRecord& record, int sceneNamesBelow, Conversions conversions)
    {
        if (!record.Has(sceneNamesBelow))
            scene = ConvertOldSceneName(scene);
        // In number mode the number replaces the stored expression, so TakeOldRecord gets the same
        // frame whether or not the record is flagged as an expression. It is copied before the
        // loop so that both texts are converted.
        if (mode == static_cast<int>(FrameMode::Number))
            expression = number;
        // A label is a name, not script: converting it would part it from its frame.
        for (QString* text : {&number, &expression, &skip})
            record.Convert(*text, conversions);
    }
};

void FrameAddress::TakeOldRecord(const OldRecord& old)
{
    m_keepsPlace = old.isNumeric;
    m_scene = old.scene;
    m_mode = CheckMode(old.mode);
    // An expression takes the place of a label too, and the mode becomes Number so that the script
    // shows it unquoted. A skip keeps its own text.
    if (old.isExpression && m_mode != FrameMode::Skip) {
        m_mode = FrameMode::Number;
        m_frame = old.expression;
    } else {
        m_frame = m_mode == FrameMode::Number ? old.number : m_mode == FrameMode::Label ? old.label : old.skip;
    }
}

void FrameAddress::SerializeAddress(CArchive& ar)
{
    int mode = static_cast<int>(m_mode);
    ar.String(m_scene);
    ar.Int(mode);
    ar.String(m_frame);
    m_mode = CheckMode(mode);
}

void FrameAddress::SetScene(const QString& scene)
{
    m_scene = scene;
    // The new scene must already be in m_scene, since the place is worked out from it. Both halves
    // are then stored, so choosing a scene also replaces the statement's target.
    const Place place = NormalizeSceneTarget();
    m_scene = place.scene;
    m_statement.SetTarget(place.target);
}

void FrameAddress::SetMode(FrameMode mode)
{
    m_mode = mode;
    // Setting the same text again cleans it up as a label name when the new mode is Label.
    SetFrameText(m_frame);
}

void FrameAddress::SetFrameText(const QString& text)
{
    m_frame = m_mode == FrameMode::Label ? SanitizeLabelName(text) : text;
}

void FrameAddress::SetFrameNumber(int frame)
{
    // The mode comes first because SetFrameText would treat the digits as a label name if the mode
    // were still Label.
    m_mode = FrameMode::Number;
    SetFrameText(QString::number(frame));
}

void FrameAddress::SetSkip(int distance)
{
    m_mode = FrameMode::Skip;
    SetFrameText(QString::number(distance));
}

std::optional<int> FrameAddress::GetFrameNumber() const
{
    return m_mode == FrameMode::Number ? EvaluateConstantInt(m_frame) : std::nullopt;
}

std::optional<int> FrameAddress::GetSkipCount() const
{
    return m_mode == FrameMode::Skip ? EvaluateConstantInt(m_frame) : std::nullopt;
}

FrameAddress::Place FrameAddress::NormalizeSceneTarget() const
{
    Place place{m_scene, m_statement.GetTarget()};
    // Addresses from the numeric records keep their scene and target exactly as loaded.
    if (m_keepsPlace)
        return place;
    const bool switched = m_statement.IsInsideSetTarget();
    // A bare frame number in a scene's own script is tied to the current scene, so frame 5 is
    // written as gotoSceneAndPlay with that scene and 5, not as gotoAndPlay(5). A target or an
    // enclosing target switch rules this out.
    if (m_scene.isEmpty() && m_mode == FrameMode::Number && place.target.isEmpty() && !switched &&
        m_statement.HostIsOwnScene())
        place.scene = kCurrentScene;
    // Scenes belong to the main timeline.
    if (!place.scene.isEmpty())
        place.target = switched || m_statement.HostIsPlacedObject(true) ? "_root" : "";
    return place;
}

CActionGotoFrame::CActionGotoFrame(CZanvoObj* parent, FrameMode mode, bool andPlay, const QString& frame,
                                   const QString& scene)
    : CActionObj(parent), FrameAddress(static_cast<CActionObj&>(*this)), play(andPlay)
{
    // The address is taken as given; unlike the setters, this neither cleans up a label nor
    // normalises the scene.
    m_scene = scene;
    m_mode = mode;
    m_frame = frame;
}

void CActionGotoFrame::Serialize(CArchive& ar)
{
    CActionObj::Serialize(ar);
    const auto record = RecordOf(ar, *this);
    if (record.Has(6)) {
        SerializeAddress(ar);
        ar.Int(play);
        return;
    }
    OldRecord old;
    if (record.Has(1, 2))
        old.LoadNumeric(ar);
    else if (record.Has(3))
        old.LoadTexts(ar);
    play = record.Has(1) && ar.ReadInt() != 0;
    // Version 2 stores the skip distance after the play flag, so it can only be read here.
    if (record.Has(2, 2))
        old.skip = QString::number(ar.ReadInt());
    constexpr int kOldNextFrame = 2;
    constexpr int kOldPreviousFrame = 3;
    // Before version 2 the next and previous frame were modes of their own. They become skips of 1
    // and -1 before TakeOldRecord, which reads the mode by today's numbering.
    if (!record.Has(2) && (old.mode == kOldNextFrame || old.mode == kOldPreviousFrame)) {
        old.skip = old.mode == kOldNextFrame ? "1" : "-1";
        old.mode = static_cast<int>(FrameMode::Skip);
    }
    old.Convert(record, 4, {.operatorsBelow = 5, .syntaxBelow = 6});
    TakeOldRecord(old);

    // Labels of old records that start with a digit get an underscore, "12" becoming "_12". The
    // script is taken before and after so that the change can be reported.
    if (m_mode == FrameMode::Label && !m_frame.isEmpty() && m_frame.front() >= u'0' && m_frame.front() <= u'9') {
        const QString before = GetScriptText();
        m_frame.prepend(u'_');
        RecordScriptChange(before, GetScriptText(), record.GetChangeReport());
    }
}

int CActionGotoFrame::GetCommand() const
{
    if (m_mode == FrameMode::Number)
        return play ? kInsertGotoFrameAndPlay : kInsertGotoFrameAndStop;
    if (m_mode == FrameMode::Label)
        return play ? kInsertGotoLabelAndPlay : kInsertGotoLabelAndStop;
    return play ? kSkipAndPlay : kSkipAndStop;
}

CZanvoObj* CActionGotoFrame::GetScriptHost() const
{
    return m_scene.isEmpty() ? CActionObj::GetScriptHost() : FindSceneByName(*this, m_scene);
}

QString CActionGotoFrame::GetScriptText() const
{
    const Place place = NormalizeSceneTarget();
    const auto call = [this](const QString& verb, const QString& arguments = {}) {
        return verb + (play ? "AndPlay(" : "AndStop(") + arguments + ");";
    };
    if (m_mode == FrameMode::Label)
        return place.GetPrefix() + call("goto", QuoteScriptString(m_frame));
    if (m_mode == FrameMode::Skip) {
        const std::optional<int> skip = GetSkipCount();
        // A skip that is not a constant has no value and equals none of these numbers, so it falls
        // through to skipFrame with its text. With play set, -1 gives prevFrameAndPlay(), 1 gives
        // nextFrameAndPlay() and 3 gives skipFrameAndPlay(3).
        if (skip == -1)
            return place.GetPrefix() + call("prevFrame");
        return place.GetPrefix() + (skip == 0 || skip == 1 ? call("nextFrame") : call("skipFrame", m_frame));
    }
    if (place.scene.isEmpty())
        return place.GetPrefix() + call("goto", m_frame);
    // Only frame 1 of a neighbouring scene has the short form; another frame, or one that is not
    // constant, needs gotoScene.
    if (IsScene(place.scene, kPreviousScene) && GetFrameNumber() == 1)
        return call("prevScene");
    if (IsScene(place.scene, kNextScene) && GetFrameNumber() == 1)
        return call("nextScene");
    return call("gotoScene", QuoteScriptString(place.scene) + u',' + m_frame);
}

void CActionIfFrameLoaded::Serialize(CArchive& ar)
{
    CConditionalAction::Serialize(ar);
    const auto record = RecordOf(ar, *this);
    if (record.Has(7)) {
        SerializeAddress(ar);
        return;
    }
    OldRecord old;
    if (record.Has(1, 3))
        old.LoadNumeric(ar);
    else if (record.Has(4))
        old.LoadTexts(ar);
    // Version 2 has one more number here, which is read and dropped to keep the stream in step.
    if (record.Has(2, 2))
        ar.ReadInt();
    old.Convert(record, 5, {.operatorsBelow = 6, .syntaxBelow = 7});
    TakeOldRecord(old);
}

QString CActionIfFrameLoaded::GetEditorText() const
{
    return ScriptTextFor(m_frame.isEmpty() ? IDS_PLACEHOLDER_FRAME.Text() : m_frame);
}

QString CActionIfFrameLoaded::ScriptTextFor(const QString& frame) const
{
    const Place place = NormalizeSceneTarget();
    // Each form leaves the call's parenthesis open, and the return line closes both it and the
    // condition. A skip of 2 without a prefix gives "if (frameLoaded(_currentframe+(2))) {"; the
    // inner parentheses keep an expression such as a?b:c whole.
    QString test = "frameLoaded(" + frame;
    if (m_mode == FrameMode::Label)
        test = "frameLoaded(" + QuoteScriptString(frame);
    else if (m_mode == FrameMode::Skip)
        test = "frameLoaded(_currentframe+(" + frame + u')';
    else if (!place.scene.isEmpty())
        test = "sceneFrameLoaded(" + QuoteScriptString(place.scene) + u',' + frame;
    return "if (" + place.GetPrefix() + test + ")) {";
}

} // namespace zanvo
