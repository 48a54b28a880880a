/*
 * One routine serves both reading and writing: the archive's direction decides, so the order of
 * calls in Serialize is the layout of the record. The plain fields come first, then parameter
 * values, children and selection, the last stored as positions among the children that precede it.
 * CloneObject sends the same record through memory, so what Serialize leaves out is missing from a
 * clone as well.
 */
#include "model/ZanvoObj.h"

#include "model/DocObj.h"
#include "model/storage/ObjectStorage.h"
#include "script/objects/ZSObjectBase.h"

#include <QScopedValueRollback>

namespace zanvo {

namespace {

constexpr int kSchema = 18;
constexpr int kSmallestObjectRecord = 2;

// Sorting makes two sets of values comparable whatever order their names are listed in; a null
// handle gives an empty list.
QStringList SortedNames(const ScriptObjectHandle& values)
{
    QStringList names;
    if (values)
        values->ListPropertyNames(names);
    names.sort();
    return names;
}

} // namespace

ZANVO_SERIAL_CLASS(CZanvoObj, kSchema);

void CZanvoObj::Serialize(CArchive& ar)
{
    const CLoadFailObjs guard(ar, *this);
    if (ar.IsLoading())
        ResetToDefaults(false);
    ar.Version(kSchema);
    ar.String(m_name);
    ar.String(m_linkName);

    // A copy is another object; only a movie that is read whole gets its identities back.
    UObjectId id = m_id;
    // The id goes through a local in every archive, so the fields after it are found even where
    // the identity is dropped.
    id.Serialize(ar);
    if (ar.State<MovieArchiveState>().isWholeMovie)
        m_id = id;

    ar.Byte(m_expanded);
    // Placed objects keep their attributes in their own record, beside the passwords.
    if (!IsSymbolObj())
        ar.Word(m_attributes);
    bool isComponent = !m_component.IsEmpty();
    // The flag is stored ahead of the component, so that loading knows whether a component record
    // follows.
    ar.Byte(isComponent);
    if (isComponent)
        m_component.Serialize(ar, !IsUndoSnapshot(ar));
    SerializeParameterValues(ar);
    SerializeChildren(ar);
    SerializeSelection(ar);
}

QString CZanvoObj::GetLoadFailName() const
{
    // Only the name as it was read can be trusted, not what a class makes of its half-read fields.
    const QString name = CZanvoObj::GetName();
    if (IsDocObj() || !GetRuntimeClass())
        return {};
    return name.isEmpty() ? CObject::GetLoadFailName() : name;
}

void CZanvoObj::SerializeParameterValues(CArchive& ar)
{
    QStringList names = SortedNames(m_parameterValues);
    ar.Array(names, [&](QString& name) {
        ar.String(name);
        if (ar.IsStoring()) {
            m_parameterValues->Get(name).Serialize(ar);
            return;
        }
        CZSValue value;
        value.Deserialize(ar);
        // The container is made on demand here, so a record without values does not create one.
        GetParameterValues()->SetProperty(name, value);
    });
}

void CZanvoObj::SerializeChildren(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(GetChildCount());
        for (const CZanvoObj* child : ChildrenOf())
            ar.WriteObject(child);
        return;
    }
    for (int left = ar.ReadCount(kSmallestObjectRecord); left > 0; --left) {
        std::unique_ptr<CZanvoObj> child = ar.ReadObject<CZanvoObj>();
        if (!child || child->IsDocObj() || !AcceptsChild(*child))
            CArchive::Fail(CArchiveException::Cause::BadClass);
        m_children.push_back(std::move(child));
        // LinkChild takes a position, so the child must be in the list first: after the third push
        // the count is 3 and the position 2.
        LinkChild(GetChildCount() - 1);
    }
    OnChildrenReplaced();
}

void CZanvoObj::SerializeSelection(CArchive& ar)
{
    ar.Array(m_selection, [&](CZanvoObj*& child) {
        int position = GetChildPosition(child);
        ar.Int(position);
        if (ar.IsStoring())
            return;
        child = GetChildAt(position);
        if (!child || child->m_selected) {
            // The entry being read leaves the list before the failure, so every entry left behind
            // is a real child with its flag set. A position that occurs twice fails here too,
            // because the first one has already set the flag.
            m_selection.pop_back();
            CArchive::Fail(CArchiveException::Cause::BadIndex);
        }
        child->m_selected = true;
    });
}

std::unique_ptr<CZanvoObj> CZanvoObj::CloneObject() const
{
    CDocObj* movie = GetDocObj();
    bool unused = false;
    // The flag covers both the writing and the reading and gets its former value back on every way
    // out, exceptions included. Without a movie the local takes its place.
    const QScopedValueRollback transferring(movie ? movie->GetActivity().transferring : unused, true);
    CArchive out;
    out.SetDocument(movie);
    out.WriteObject(this);
    CArchive in(out.Data());
    in.SetDocument(movie);
    return in.ReadObject<CZanvoObj>();
}

void CZanvoObj::CopyBaseFrom(const CZanvoObj& other)
{
    if (this == &other)
        return;
    CZanvoObj::SetName(other.m_name);
    m_linkName = other.m_linkName;
    m_expanded = other.m_expanded;
    m_component = other.m_component;
    if (other.m_parameterValues)
        GetParameterValues()->CopyPropertiesFrom(*other.m_parameterValues);
    else
        m_parameterValues.reset();
}

bool CZanvoObj::HasEqualParameterValues(const CZanvoObj& other) const
{
    const QStringList names = SortedNames(m_parameterValues);
    // The names are compared first: if they are equal and not empty, both handles are set, and if
    // both lists are empty the lambda never runs. A null handle therefore equals an empty
    // container.
    return names == SortedNames(other.m_parameterValues) && std::ranges::all_of(names, [&](const QString& name) {
               return m_parameterValues->Get(name) == other.m_parameterValues->Get(name);
           });
}

} // namespace zanvo
