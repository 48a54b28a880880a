#pragma once

#include "framework/dialogs/PropertyPage.h"
#include "framework/form/Form.h"
#include "geometry/Color.h"

namespace zanvo {

class CBitsJPEG;
class ImagePropertiesDialog;

// The base of the image pages: each change takes effect in the sheet's working bitmap as soon as it is made, and
// then the sheet refreshes its previews.
class ImagePropertiesBaseDlg : public CXPropertyPage {
public:
    ImagePropertiesBaseDlg(ImagePropertiesDialog& sheet, const QString& title);

protected:
    CBitsJPEG* Bitmap() const;
    // No bitmap, or one that goes into the movie as it was imported.
    bool IsAsImported() const;
    void Changed();

    ImagePropertiesDialog& m_sheet;
};

struct ExportValues {
    int preload = 4;
    bool smoothing = false;
    bool tiled = false;
    int compression = 1; // a row of the compression menu
    int quality = 100;
    bool ignoreReductions = false;
    bool transparentOn = false;
    CColor transparentColour;
    int tolerance = 0;
    int resolution = 100;
    bool operator==(const ExportValues&) const = default;
};

// How the bitmap is written into a movie.
class ImagePropertiesExportDlg : public ImagePropertiesBaseDlg {
public:
    explicit ImagePropertiesExportDlg(ImagePropertiesDialog& sheet);

    // The row of the compression menu that matches the mode and its flags, or −1.
    static int GetCompressionCommand(int mode, bool allowPalette, bool allowRgb15);
    static void ApplyCompressionCommand(int row, int& mode, bool& allowPalette, bool& allowRgb15);

private:
    Form<ExportValues> m_form{this};
};

struct AppearanceValues {
    int brightness = 0;
    int contrast = 0;
    int midtones = 0;
    int hue = 0;
    int saturation = 0;
    int lightness = 0;
    bool operator==(const AppearanceValues&) const = default;
};

// The colour adjustments.
class ImagePropertiesAppearanceDlg : public ImagePropertiesBaseDlg {
public:
    explicit ImagePropertiesAppearanceDlg(ImagePropertiesDialog& sheet);

private:
    Form<AppearanceValues> m_form{this};
};

struct EffectsValues {
    int filter = 0;
    int mix = 100;
    bool operator==(const EffectsValues&) const = default;
};

// One filter, mixed in at a strength.
class ImagePropertiesEffectsDlg : public ImagePropertiesBaseDlg {
public:
    explicit ImagePropertiesEffectsDlg(ImagePropertiesDialog& sheet);

private:
    Form<EffectsValues> m_form{this};
};

struct CropValues {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const CropValues&) const = default;
};

// Margins cut off the picture.
class ImagePropertiesCropDlg : public ImagePropertiesBaseDlg {
public:
    explicit ImagePropertiesCropDlg(ImagePropertiesDialog& sheet);

    // At least one pixel remains across and down.
    static bool IsCropValid(const CropValues& crop, int width, int height);

private:
    Form<CropValues> m_form{this};
};

} // namespace zanvo
