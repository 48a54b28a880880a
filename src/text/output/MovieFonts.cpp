#include "text/output/MovieFonts.h"

#include "model/DocObj.h"
#include "model/output/OutputSupport.h"
#include "text/TextObj.h"
#include "text/fonts/SwfFont.h"

namespace zanvo {

namespace {

// Lower is nearer to the start of the movie.
int RankOf(PlacementKind placement)
{
    switch (placement) {
    case PlacementKind::BeforeMovie:
    case PlacementKind::AtPreloadFrame: return 0;
    case PlacementKind::BeforeScene: return 1;
    default: return 2;
    }
}

// Such a field takes only the characters that its font has, so it must not gain any from other texts.
bool LimitsTyping(const CTextObj& text)
{
    const TextOptions& options = text.GetOptions();
    return text.IsInputText() && !text.IsDeviceText() && !options.password &&
           (options.embedCharFlags & kEmbedEverything) != kEmbedEverything;
}

// The fonts that the texts of one movie share: those that still gather glyphs, and those that are written.
class MovieFonts {
public:
    // The shared font of each font run of the text, in the order of the runs. Without `create` only a font that
    // serves the run already is taken, and a run that has none is given null.
    std::vector<CSwfFont*> FindOrCreateFontsForText(const CSwf& swf, const CTextObj& text, bool create);
    // Those of the texts in the tree that share their fonts in the given way, the movie's library included. A linked
    // instance holds no texts of its own: its symbol's are gathered with the library, or when the symbol is written.
    void CollectFontsOfTree(const CSwf& swf, const CZanvoObj& root, int sharing);
    // Whether the tree holds a text, excluded or not, that shares its fonts in the given way.
    static bool TreeNeedsFonts(const CZanvoObj& root, int sharing);
    // No later than at the given place.
    void WriteCollectedFonts(CSwf& swf, PlacementKind latest);
    int GetWrittenFontCount() const { return static_cast<int>(std::ranges::count_if(m_fonts, &SharedFont::IsWritten)); }

    bool movieFontsWritten = false;

private:
    struct SharedFont {
        bool IsWritten() const { return font->GetCharacterId() != kNotDefined; }

        std::unique_ptr<CSwfFont> font;
        // Of the earliest definition that may use it.
        int rank = 0;
        bool closed = false;
    };

    CSwfFont* FindOrCreateFont(const CSwf& swf, const CTextObj& text, const CSwfFont& wanted, bool create);
    static bool SharesFonts(const CTextObj& text, int sharing);
    // The object and those below it, depth first, until `visit` answers true.
    static bool WalkTree(const CZanvoObj& root, const std::function<bool(const CZanvoObj&)>& visit);
    static bool IsSameTypeface(const CSwf& swf, const CSwfFont& a, const CSwfFont& b);
    static bool CanServe(const CSwf& swf, CSwfFont& written, const CSwfFont& wanted, bool exact);
    static void Merge(CSwfFont& shared, const CSwfFont& wanted);
    // What a run that may not add glyphs takes of a font that still gathers them: only a device font serves it.
    static CSwfFont* TakeWithoutAdding(CSwfFont& shared, const CSwfFont& wanted);

