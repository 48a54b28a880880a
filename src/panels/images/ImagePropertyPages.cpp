/*
 * Builds four pages that edit one bitmap, the sheet's working bitmap, through small value structs.
 * A page's constructor describes its controls to a form, tying them to the struct's fields, and
 * then hands the form two functions: the first reads the bitmap into a struct, the second writes a
 * struct back. The writer ends with Changed(), through which the sheet refreshes its previews. The
 * pages hold no copy of the bitmap and meet only in its settings. The compression mode, chosen on
 * the export page, also decides whether the other three pages can be edited.
 */
#include "panels/images/ImagePropertyPages.h"

#include "codecs/PixelProcessing.h"
#include "framework/controls/NumberEdit.h"
#include "framework/look/Icons.h"
#include "images/BitsCore.h"
#include "panels/color/ColorButton.h"
#include "panels/images/ImagePropertiesDialog.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QSlider>
#include <QTimer>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_PAGE_EXPORT, 0, "Export");
ZANVO_TEXT(IDS_PAGE_APPEARANCE, 0, "Appearance");
ZANVO_TEXT(IDS_PAGE_EFFECTS, 0, "Effects");
ZANVO_TEXT(IDS_PAGE_CROP, 0, "Crop");

ZANVO_TEXT(IDS_IMAGE_BRIGHTNESS, 0, "Brightness");
ZANVO_TEXT(IDS_IMAGE_CONTRAST, 0, "Contrast");
ZANVO_TEXT(IDS_IMAGE_MIDTONES, 0, "Midtones");
ZANVO_TEXT(IDS_IMAGE_HUE, 0, "Hue");
ZANVO_TEXT(IDS_IMAGE_SATURATION, 0, "Saturation");
ZANVO_TEXT(IDS_IMAGE_LIGHTNESS, 0, "Lightness");
ZANVO_TEXT(IDS_TIP_BRIGHTNESS, 1449, "Adjust the overall brightness of the image");
ZANVO_TEXT(IDS_TIP_CONTRAST, 1451, "Adjust the overall contrast of the image");
ZANVO_TEXT(IDS_TIP_MIDTONES, 1488, "Adjust the midtones of the image");
ZANVO_TEXT(IDS_TIP_HUE, 1489, "Adjust the overall hue of the image");
ZANVO_TEXT(IDS_TIP_SATURATION, 1503,
           "Adjust the color saturation of the image (a value of zero makes the image grayscale)");
ZANVO_TEXT(IDS_TIP_LIGHTNESS, 1493, "Adjust the overall lightness of the image");

ZANVO_TEXT(IDS_CROP_LEFT, 0, "Left");
ZANVO_TEXT(IDS_CROP_TOP, 0, "Top");
ZANVO_TEXT(IDS_CROP_RIGHT, 0, "Right");
ZANVO_TEXT(IDS_CROP_BOTTOM, 0, "Bottom");
ZANVO_TEXT(IDS_PIXELS_UNIT, 0, "pixels");
ZANVO_TEXT(IDS_CROP_TOO_SMALL, 6056, "You cannot crop an image to less than 1x1 pixel");
ZANVO_TEXT(IDS_IMPORTED_AS, 0, "Imported");
ZANVO_TEXT(IDS_EXPORTED_AS, 0, "Exported");

ZANVO_TEXT(IDS_FILTER_NONE, 0, "None");
ZANVO_TEXT(IDS_FILTER_BLUR, 0, "Blur");
ZANVO_TEXT(IDS_FILTER_SHARPEN, 0, "Sharpen");
ZANVO_TEXT(IDS_FILTER_ENGRAVE, 0, "Engrave");
ZANVO_TEXT(IDS_FILTER_EMBOSS, 0, "Emboss");
ZANVO_TEXT(IDS_FILTER_EDGES, 0, "Edges");
ZANVO_TEXT(IDS_FILTER_MAXIMUM, 0, "Maximum");
ZANVO_TEXT(IDS_FILTER_MINIMUM, 0, "Minimum");
ZANVO_TEXT(IDS_FILTER_NOISE, 0, "Noise");
ZANVO_TEXT(IDS_FILTER_DESPECKLE, 0, "Despeckle");
ZANVO_TEXT(IDS_FILTER, 0, "Filter");
ZANVO_TEXT(IDS_FILTER_MIX, 0, "Mix");

