/*
 * Compares font styles and moves them to and from an archive: the face goes first as a line of
 * 16-bit units ended by a line break, then the numbers at fixed places after it.
 */
#include "text/fonts/FontStyle.h"

#include "platform/Archive.h"

namespace zanvo {

namespace {

bool EndsLine(QChar character)
{
    return character == u'\n' || character == u'\r';
}

QString ReadFaceLine(CArchive& ar)
{
    QString face;
    char16_t unit = ar.ReadWord();
    for (; !EndsLine(unit); unit = ar.ReadWord()) {
        // Units past the limit are still read, or the size would be taken from the rest of the
        // face.
        if (face.size() < CFontStyleCore::kMaxFaceLength)
            face += unit;
    }
    if (unit == u'\r')
        ar.ReadWord();
    return face;
}

void WriteFaceLine(CArchive& ar, QString face)
{
    // A line break within the face would end it early on loading.
    face = face.removeIf(EndsLine).left(CFontStyleCore::kMaxFaceLength) + u'\n';
    for (const QChar unit : std::as_const(face))
        ar.WriteWord(unit.unicode());
}

} // namespace

bool CFontStyleCore::operator==(const CFontStyleCore& other) const
{
    return size == other.size && type == other.type && bold == other.bold && italic == other.italic &&
           face.compare(other.face, Qt::CaseInsensitive) == 0;
}

void CFontStyleCore::SerializeWithoutType(CArchive& ar)
{
    if (ar.IsLoading())
        face = ReadFaceLine(ar);
    else
        WriteFaceLine(ar, face);
    ar.Int(size);
    ar.Byte(bold);
    ar.Byte(italic);
}

void CFontStyleCore::Serialize(CArchive& ar)
{
    SerializeWithoutType(ar);
    ar.Byte(type);
}

} // namespace zanvo