    std::vector<SharedFont> m_fonts;
};

bool MovieFonts::IsSameTypeface(const CSwf& swf, const CSwfFont& a, const CSwfFont& b)
{
    return a.GetSwfName().compare(b.GetSwfName(), Qt::CaseInsensitive) == 0 && a.IsBold() == b.IsBold() &&
           a.IsItalic() == b.IsItalic() && a.IsVertical() == b.IsVertical() &&
           (swf.GetVersion() < kFirstFlashTypeVersion ||
            IsFlashFontType(a.GetFontType()) == IsFlashFontType(b.GetFontType()));
}

bool MovieFonts::CanServe(const CSwf& swf, CSwfFont& written, const CSwfFont& wanted, bool exact)
{
    const auto lacksAlignment = [&](FontType plain) {
        return written.GetFontType() == plain && wanted.GetFontType() != plain;
    };
    if (lacksAlignment(kVectorFont) || (swf.GetVersion() >= kFirstFlashTypeVersion && lacksAlignment(kFlashTypeFont)) ||
        (wanted.IsForTextField() && !written.IsForTextField()))
        return false;
    // A written device font holds no glyphs, so it serves only a run that needs none.
    return wanted.IsDevice() || !written.AddGlyphsFrom(wanted, false, exact);
}

void MovieFonts::Merge(CSwfFont& shared, const CSwfFont& wanted)
{
    if (shared.IsDevice() && !wanted.IsDevice())
        shared.Init(wanted.GetDescription(), wanted.IsForTextField());
    TakeWithoutAdding(shared, wanted);
    if (!wanted.IsDevice())
        shared.AddGlyphsFrom(wanted);
}

CSwfFont* MovieFonts::TakeWithoutAdding(CSwfFont& shared, const CSwfFont& wanted)
{
    if (shared.IsDevice() && !wanted.IsDevice())
        return nullptr;
    if (wanted.GetFontType() == kAlignedVectorFont)
        shared.AlignVectorToPixels();
    else if (wanted.GetFontType() == kAlignedFlashTypeFont)
        shared.AlignFlashTypeToPixels();
    if (wanted.IsForTextField())
        shared.MarkTextField();
    return wanted.IsDevice() ? &shared : nullptr;
}

CSwfFont* MovieFonts::FindOrCreateFont(const CSwf& swf, const CTextObj& text, const CSwfFont& wanted, bool create)
{
    const bool exact = LimitsTyping(text);
    const int rank = RankOf(text.GetDefinitionPlacement());
    auto found = std::ranges::find_if(m_fonts, [&](const SharedFont& shared) {
        if (!IsSameTypeface(swf, *shared.font, wanted))
            return false;
        return shared.IsWritten() ? shared.rank <= rank && CanServe(swf, *shared.font, wanted, exact)
                                  : !exact && !shared.closed;
    });
    if (found == m_fonts.end()) {
        if (!create)
            return nullptr;
        auto font = std::make_unique<CSwfFont>(wanted.GetDescription(), wanted.IsForTextField());
        found = m_fonts.insert(found, {std::move(font), rank, exact});
    }
    if (found->IsWritten())
        return found->font.get();
    if (!create)
        return TakeWithoutAdding(*found->font, wanted);
    Merge(*found->font, wanted);
    found->rank = std::min(found->rank, rank);
    return found->font.get();
}

bool MovieFonts::SharesFonts(const CTextObj& text, int sharing)
{
    return text.GetTextDefinedAs(text.HasComplexEffects()) == kTextAsText && text.GetEffectiveFontSharing() == sharing;
}

bool MovieFonts::WalkTree(const CZanvoObj& root, const std::function<bool(const CZanvoObj&)>& visit)
{
    if (visit(root))
        return true;
    // The movie's library belongs to its tree, though it is held beside the scenes.
    if (const auto* movie = dynamic_cast<const CDocObj*>(&root); movie && WalkTree(movie->GetLibrary(), visit))
        return true;
    return std::ranges::any_of(root.ChildrenOf(), [&](const CZanvoObj* child) { return WalkTree(*child, visit); });
}

bool MovieFonts::TreeNeedsFonts(const CZanvoObj& root, int sharing)
{
    return WalkTree(root, [&](const CZanvoObj& object) {
        const auto* text = dynamic_cast<const CTextObj*>(&object);
        return text && SharesFonts(*text, sharing);
    });
}

std::vector<CSwfFont*> MovieFonts::FindOrCreateFontsForText(const CSwf& swf, const CTextObj& text, bool create)
{
    std::vector<CSwfFont*> fonts = text.GetRunSwfFonts();
    for (CSwfFont*& font : fonts)
        font = FindOrCreateFont(swf, text, *font, create);
    return fonts;
}

void MovieFonts::CollectFontsOfTree(const CSwf& swf, const CZanvoObj& root, int sharing)
{
    WalkTree(root, [&](const CZanvoObj& object) {
        // What an excluded object holds is searched all the same.
        const auto* text = dynamic_cast<const CTextObj*>(&object);
        if (!text || object.IsExcluded())
            return false;
        if (SharesFonts(*text, sharing) &&
            (text->GetKind() != TextKind::Static || text->CountChildrenWithContent() > 0))
            FindOrCreateFontsForText(swf, *text, true);
        // The letters of a text hold no texts.
        return false;
    });
}

void MovieFonts::WriteCollectedFonts(CSwf& swf, PlacementKind latest)
{
    for (SharedFont& shared : m_fonts) {
        if (shared.IsWritten())
            continue;
        const PlacementKind placement =
            shared.rank == RankOf(PlacementKind::BeforeMovie) ? PlacementKind::BeforeMovie : latest;
        const StreamScope outer(swf);
        swf.SelectStreamByPlacement(placement);
        shared.rank = RankOf(placement);
        shared.font->WriteDefinition(swf);
    }
}

} // namespace

void WriteSharedFonts(CSwf& swf, CSymbolObj& scene)
{
    MovieFonts& fonts = swf.State<MovieFonts>();
    fonts.CollectFontsOfTree(swf, scene, kFontsSharedInMovie);
    const CDocObj* movie = scene.GetDocObj();
    if (movie && MovieFonts::TreeNeedsFonts(scene, kFontsSharedInMovie) &&
        !std::exchange(fonts.movieFontsWritten, true))
        fonts.CollectFontsOfTree(swf, *movie, kFontsSharedInMovie);
    fonts.WriteCollectedFonts(swf, PlacementKind::BeforeScene);
    fonts.CollectFontsOfTree(swf, scene, kFontsSharedInScene);
    fonts.WriteCollectedFonts(swf, PlacementKind::BeforeScene);
}

std::vector<CSwfFont*> FindOrCreateFontsForText(CSwf& swf, const CTextObj& text, bool create)
{
    return swf.State<MovieFonts>().FindOrCreateFontsForText(swf, text, create);
}

int GetWrittenFontCount(CSwf& swf)
{
    return swf.State<MovieFonts>().GetWrittenFontCount();
}

std::vector<CSwfFont*> DefineFontsForText(CSwf& swf, const CTextObj& text)
{
    if (IsExport(&swf) && text.GetEffectiveFontSharing() != kFontsNotShared) {
        MovieFonts& shared = swf.State<MovieFonts>();
        std::vector<CSwfFont*> fonts = shared.FindOrCreateFontsForText(swf, text, true);
        shared.WriteCollectedFonts(swf, text.GetDefinitionPlacement());
        return fonts;
    }
    std::vector<CSwfFont*> fonts = text.GetRunSwfFonts();
    for (CSwfFont* font : fonts) {
        if (font->GetCharacterId() == kNotDefined)
            font->WriteDefinition(swf);
    }
    return fonts;
}

} // namespace zanvo
