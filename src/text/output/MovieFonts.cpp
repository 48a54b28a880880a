#include "text/output/MovieFonts.h"

#include "model/DocObj.h"
#include "model/output/OutputSupport.h"
#include "text/TextObj.h"
#include "text/fonts/SwfFont.h"

#include <set>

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
    // The shared font of each font run of the text, in the order of the runs.
    std::vector<CSwfFont*> FindOrCreateFontsForText(const CSwf& swf, const CTextObj& text);
    // Those of the texts in the tree, library symbols included, that share their fonts in the given way.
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

    CSwfFont& FindOrCreateFont(const CSwf& swf, const CTextObj& text, const CSwfFont& wanted);
    static bool SharesFonts(const CTextObj& text, int sharing);
    // Each object once, library symbols included, until `visit` answers true.
    static void WalkTree(const CZanvoObj& root, const std::function<bool(const CZanvoObj&)>& visit);
    static bool IsSameTypeface(const CSwf& swf, const CSwfFont& a, const CSwfFont& b);
    static bool CanServe(const CSwf& swf, CSwfFont& written, const CSwfFont& wanted, bool exact);
    static void Merge(CSwfFont& shared, const CSwfFont& wanted);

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
    return wanted.IsDevice() || (!written.IsDevice() && !written.AddGlyphsFrom(wanted, false, exact));
}

void MovieFonts::Merge(CSwfFont& shared, const CSwfFont& wanted)
{
    if (shared.IsDevice() && !wanted.IsDevice())
        shared.Init(wanted.GetDescription(), wanted.IsForTextField());
    if (wanted.GetFontType() == kAlignedVectorFont)
        shared.AlignVectorToPixels();
    else if (wanted.GetFontType() == kAlignedFlashTypeFont)
        shared.AlignFlashTypeToPixels();
    if (wanted.IsForTextField())
        shared.MarkTextField();
    if (!wanted.IsDevice())
        shared.AddGlyphsFrom(wanted);
}

CSwfFont& MovieFonts::FindOrCreateFont(const CSwf& swf, const CTextObj& text, const CSwfFont& wanted)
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
        auto font = std::make_unique<CSwfFont>(wanted.GetDescription(), wanted.IsForTextField());
        found = m_fonts.insert(found, {std::move(font), rank, exact});
    }
    if (!found->IsWritten()) {
        Merge(*found->font, wanted);
        found->rank = std::min(found->rank, rank);
    }
    return *found->font;
}

bool MovieFonts::SharesFonts(const CTextObj& text, int sharing)
{
    return text.GetTextDefinedAs(text.HasComplexEffects()) == kTextAsText && text.GetEffectiveFontSharing() == sharing;
}

void MovieFonts::WalkTree(const CZanvoObj& root, const std::function<bool(const CZanvoObj&)>& visit)
{
    std::set<const CZanvoObj*> masters;
    const std::function<bool(const CZanvoObj&)> walk = [&](const CZanvoObj& object) {
        if (visit(object))
            return true;
        if (const CZanvoObj* master = object.ResolveLinkChain();
            master && masters.insert(master).second && walk(*master))
            return true;
        return std::ranges::any_of(object.ChildrenOf(), [&](const CZanvoObj* child) { return walk(*child); });
    };
    walk(root);
}

bool MovieFonts::TreeNeedsFonts(const CZanvoObj& root, int sharing)
{
    bool needs = false;
    WalkTree(root, [&](const CZanvoObj& object) {
        const auto* text = dynamic_cast<const CTextObj*>(&object);
        needs = text && SharesFonts(*text, sharing);
        return needs;
    });
    return needs;
}

std::vector<CSwfFont*> MovieFonts::FindOrCreateFontsForText(const CSwf& swf, const CTextObj& text)
{
    std::vector<CSwfFont*> fonts = text.GetRunSwfFonts();
    for (CSwfFont*& font : fonts)
        font = &FindOrCreateFont(swf, text, *font);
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
            FindOrCreateFontsForText(swf, *text);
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

int GetWrittenFontCount(CSwf& swf)
{
    return swf.State<MovieFonts>().GetWrittenFontCount();
}

std::vector<CSwfFont*> DefineFontsForText(CSwf& swf, const CTextObj& text)
{
    if (IsExport(&swf) && text.GetEffectiveFontSharing() != kFontsNotShared) {
        MovieFonts& shared = swf.State<MovieFonts>();
        std::vector<CSwfFont*> fonts = shared.FindOrCreateFontsForText(swf, text);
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