ZANVO_TEXT(IDS_PRELOAD, 0, "Preload");
ZANVO_TEXT(IDS_TIP_PRELOAD, 2139, "How or if to preload the content");
ZANVO_TEXT(IDS_PRELOAD_DISABLED, 0, "Disabled");
ZANVO_TEXT(IDS_PRELOAD_BEFORE_SCENE, 0, "Before Scene");
ZANVO_TEXT(IDS_PRELOAD_BEFORE_MOVIE, 0, "Before Movie");
ZANVO_TEXT(IDS_PRELOAD_FRAME, 0, "In Preload Frame");
ZANVO_TEXT(IDS_PRELOAD_OBJECT_DEFAULT, 0, "Object Default");
ZANVO_TEXT(IDS_ALLOW_SMOOTHING, 0, "Allow smoothing");
ZANVO_TEXT(IDS_TIP_ALLOW_SMOOTHING, 1065, "Allow the image to be smoothed (antialiased)");
ZANVO_TEXT(IDS_TILED, 0, "Tiled");
ZANVO_TEXT(IDS_COMPRESSION, 0, "Compression");
ZANVO_TEXT(IDS_TIP_COMPRESSION, 1828, "What sort of image compression do you want");
ZANVO_TEXT(IDS_JPEG_QUALITY, 2834, "JPEG quality");
ZANVO_TEXT(IDS_OVERRIDE_QUALITY, 0, "Override export settings");
ZANVO_TEXT(IDS_TIP_OVERRIDE_QUALITY, 2077,
           "Ignore the image quality settings for the current scene and movie in Export panel");
ZANVO_TEXT(IDS_TRANSPARENT, 2835, "Transparency");
ZANVO_TEXT(IDS_TRANSPARENT_COLOUR, 0, "Transparent colour");
ZANVO_TEXT(IDS_TIP_TRANSPARENT_ON, 2686, "Set a color (or range of colors) to be treated as transparent");
ZANVO_TEXT(IDS_COLOUR, 2836, "Colour");
ZANVO_TEXT(IDS_TIP_TRANSPARENT_COLOUR, 2687, "The color to be made transparent");
ZANVO_TEXT(IDS_TOLERANCE, 2673, "Tolerance");
ZANVO_TEXT(IDS_TIP_TOLERANCE, 2672,
           "How close to the specified color is counted as transparent, zero means exact match only");
ZANVO_TEXT(IDS_RESOLUTION, 2837, "Resolution");
ZANVO_TEXT(IDS_TIP_RESOLUTION, 1502, "Adjust the resolution to a percentage of imported size");
ZANVO_TEXT(IDS_PERCENT_UNIT, 0, "%");

ZANVO_TEXT(IDS_COMPRESS_AS_IMPORTED, 33529, "As imported");
// This text has one part, while the other compression texts have two, parted by a line break:
// first the long prompt, then the short name.
ZANVO_TEXT(IDS_COMPRESS_BEST, 34562,
           "Automatically choose the best format without reducing the quality more than you have specified\nBest");
ZANVO_TEXT(IDS_COMPRESS_ALLOW_8, 34805,
           "Choose the best format, but allow 8bpp format even if this reduces the number of colors\nAllow 8bpp");
ZANVO_TEXT(IDS_COMPRESS_ALLOW_16, 34804,
           "Choose the best format, but allow 16bpp format even if this reduces the range of colors\nAllow 16bpp");
ZANVO_TEXT(IDS_COMPRESS_SMALLEST, 34694,
           "Choose the best format, but allow 8bpp or 16bpp format even if this reduces the number or range of "
           "colors\nSmallest");
ZANVO_TEXT(IDS_COMPRESS_FORCE_8, 34523,
           "Force the movie to export in 8-bits per pixel ZIP compressed format - this may increase file size\nForce "
           "8bpp");
