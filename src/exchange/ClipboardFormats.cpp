/*
 * Turns a selection of objects, or a script, into bytes for the clipboard and back. An object
 * record has a fixed order: the symbols that the selection depends on, the selection itself, then
 * the mark of the movie it came from. Writer and reader must agree on that order, and both set the
 * movie's transferring flag while they work.
 */
#include "exchange/ClipboardFormats.h"

#include "model/document/ZanvoDoc.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <QSet>

namespace zanvo {

namespace {

using ObjectList = CZanvoObj::SelectionList;

// Tells one open movie from every other.
QString IdentityOf(const CDocObj& movie)
{
    const CZanvoDoc* document = movie.GetDocument();
    return QString("%1.%2").arg(QCoreApplication::applicationPid()).arg(document ? document->GetOpenedAt() : 0);
}

void CollectSymbols(CZanvoObj& user, QSet<const CZanvoObj*>& seen, ObjectList& symbols)
{
    user.ForEachObject([&](const CZanvoObj& object) {
        CZanvoObj* symbol = object.GetLinkTarget();
        if (!symbol || seen.contains(symbol))
            return;
        // Marked before the descent, so a symbol reached twice is listed once. Added after it, so
        // what a symbol uses comes first: an object showing A, which contains B, gives B, then A.
        seen.insert(symbol);
        CollectSymbols(*symbol, seen, symbols);
        symbols.push_back(symbol);
    });
}

void WriteList(CArchive& ar, const ObjectList& objects)
{
    ar.WriteCount(std::ssize(objects));
    for (const CZanvoObj* object : objects)
        ar.WriteObject(object);
}

CZanvoObj::ChildList ReadList(CArchive& ar)
{
    CZanvoObj::ChildList objects;
    for (int left = ar.ReadCount(); left > 0; --left) {
        // A null object counts as damage, so the lists returned hold no nulls.
        if (!objects.emplace_back(ar.ReadObject<CZanvoObj>()))
            CArchive::Fail();
        objects.back()->RenewIds();
    }
    return objects;
}

} // namespace

QByteArray WriteClipboardObjects(CDocObj& movie, const ObjectList& objects)
{
    QSet<const CZanvoObj*> seen;
    ObjectList symbols;
    for (CZanvoObj* object : objects)
        CollectSymbols(*object, seen, symbols);
    // The guard puts the flag back even when an exception leaves the function.
    const QScopedValueRollback transferring(movie.GetActivity().transferring, true);
    CArchive ar;
    ar.SetDocument(&movie);
    WriteList(ar, symbols);
    WriteList(ar, objects);
    QString source = IdentityOf(movie);
    ar.String(source);
    return ar.Data();
}

ClipboardObjects ReadClipboardObjects(CDocObj& movie, const QByteArray& data)
{
    const QScopedValueRollback transferring(movie.GetActivity().transferring, true);
    CArchive ar(data);
    ar.SetDocument(&movie);
    // The braces make the two reads run from left to right, symbols first, as they were written.
    ClipboardObjects read{ReadList(ar), ReadList(ar)};
    QString source;
    ar.String(source);
    read.isFromThisMovie = source == IdentityOf(movie);
    if (!std::ranges::all_of(read.symbols, &CZanvoObj::IsSymbolObj))
        CArchive::Fail();
    return read;
}

QByteArray WriteClipboardScript(const QString& script)
{
    CArchive ar;
    // Both lengths come first: "ab" gives 2 characters and 4 bytes, then one word for each UTF-16
    // unit.
    ar.WriteDword(static_cast<quint32>(script.size()));
    ar.WriteDword(static_cast<quint32>(script.size() * sizeof(char16_t)));
    for (const QChar character : script)
        ar.WriteWord(character.unicode());
    return ar.Data();
}

QString ReadClipboardScript(const QByteArray& data)
{
    CArchive ar(data);
    const quint32 characters = ar.ReadDword();
    const quint32 bytes = ar.ReadDword();
    // 3 characters in 4 bytes are refused, as 4 / 2 leaves room for only 2.
    if (characters > bytes / sizeof(char16_t))
        CArchive::Fail();
    QString script;
    for (quint32 index = 0; index < characters; ++index)
        script += QChar(ar.ReadWord());
    return script;
}

} // namespace zanvo
