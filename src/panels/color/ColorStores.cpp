/*
 * Keeps the colour lists that the pickers offer and turns colours into text and back. The web
 * colours are built once, on first use, from a string of names. They are sorted by name, then
 * copied and sorted by hue, and both searches answer positions in the hue order. The recent
 * colours are not cached: each call reads them from the settings, and adding one rewrites them
 * from the front.
 */
#include "panels/color/ColorStores.h"

#include "geometry/Numbers.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"

#include <algorithm>

namespace zanvo {

namespace {

// The names are matched with kStandardColours by position alone, so their order and number must
// follow that array.
ZANVO_TEXT(IDS_STANDARD_COLOUR_NAMES, 0,
           "Light Blue|Red|Green|Blue|Yellow|Magenta|Cyan|Gray|Black|Orange|Dark Green|Teal|Tan|Brown|Violet|Gold|"
           "Dark Blue|Pink|Lavender|Brick Red|Olive|Peach|Burgundy|Grass Green|Ochre|Purple|Light Gray");

constexpr QRgb kStandardColours[] = {0x4F80FF, 0xFF4F4F, 0x4FFF4F, 0x4F4FFF, 0xFFFF4F, 0xFF4FFF, 0x4FFFFF,
                                     0x808080, 0x000000, 0xFF6600, 0x005500, 0x009999, 0xCC9966, 0x993300,
                                     0x9933FF, 0xFF9900, 0x000088, 0xFF99CC, 0x9999FF, 0x990000, 0x666600,
                                     0xFF9999, 0x990033, 0x99CC00, 0x996600, 0x660066, 0xBBBBBB};

// Each line must end with a space, because neighbouring literals are joined without one. QColor
// looks up every name, so an entry has to be a name that it knows.
constexpr char kWebColourNames[] =
    "AliceBlue AntiqueWhite Aqua Aquamarine Azure Beige Bisque Black BlanchedAlmond Blue BlueViolet Brown BurlyWood "
    "CadetBlue Chartreuse Chocolate Coral CornflowerBlue Cornsilk Crimson Cyan DarkBlue DarkCyan DarkGoldenrod "
    "DarkGray DarkGreen DarkKhaki DarkMagenta DarkOliveGreen DarkOrange DarkOrchid DarkRed DarkSalmon DarkSeaGreen "
    "DarkSlateBlue DarkSlateGray DarkTurquoise DarkViolet DeepPink DeepSkyBlue DimGray DodgerBlue FireBrick "
    "FloralWhite ForestGreen Fuchsia Gainsboro GhostWhite Gold Goldenrod Gray Green GreenYellow Honeydew HotPink "
    "IndianRed Indigo Ivory Khaki Lavender LavenderBlush LawnGreen LemonChiffon LightBlue LightCoral LightCyan "
    "LightGoldenrodYellow LightGreen LightGrey LightPink LightSalmon LightSeaGreen LightSkyBlue LightSlateGray "
    "LightSteelBlue LightYellow Lime LimeGreen Linen Magenta Maroon MediumAquamarine MediumBlue MediumOrchid "
    "MediumPurple MediumSeaGreen MediumSlateBlue MediumSpringGreen MediumTurquoise MediumVioletRed MidnightBlue "
    "MintCream MistyRose Moccasin NavajoWhite Navy OldLace Olive OliveDrab Orange OrangeRed Orchid PaleGoldenrod "
    "PaleGreen PaleTurquoise PaleVioletRed PapayaWhip PeachPuff Peru Pink Plum PowderBlue Purple Red RosyBrown "
    "RoyalBlue SaddleBrown Salmon SandyBrown SeaGreen Seashell Sienna Silver SkyBlue SlateBlue SlateGray Snow "
    "SpringGreen SteelBlue Tan Teal Thistle Tomato Turquoise Violet Wheat White WhiteSmoke Yellow YellowGreen";

// The two settings sections run in parallel: entry 0 of both together makes the newest colour,
// entry 1 the one before it.
constexpr QStringView kRecentColours = u"MRU Colors";
constexpr QStringView kRecentAlphas = u"MRU Alphas";
constexpr std::size_t kMaxRecentColours = 100;
constexpr int kCodeDigits = 6;

// The sort key compares from left to right. False sorts before true, so greys come last. Hues fall
// into 36 groups of ten degrees, and the remainder closes the circle: a hue of 357 gives 35.7,
// rounds to 36 and becomes 0, beside the reds. Within a group, saturation and then brightness
// decide.
auto HueOrder(const NamedColour& named)
{
    constexpr int kBuckets = 36;
    const CColor color(named.color, 255);
    return std::tuple(color.Saturation() == 0, RoundToInt(color.Hue() / 10) % kBuckets,
                      static_cast<int>(256 * color.Saturation()), static_cast<int>(256 * color.Brightness()));
}

// Answers the first match, or -1. Both searches go through here, so their indices refer to the
// same list.
template <class Test>
int FindByHue(Test test)
{
    const auto& colours = NamedColoursByHue();
    const auto found = std::ranges::find_if(colours, test);
    return found == colours.end() ? -1 : static_cast<int>(found - colours.begin());
}

} // namespace

const std::vector<NamedColour>& NamedColours()
{
    static const std::vector<NamedColour> colours = [] {
        std::vector<NamedColour> all;
        for (const QString& name : QString::fromLatin1(kWebColourNames).split(u' '))
            all.push_back({name, CColor(QColor(name)).GetColorRef()});
        std::ranges::sort(all, {}, &NamedColour::name);
        return all;
    }();
    return colours;
}

const std::vector<NamedColour>& NamedColoursByHue()
{
    static const std::vector<NamedColour> colours = [] {
        std::vector<NamedColour> all = NamedColours();
        // Being stable, the sort leaves equal colours in order of name. Aqua and Cyan share a
        // value, so a search by value finds Aqua.
        std::ranges::stable_sort(all, {}, HueOrder);
        return all;
    }();
    return colours;
}

int FindNamedColourByName(QStringView name)
{
    return FindByHue([name](const NamedColour& named) { return name.compare(named.name, Qt::CaseInsensitive) == 0; });
}

int FindNamedColourByValue(ColorRef color)
{
    return FindByHue([color](const NamedColour& named) { return named.color == color; });
}

std::vector<NamedColour> StandardColours()
{
    const QStringList names = IDS_STANDARD_COLOUR_NAMES.Text().split(u'|');
    std::vector<NamedColour> colours;
    // The size of the list so far is the index of the next name. Past the last name, value()
    // answers an empty string instead of failing.
    for (const QRgb rgb : kStandardColours)
        colours.push_back({names.value(std::ssize(colours)), CColor::FromArgb(rgb).GetColorRef()});
    return colours;
}

std::vector<CColor> RecentColours()
{
    std::vector<CColor> colours;
    for (std::size_t i = 0; i < kMaxRecentColours; ++i) {
        // An entry that was never written reads as white.
        const QString entry = QString::number(i);
        // The default of -1 sets every bit of the colour, which is where the white comes from. A
        // missing alpha counts as opaque.
        const CColor color(static_cast<ColorRef>(GetProfileInt(kRecentColours, entry, -1)),
                           GetProfileInt(kRecentAlphas, entry, 255));
        // All the unwritten entries give the same white, which is therefore added once. Empty
        // settings yield a list of one colour.
        if (std::ranges::find(colours, color) == colours.end())
            colours.push_back(color);
    }
    return colours;
}

void AddRecentColour(const CColor& color)
{
    std::vector<CColor> colours = RecentColours();
    // The stored entries were rebuilt from whole channel values, so the new colour is reduced to
    // its ARGB value before it is compared with them.
    std::erase(colours, CColor::FromArgb(color.GetArgb()));
    colours.insert(colours.begin(), color);
    // With 100 different colours stored, a new one makes 101. The limit then leaves out the last,
    // which is the oldest.
    for (std::size_t i = 0; i < std::min(colours.size(), kMaxRecentColours); ++i) {
        WriteProfileInt(kRecentColours, QString::number(i), static_cast<int>(colours[i].GetColorRef()));
        WriteProfileInt(kRecentAlphas, QString::number(i), colours[i].Alpha());
    }
}

QString DescribeColour(const CColor& color)
{
    const QString code = u'#' + ColourCode(color);
    // The index belongs to NamedColoursByHue and must not be used with NamedColours. Pure red
    // gives "Red #FF0000"; alpha has no part in the text.
    const int index = FindNamedColourByValue(color.GetColorRef());
    return index < 0 ? code : NamedColoursByHue()[static_cast<std::size_t>(index)].name + u' ' + code;
}

QString ColourCode(const CColor& color)
{
    return color.ToQColor().name().mid(1).toUpper();
}

ColorRef ParseColourCode(const QString& text)
{
    QRgb rgb = 0;
    // The # goes before the digits are counted, so "#FF8000" keeps all six. Six digits fill 24
    // bits. Shorter input is not stretched: "F80" is read as 000F80, and empty text as black.
    for (const QChar character : text.trimmed().remove(u'#').left(kCodeDigits)) {
        const qsizetype digit = QStringView(u"0123456789abcdef").indexOf(character.toLower());
        if (digit < 0)
            break;
        rgb = rgb << 4 | static_cast<QRgb>(digit);
    }
    return CColor::FromArgb(rgb).GetColorRef();
}

} // namespace zanvo
