#pragma once

#include <QStringList>

#include <map>
#include <memory>

struct FT_FaceRec_;
struct FT_GlyphSlotRec_;
struct FT_LibraryRec_;

namespace zanvo {

// The scalable families, sorted. A family with the metrics of a well-known one is listed under that name as well.
const QStringList& GetInstalledFonts();
// How a family's outlines are stored; a well-known name answers for the family that has its metrics.
enum class FontFormat {
    TrueType,
    // PostScript outlines, bare or inside an OpenType file.
    OtherOutline,
    NotInstalled,
};
FontFormat GetInstalledFontFormat(const QString& face);
// Letter case counts.
bool IsFontInstalled(const QString& face);
// The installed family that the system shows in place of the face; empty when it has no scalable font.
QString FindSubstituteFont(const QString& face);
// The system has the family, but only as bitmaps of fixed sizes, which give no outlines.
bool IsBitmapOnlyFont(const QString& face);

// The font that best matches a family and style, at one size, and behind it those that add characters.
class FontFaces {
public:
    // One pixel for each unit of a face's own em square.
    static constexpr int kDesignSize = 0;

    FontFaces(const QString& face, bool bold, bool italic, int pixelHeight);
    ~FontFaces();
    Q_DISABLE_COPY_MOVE(FontFaces)

    // Null when the system has no scalable font.
    FT_FaceRec_* Main() const { return m_main; }
    // The main face when no font has the character.
    FT_FaceRec_* FaceWith(char32_t character);
    // Thickens and slants the glyph when its face lacks the style. Null on failure.
    FT_GlyphSlotRec_* LoadGlyph(FT_FaceRec_* face, unsigned index, int flags) const;

private:
    struct Matches;

    static std::shared_ptr<Matches> FindMatches(const QString& face, bool bold, bool italic);
    FT_FaceRec_* FaceAt(int position);

    bool m_bold;
    bool m_italic;
    int m_pixelHeight;
    std::shared_ptr<Matches> m_matches;
    FT_LibraryRec_* m_library = nullptr; // Owns the faces.
    std::map<int, FT_FaceRec_*> m_faces;
    FT_FaceRec_* m_main = nullptr;
};

} // namespace zanvo