ZANVO_TEXT(IDS_COMPRESS_FORCE_16, 34505,
           "Force the movie to export in 16-bits per pixel ZIP compressed format (if possible) - this may increase "
           "file size\nForce 16bpp");
ZANVO_TEXT(IDS_COMPRESS_FORCE_32, 34514,
           "Force the movie to export in 32-bits per pixel ZIP compressed format - this may increase file size\nForce "
           "32bpp");
ZANVO_TEXT(IDS_COMPRESS_FORCE_JPEG, 34511,
           "Force the movie to export in 24 or 32-bits per pixel JPEG compressed format - this may increase file "
           "size\nForce JPEG");

// The compression menu: each row sets the mode and its two flags; "as imported" keeps the flags.
struct CompressionRow {
    const ResString& text;
    int mode;
    bool allowPalette;
    bool allowRgb15;
};

// The position in this table is the value that ExportValues::compression holds, so reordering the
// rows changes what its default of 1, now the "Best" row, stands for. The bound 8 in the export
// page's constructor is the last row here and has to grow with the table.
const CompressionRow kCompressionRows[] = {
    {IDS_COMPRESS_AS_IMPORTED, kCompressionAsImported, false, false},
    {IDS_COMPRESS_BEST, kCompressionAutomatic, false, false},
    {IDS_COMPRESS_ALLOW_8, kCompressionAutomatic, true, false},
    {IDS_COMPRESS_ALLOW_16, kCompressionAutomatic, false, true},
    {IDS_COMPRESS_SMALLEST, kCompressionAutomatic, true, true},
    {IDS_COMPRESS_FORCE_8, kCompressionLossless8, false, false},
    {IDS_COMPRESS_FORCE_16, kCompressionLossless16, false, false},
    {IDS_COMPRESS_FORCE_32, kCompressionLossless32, false, false},
    {IDS_COMPRESS_FORCE_JPEG, kCompressionJpeg, false, false},
};
constexpr int kAsImportedRow = 0;

// Takes what follows the last line break, so "...than you have specified\nBest" gives "Best". A
// text without a break, such as "As imported", comes back whole.
QString ShortName(const ResString& text)
{
    return text.Text().section(u'\n', -1);
}

// Takes what stands before the first line break. For a text without one this equals ShortName, so
// that row's tool tip repeats its label.
QString Prompt(const ResString& text)
{
    return text.Text().section(u'\n', 0, 0);
}

// A value typed or stepped in an edit, with a slider beside it that takes effect when it is let go. While the
// slider is dragged the edit shows where it is.
template <class V, class Member>
void AddEditAndSlider(Form<V>& form, const char* name, const QString& label, Member member, int minimum, int maximum,
                      int tick, const QString& tip = {}, const QString& unit = {})
{
    // Edit and slider are tied to the same member, so the form has one value for both and a change
    // through either goes into the same field.
    auto edit = form.Add(label, member).Range(minimum, maximum).Step(1).Name(name);
    NumberEdit* number = edit.Widget();
    if (!tip.isEmpty())
        edit.Tip(tip);
    if (!unit.isEmpty())
        edit.Unit(unit);
    form.Beside();
    // The slider's name comes from the edit's: "quality" gets a "qualitySlider" beside it. The two
    // names have to differ for either control to be found by name.
    QSlider* slider = form.AddSlider({}, member, minimum, maximum).Name(QByteArray(name) + "Slider").Widget();
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(tick);
    slider->setPageStep(tick);
    slider->setMinimumWidth(140);
    // Qt sends sliderMoved only while the user drags, so a position set by the program does not
    // come through here. The number edit is the connection's context, which ends the connection
    // when the edit is destroyed.
    QObject::connect(slider, &QSlider::sliderMoved, number, [number](int position) { number->SetValue(position); });
}

