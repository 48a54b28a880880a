#include "statements/events/EventKinds.h"

#include "model/movie/CopyNames.h"
#include "model/symbol/SceneObj.h"
#include "script/ScriptParsing.h"
#include "statements/StatementRecord.h"

namespace zanvo {

constexpr int kFrameEventVersion = 2;
constexpr int kEnterFrameEventVersion = 2;
ZANVO_SERIAL_CLASS(CEventAtFrame, kFrameEventVersion);
ZANVO_SERIAL_CLASS(CEventEnterFrame, kEnterFrameEventVersion);
ZANVO_SERIAL_CLASS(CEventLoad, 1);
ZANVO_SERIAL_CLASS(CEventInit, 1);
ZANVO_SERIAL_CLASS(CEventChanged, 1);
ZANVO_SERIAL_CLASS(CEventFunction, 1);

void CEventAtFrame::Serialize(CArchive& ar)
{
    CEventObj::Serialize(ar);
    const StatementRecord record(ar, *this, kFrameEventVersion);
    int frame = m_frame;
    if (record.Has(1))
        ar.Int(frame);
    if (IsAtFrameEvent())
        m_frame = std::min(frame, CEffectObj::kMaxFrame);
    if (record.Has(2))
        ar.Dword(m_afterPlacedObjects);
    else
        m_afterPlacedObjects = IsAtFrameEvent();
}

void CEventAtFrame::CopyEventFrom(const CEventObj& other)
{
    CEventObj::CopyEventFrom(other);
    if (IsAtFrameEvent() && other.IsAtFrameEvent()) {
        m_frame = other.GetFrame();
        m_afterPlacedObjects = other.GetAfterPlacedObjectEvents();
    }
    MarkDeclarationsDirty();
}

QString CEventAtFrame::GetHeaderText() const
{
    return QStringLiteral("onFrame (%1%2)")
        .arg(m_frame >= 0 ? m_frame + 1 : m_frame)
        .arg(m_afterPlacedObjects ? ", afterPlacedObjectEvents" : "");
}

void CEventAtFrame::SetFrame(int frame)
{
    if (IsAtFrameEvent())
        ChangeSetting(m_frame, std::min(frame, CEffectObj::kMaxFrame));
}

ScriptLabelScan CEventAtFrame::GetDeclaredNames() const
{
    if (!m_declarations) {
        // The scan may come back here, looking for a label.
        m_declarations.emplace();
        m_declarations = ScanLabels();
    }
    return *m_declarations;
}

int CEventAtFrame::GetSoundCount() const
{
    if (!m_soundCount)
        m_soundCount = CountSounds();
    return *m_soundCount;
}

bool CEventAtFrame::EmitAtFrame(CSwf& swf, int frame, int, quint32*)
{
    return IsAtFrameEvent() && (frame != m_frame || EmitAsActionBlock(swf));
}

void CEventAtFrame::OnAddedToSelection()
{
    CEventObj::OnAddedToSelection();
    if (CSceneObj* timeline = m_frame >= 0 ? FindTimelineAncestor() : nullptr)
        timeline->SetCurrentFrame(m_frame, true);
}

void CEventLoad::Serialize(CArchive& ar)
{
    CEventAtFrame::Serialize(ar);
    ar.Version(1);
}

void CEventInit::Serialize(CArchive& ar)
{
    CEventAtFrame::Serialize(ar);
    ar.Version(1);
}

void CEventEnterFrame::Serialize(CArchive& ar)
{
    CEventAtFrame::Serialize(ar);
    const StatementRecord record(ar, *this, kEnterFrameEventVersion);
    if (record.Has(2))
        ar.Dword(m_includingFirstFrame);
    else
        m_includingFirstFrame = true;
}

void CEventEnterFrame::CopyEventFrom(const CEventObj& other)
{
    CEventAtFrame::CopyEventFrom(other);
    m_includingFirstFrame = other.GetIncludingFirstFrame();
}

QString CEventEnterFrame::GetHeaderText() const
{
    return m_includingFirstFrame ? "onSelfEvent (enterFrame, includingFirstFrame)" : "onSelfEvent (enterFrame)";
}

void CEventChanged::Serialize(CArchive& ar)
{
    CEventAtFrame::Serialize(ar);
    ar.Version(1);
}

QString CEventChanged::GetHeaderText() const
{
    return m_self ? "onSelfEvent (changed)" : "on (changed)";
}

void CEventFunction::Serialize(CArchive& ar)
{
    CEventAtFrame::Serialize(ar);
    const StatementRecord record(ar, *this, 1);
    if (!record.Has(1))
        return;
    ar.String(m_functionName);
    ar.Array(m_arguments, [&](QString& argument) { ar.String(argument); });
}

void CEventFunction::CopyEventFrom(const CEventObj& other)
{
    CEventAtFrame::CopyEventFrom(other);
    if (const auto* function = dynamic_cast<const CEventFunction*>(&other)) {
        m_functionName = function->m_functionName;
        m_arguments = function->m_arguments;
    }
}

void CEventFunction::ClearArguments()
{
    if (!m_arguments.isEmpty())
        ChangeSetting(m_arguments, QStringList());
}

void CEventFunction::AddArgument(const QString& argument)
{
    QStringList arguments = m_arguments;
    arguments.append(argument);
    ChangeSetting(m_arguments, arguments);
}

QString CEventFunction::GetSignatureText() const
{
    return (m_functionName.isEmpty() ? IDS_NAME_UNNAMED.Text() : m_functionName) + u'(' + m_arguments.join(u',') + u')';
}

QStringList CEventFunction::GetArgumentNames() const
{
    QStringList names;
    for (const QString& argument : m_arguments)
        names.append(ParseNameFromText(argument));
    return names;
}

} // namespace zanvo
