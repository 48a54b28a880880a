/*
 * Hashes passwords, compares them by digest and moves them through an archive. The text itself is
 * never stored.
 */
#include "platform/Password.h"

#include "platform/Archive.h"

#include <QCryptographicHash>

#include <algorithm>

namespace zanvo {

bool CheckPassword(const CPassword& password, const QString& text)
{
    return password.IsEmpty() || password == CPassword(text);
}

CPassword::CPassword(const QString& text)
{
    if (text.isEmpty())
        return;
    // Commas are replaced before hashing, so "a,b" and "a_b" open the same movie.
    const QString hashed = QString(text).replace(u',', u'_');
    const QByteArrayView units(reinterpret_cast<const char*>(hashed.utf16()), hashed.size() * 2);
    std::ranges::copy(QCryptographicHash::hash(units, QCryptographicHash::Sha1), m_digest.emplace().begin());
}

void WritePassword(CArchive& ar, const CPassword& password)
{
    // The leading byte is 1 for no password; 0 announces the raw digest, and ReadPassword relies
    // on that order.
    ar.WriteByte(password.IsEmpty());
    if (const auto& digest = password.GetDigest())
        ar.Write(digest->data(), sizeof *digest);
}

void ReadPassword(CArchive& ar, CPassword& password)
{
    if (ar.ReadByte() != 0) {
        password = {};
        return;
    }
    CPassword::Digest digest;
    ar.Read(digest.data(), sizeof digest);
    password = CPassword(digest);
}

} // namespace zanvo
