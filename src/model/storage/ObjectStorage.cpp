#include "model/storage/ObjectStorage.h"

#include "model/DocObj.h"

#include <exception>

namespace zanvo {

namespace {

// Innermost first, as unwinding meets them.
thread_local QStringList t_failedObjects;
thread_local const CZanvoObj* t_lastFailedObject = nullptr;

} // namespace

CDocObj* GetArchiveDocObj(const CArchive& ar)
{
    return dynamic_cast<CDocObj*>(ar.GetDocument());
}

bool IsUndoSnapshot(const CArchive& ar)
{
    const CDocObj* movie = GetArchiveDocObj(ar);
    return movie && movie->IsUndoSnapshot();
}

CLoadFailObjs::CLoadFailObjs(const CArchive& ar, const CZanvoObj& object)
    : m_object(ar.IsLoading() ? &object : nullptr), m_exceptionsAtStart(m_object ? std::uncaught_exceptions() : 0)
{
}

CLoadFailObjs::~CLoadFailObjs()
{
    // Each class level of an object has a guard of its own.
    if (!m_object || std::uncaught_exceptions() == m_exceptionsAtStart || m_object == t_lastFailedObject)
        return;
    t_lastFailedObject = m_object;
    // The object is half read, so only its stored name can be trusted.
    const QString name = m_object->CZanvoObj::GetName();
    const CRuntimeClass* kind = m_object->GetRuntimeClass();
    if (!m_object->IsDocObj() && kind)
        t_failedObjects.prepend(name.isEmpty() ? kind->Name() : name);
}

QString CLoadFailObjs::TakeFailedPath()
{
    t_lastFailedObject = nullptr;
    return std::exchange(t_failedObjects, {}).join(u" / ");
}

} // namespace zanvo
