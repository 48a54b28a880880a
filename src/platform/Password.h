#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace zanvo {

class CArchive;

// A protection password as movies keep it: either none, or the digest of its text.
class CPassword {
public:
    using Digest = std::array<uint8_t, 20>;

    CPassword() = default;
    explicit CPassword(const QString& text);
    explicit CPassword(const Digest& digest) : m_digest(digest) {}

    bool IsEmpty() const { return !m_digest; }
    const std::optional<Digest>& GetDigest() const { return m_digest; }
    bool operator==(const CPassword&) const = default;

private:
    std::optional<Digest> m_digest;
};

// Whether `text` opens what `password` protects: always when there is no password.
bool CheckPassword(const CPassword& password, const QString& text);

void WritePassword(CArchive& ar, const CPassword& password);
void ReadPassword(CArchive& ar, CPassword& password);

} // namespace zanvo