// Steps of a spin held down with the mouse are taken together once the button is let go, so that a held arrow does
// not process the picture at every step.
class ApplyOnRelease : public QObject {
public:
    // The edit becomes the parent and deletes this object with itself. That is why callers create
    // one with new and keep no pointer to it.
    explicit ApplyOnRelease(NumberEdit& edit) : QObject(&edit), m_edit(edit) { edit.installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const bool press = event->type() == QEvent::MouseButtonPress;
        // The type is tested before the cast, because only press and release events are known here
        // to be mouse events. Other events and other buttons pass through untouched.
        if ((!press && event->type() != QEvent::MouseButtonRelease) ||
            static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        if (press) {
            // From here the spin box goes on stepping and showing its number, but its signals
            // reach nobody until the left button is released.
            m_edit.blockSignals(true);
        } else if (m_edit.signalsBlocked()) {
            // The release itself still belongs to the spin box, which stops its repeating first.
            QTimer::singleShot(0, &m_edit, [edit = &m_edit] {
                // Unblocking has to come first, or the one Stepped that stands for the whole run
                // of steps would be swallowed as well. A single click takes the same path and
                // gives one Stepped too.
                edit->blockSignals(false);
                emit edit->Stepped();
            });
        }
        // The event is passed on in every case, since the spin box itself must see the press and
        // the release to start and stop its stepping.
        return false;
    }

private:
    NumberEdit& m_edit;
};

} // namespace

ImagePropertiesBaseDlg::ImagePropertiesBaseDlg(ImagePropertiesDialog& sheet, const QString& title)
    : CXPropertyPage(title), m_sheet(sheet)
{
}

// Can be null, so the callers test the result. The pages ask again at each use instead of storing
// the pointer, and so work on whatever bitmap the sheet holds at that moment.
CBitsJPEG* ImagePropertiesBaseDlg::Bitmap() const
{
    return m_sheet.GetWorkingBitmap().get();
}

// Three pages use the negation as their condition for being editable. Counting a missing bitmap as
// "as imported" closes them in that case too, without a test of their own.
bool ImagePropertiesBaseDlg::IsAsImported() const
{
    return !Bitmap() || Bitmap()->GetSettings().compression == kCompressionAsImported;
}

// Called as the last step of a writer, when the new values are already in the bitmap; called
// earlier, the previews would be repainted from the old ones.
void ImagePropertiesBaseDlg::Changed()
{
    m_sheet.ApplyPreview();
}

// Returns the first row that fits. The flags count only for the automatic mode, where they tell
// four rows apart: automatic with allowPalette alone gives row 2, with both flags row 4. A
// lossless 8-bit mode gives row 5 whatever the flags are. A mode that has no row gives -1, which
// the caller has to handle.
int ImagePropertiesExportDlg::GetCompressionCommand(int mode, bool allowPalette, bool allowRgb15)
{
    for (int row = 0; row < int(std::size(kCompressionRows)); ++row) {
        const CompressionRow& entry = kCompressionRows[row];
        if (entry.mode == mode && (mode == kCompressionAsImported || mode != kCompressionAutomatic ||
                                   (entry.allowPalette == allowPalette && entry.allowRgb15 == allowRgb15)))
            return row;
    }
    return -1;
}

// A row outside the table leaves all three values as they were. Row 0 changes the mode alone:
// after row 4 has set both flags, choosing row 0 leaves them set, whereas choosing row 1 clears
// them.
void ImagePropertiesExportDlg::ApplyCompressionCommand(int row, int& mode, bool& allowPalette, bool& allowRgb15)
{
    if (row < 0 || row >= int(std::size(kCompressionRows)))
        return;
    const CompressionRow& entry = kCompressionRows[row];
    mode = entry.mode;
    if (row != kAsImportedRow) {
        allowPalette = entry.allowPalette;
        allowRgb15 = entry.allowRgb15;
    }
}

ImagePropertiesExportDlg::ImagePropertiesExportDlg(ImagePropertiesDialog& sheet)
    : ImagePropertiesBaseDlg(sheet, IDS_PAGE_EXPORT)
{
    // The conditions work on the form's values, in which compression is a row of the menu and not
    // a mode. For this one, comparing the row is enough.
    const auto notImported = [](const ExportValues& v) { return v.compression != kAsImportedRow; };
    const auto jpegQuality = [](const ExportValues& v) {
        // The clamp keeps the index inside the nine rows before the mode is looked up. Quality is
        // thus open for the automatic rows 1 to 4 and for JPEG, row 8, and closed for row 0 and
        // the lossless rows 5 to 7.
        const int mode = kCompressionRows[std::clamp(v.compression, 0, 8)].mode;
        return mode != kCompressionAsImported && mode != kCompressionLossless8 && mode != kCompressionLossless16 &&
               mode != kCompressionLossless32;
    };
    m_form.SetApplyMode(FormBase::ApplyMode::AtOnce);
    // Unlike the other pages, this one stays editable for a bitmap that goes out as imported. The
    // compression menu is here, and with the page closed there would be no way to leave that mode.
    m_form.EditableIf([this] { return Bitmap() != nullptr; });
    // The position of a choice, 0 to 4, is cast to and from PlacementKind below, so the order of
    // these texts has to follow that of the enumeration.
    m_form
        .AddChoice(IDS_PRELOAD, &ExportValues::preload,
                   ByPosition({IDS_PRELOAD_DISABLED, IDS_PRELOAD_BEFORE_SCENE, IDS_PRELOAD_BEFORE_MOVIE,
                               IDS_PRELOAD_FRAME, IDS_PRELOAD_OBJECT_DEFAULT}))
        .Tip(IDS_TIP_PRELOAD)
        .Name("preload");
    m_form.Add(IDS_ALLOW_SMOOTHING, &ExportValues::smoothing).Tip(IDS_TIP_ALLOW_SMOOTHING).Name("smoothing");
    m_form.Add(IDS_TILED, &ExportValues::tiled).Name("tiled");
    QStringList rows;
    for (const CompressionRow& row : kCompressionRows)
        rows << ShortName(row.text);
    auto compression = m_form.AddChoice(IDS_COMPRESSION, &ExportValues::compression, ByPosition(rows))
                           .Tip(IDS_TIP_COMPRESSION)
                           .Name("compression");
    // The menu was filled from the same table in the same order, so the row number serves for
    // both. The long prompt goes on the single entry, beside the tip of the whole control.
    for (int row = 0; row < int(std::size(kCompressionRows)); ++row)
        compression.Widget()->setItemData(row, Prompt(kCompressionRows[row].text), Qt::ToolTipRole);
    m_form.Section(IDS_JPEG_QUALITY).EnabledIf(jpegQuality);
    AddEditAndSlider(m_form, "quality", {}, &ExportValues::quality, 0, 100, 5, {}, IDS_PERCENT_UNIT);
    m_form.EndSection();
    m_form.Add(IDS_OVERRIDE_QUALITY, &ExportValues::ignoreReductions)
        .Tip(IDS_TIP_OVERRIDE_QUALITY)
        .Name("ignoreReductions")
        .EnabledIf(notImported);
    m_form.Section(IDS_TRANSPARENT).EnabledIf(notImported);
    m_form.Add(IDS_TRANSPARENT_COLOUR, &ExportValues::transparentOn).Tip(IDS_TIP_TRANSPARENT_ON).Name("transparentOn");
    // Colour and tolerance mean something only while a colour is made transparent, so both follow
    // the check box, inside a section that is itself closed for row 0.
    const auto keyed = [](const ExportValues& v) { return v.transparentOn; };
    m_form.AddControl(IDS_COLOUR, &ExportValues::transparentColour, new CColorMenuButton(ColorUse::Opaque))
        .Tip(IDS_TIP_TRANSPARENT_COLOUR)
        .Name("transparentColour")
        .EnabledIf(keyed);
    auto tolerance = m_form.Add(IDS_TOLERANCE, &ExportValues::tolerance)
                         .Range(0, 255)
                         .Step(1)
                         .Tip(IDS_TIP_TOLERANCE)
                         .Name("tolerance")
                         .EnabledIf(keyed);
    // Without this, holding the arrow from 0 to 50 would process the picture fifty times; with it
    // the form hears of the change once, on release.
    new ApplyOnRelease(*tolerance.Widget());
    m_form.EndSection();
    m_form.Section(IDS_RESOLUTION).EnabledIf(notImported);
    AddEditAndSlider(m_form, "resolution", {}, &ExportValues::resolution, 0, 100, 5, IDS_TIP_RESOLUTION,
                     IDS_PERCENT_UNIT);
    m_form.EndSection();
    // Both information lines ask the bitmap and ignore the form's values, so they describe what
    // has been written to it and not what is still being entered.
    m_form.AddInfo(IDS_IMPORTED_AS,
                   [this](const ExportValues&) { return Bitmap() ? Bitmap()->DescribeSourcePixels() : QString(); });
    m_form.AddInfo(IDS_EXPORTED_AS, [this](const ExportValues&) {
        return Bitmap() ? Bitmap()->DescribeExportedFull(nullptr) : QString();
    });

    m_form.Edit(
        [this] {
            ExportValues v;
            if (const CBitsJPEG* bitmap = Bitmap()) {
                const BitmapSettings& s = bitmap->GetSettings();
                v.preload = std::clamp(int(bitmap->GetStoredPlacementKind()), 0, 4);
                v.smoothing = s.smoothing;
                v.tiled = bitmap->GetTiled();
                // A mode without a row gives -1, which is raised to 0 so that the menu has a valid
                // row to show.
                v.compression = std::max(0, GetCompressionCommand(s.compression, s.allowPalette, s.allowRgb15));
                v.quality = bitmap->GetQuality();
                v.ignoreReductions = bitmap->GetIgnoreReductions();
                v.transparentOn = s.transparentOn;
                // The top byte of the stored colour carries the tolerance, not an opacity, so it
                // is overwritten with 0xFF to give the colour button an opaque colour.
                v.transparentColour = CColor::FromArgb(s.transparentColour | 0xFF000000);
                // The top byte holds the tolerance turned round: a stored 0xF0FFFFFF has 240 there
                // and shows as tolerance 15, while 0xFF there means 0, an exact match.
                v.tolerance = 255 - int(s.transparentColour >> 24);
                v.resolution = s.resolution;
            }
            return v;
        },
        [this](const ExportValues& v) {
            CBitsJPEG* bitmap = Bitmap();
            if (!bitmap)
                return;
            const WaitCursor wait;
            // Starts from a copy of the current settings and changes this page's fields alone. A
            // fresh BitmapSettings would wipe the crop margins, colour adjustments and filter that
            // the other pages keep in the same structure.
            BitmapSettings s = bitmap->GetSettings();
            s.smoothing = v.smoothing;
            ApplyCompressionCommand(v.compression, s.compression, s.allowPalette, s.allowRgb15);
            s.transparentOn = v.transparentOn;
            // The reverse of the reading above: tolerance 15 becomes 240, or 0xF0, in the top
            // byte, and the colour fills the lower 24 bits. The mask drops the button's own alpha,
            // which would otherwise mix into the tolerance. The clamp keeps the difference from
            // going below zero before it is made unsigned.
            s.transparentColour =
                std::uint32_t(255 - std::clamp(v.tolerance, 0, 255)) << 24 | (v.transparentColour.GetArgb() & 0xFFFFFF);
            s.resolution = std::clamp(v.resolution, 0, 100);
            bitmap->SetPlacementKind(PlacementKind(std::clamp(v.preload, 0, 4)));
            bitmap->SetSettings(s);
            bitmap->SetTiled(v.tiled);
            bitmap->SetQuality(v.quality);
            bitmap->SetIgnoreReductions(v.ignoreReductions);
            Changed();
        });
}

ImagePropertiesAppearanceDlg::ImagePropertiesAppearanceDlg(ImagePropertiesDialog& sheet)
    : ImagePropertiesBaseDlg(sheet, IDS_PAGE_APPEARANCE)
{
    struct Row {
        const char* name;
        const ResString& label;
        // A pointer to the member lets one loop tie six controls to six fields, with the name,
        // range and tip of each kept in its row.
        int AppearanceValues::*member;
        int minimum;
        int maximum;
        int tick;
        const ResString& tip;
    };
    // The ranges here are the only bounds that this page sets, as the writer below stores the
    // values unchanged. The tick is also the slider's page step: hue spans 360 in 24 steps of 15,
    // the others 200 in 20 steps of 10.
    const Row rows[] = {
        {"brightness", IDS_IMAGE_BRIGHTNESS, &AppearanceValues::brightness, -100, 100, 10, IDS_TIP_BRIGHTNESS},
        {"contrast", IDS_IMAGE_CONTRAST, &AppearanceValues::contrast, -100, 100, 10, IDS_TIP_CONTRAST},
        {"midtones", IDS_IMAGE_MIDTONES, &AppearanceValues::midtones, -100, 100, 10, IDS_TIP_MIDTONES},
        {"hue", IDS_IMAGE_HUE, &AppearanceValues::hue, -180, 180, 15, IDS_TIP_HUE},
        {"saturation", IDS_IMAGE_SATURATION, &AppearanceValues::saturation, -100, 100, 10, IDS_TIP_SATURATION},
        {"lightness", IDS_IMAGE_LIGHTNESS, &AppearanceValues::lightness, -100, 100, 10, IDS_TIP_LIGHTNESS},
    };
    m_form.SetApplyMode(FormBase::ApplyMode::AtOnce);
    m_form.EditableIf([this] { return !IsAsImported(); });
    for (const Row& row : rows)
        AddEditAndSlider(m_form, row.name, row.label, row.member, row.minimum, row.maximum, row.tick, row.tip);
    m_form.Edit(
        [this] {
            AppearanceValues v;
            if (const CBitsJPEG* bitmap = Bitmap()) {
                const BitmapSettings& s = bitmap->GetSettings();
                // The values are assigned by position, in the order in which AppearanceValues
                // declares its fields. They are all integers, so a changed order would still
                // compile and would swap adjustments silently.
                v = {s.brightness, s.contrast, s.midtones, s.hue, s.saturation, s.lightness};
            }
            return v;
        },
        [this](const AppearanceValues& v) {
            CBitsJPEG* bitmap = Bitmap();
            if (!bitmap)
                return;
            const WaitCursor wait;
            BitmapSettings s = bitmap->GetSettings();
            s.brightness = v.brightness;
            s.contrast = v.contrast;
            s.midtones = v.midtones;
            s.hue = v.hue;
            s.saturation = v.saturation;
            s.lightness = v.lightness;
            bitmap->SetSettings(s);
            Changed();
        });
}

ImagePropertiesEffectsDlg::ImagePropertiesEffectsDlg(ImagePropertiesDialog& sheet)
    : ImagePropertiesBaseDlg(sheet, IDS_PAGE_EFFECTS)
{
    m_form.SetApplyMode(FormBase::ApplyMode::AtOnce);
    m_form.EditableIf([this] { return !IsAsImported(); });
    // The position of a radio button is the number stored as the filter, with "None" at 0. A new
    // filter belongs at the end, or numbers already stored would come to mean another filter.
    m_form
        .AddRadios(IDS_FILTER, &EffectsValues::filter,
                   ByPosition({IDS_FILTER_NONE, IDS_FILTER_BLUR, IDS_FILTER_SHARPEN, IDS_FILTER_ENGRAVE,
                               IDS_FILTER_EMBOSS, IDS_FILTER_EDGES, IDS_FILTER_MAXIMUM, IDS_FILTER_MINIMUM,
                               IDS_FILTER_NOISE, IDS_FILTER_DESPECKLE}))
        .Name("filter");
    AddEditAndSlider(m_form, "mix", IDS_FILTER_MIX, &EffectsValues::mix, 0, 100, 5, {}, IDS_PERCENT_UNIT);
    m_form.Edit(
        [this] {
            EffectsValues v;
            if (const CBitsJPEG* bitmap = Bitmap())
                v = {bitmap->GetSettings().filter, bitmap->GetSettings().filterMix};
            return v;
        },
        [this](const EffectsValues& v) {
            CBitsJPEG* bitmap = Bitmap();
            if (!bitmap)
                return;
            BitmapSettings s = bitmap->GetSettings();
            // The count itself is allowed, not one less, because 0 is taken by "None" and the
            // filters are numbered from 1.
            s.filter = std::clamp(v.filter, 0, kPixelFilterCount);
            s.filterMix = std::clamp(v.mix, 0, 100);
            bitmap->SetSettings(s);
            Changed();
        });
}

// Opposite margins are judged together. At a width of 100, left 60 with right 39 leaves one pixel
// and passes; right 40 leaves none and fails. The sum is made in 64 bits, since two large margins
// could overflow an int and seem to fit. A width or height of 0 admits no crop at all, not even
// one with zero margins.
bool ImagePropertiesCropDlg::IsCropValid(const CropValues& crop, int width, int height)
{
    return crop.left >= 0 && crop.top >= 0 && crop.right >= 0 && crop.bottom >= 0 &&
           qint64(crop.left) + crop.right < width && qint64(crop.top) + crop.bottom < height;
}

ImagePropertiesCropDlg::ImagePropertiesCropDlg(ImagePropertiesDialog& sheet)
    : ImagePropertiesBaseDlg(sheet, IDS_PAGE_CROP)
{
    m_form.SetApplyMode(FormBase::ApplyMode::AtOnce);
    m_form.EditableIf([this] { return !IsAsImported(); });
    // Receives the whole set of values, so a margin is judged with the other three as they stand.
    // An empty text means accepted, any other is the message to show. The || binds more tightly
    // than the ?:, so a missing bitmap accepts whatever is entered.
    const auto check = [this](const CropValues& v) {
        const CBitsJPEG* bitmap = Bitmap();
        return !bitmap || IsCropValid(v, bitmap->GetWidth(), bitmap->GetHeight()) ? QString()
                                                                                  : IDS_CROP_TOO_SMALL.Text();
    };
    // A margin that leaves less than a pixel is refused with a message, whether typed or stepped.
    const std::pair<const char*, const ResString*> sides[] = {{"cropLeft", &IDS_CROP_LEFT},
                                                              {"cropTop", &IDS_CROP_TOP},
                                                              {"cropRight", &IDS_CROP_RIGHT},
                                                              {"cropBottom", &IDS_CROP_BOTTOM}};
    // Runs parallel to the list of sides above: the same index must name the same side in both, or
    // a field would change another margin than its label says.
    int CropValues::*const members[] = {&CropValues::left, &CropValues::top, &CropValues::right, &CropValues::bottom};
    for (int i = 0; i < 4; ++i) {
        auto field = m_form.Add(*sides[i].second, members[i])
                         .Name(sides[i].first)
                         .Range(0, 32767)
                         .Step(1)
                         .Unit(IDS_PIXELS_UNIT)
                         .Check(check);
        new ApplyOnRelease(*field.Widget());
    }
    m_form.AddInfo(IDS_IMPORTED_AS,
                   [this](const CropValues&) { return Bitmap() ? Bitmap()->DescribeSourcePixels() : QString(); });
    m_form.Edit(
        [this] {
            CropValues v;
            if (const CBitsJPEG* bitmap = Bitmap()) {
                const BitmapSettings& s = bitmap->GetSettings();
                // Again by position: left, top, right, bottom, as CropValues declares them.
                v = {s.cropLeft, s.cropTop, s.cropRight, s.cropBottom};
            }
            return v;
        },
        [this](const CropValues& v) {
            CBitsJPEG* bitmap = Bitmap();
            if (!bitmap)
                return;
            const WaitCursor wait;
            BitmapSettings s = bitmap->GetSettings();
            s.cropLeft = v.left;
            s.cropTop = v.top;
            s.cropRight = v.right;
            s.cropBottom = v.bottom;
            bitmap->SetSettings(s);
            Changed();
        });
}

} // namespace zanvo
