/*
 * Builds the page for a movie's SWF export settings. Read() turns the movie's settings into a
 * SwfValues, the form edits that copy, and ToSettings() merges it back over the movie's current
 * settings. Both the change check and ApplyToMovie go through ToSettings(), so they agree on what
 * counts as a change. Two things are translated on the way: the version is a list position in the
 * form, and the three quality figures are shown as a percentage of full quality but stored as a
 * reduction. Options that need a certain version are dropped only when the version itself changes.
 */
#include "framework/form/Form.h"
#include "model/DocObj.h"
#include "panels/publishing/ExportSettingsDialog.h"

#include <cmath>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_SWF_PAGE_TITLE, 0, "SWF");
ZANVO_TEXT(IDS_SWF_VERSION, 0, "SWF version to export:");
ZANVO_TEXT(IDS_TIP_SWF_VERSION, 0,
           "Select the SWF file format version to export, this is also the minimum Flash Player version required to "
           "play the SWF file");
ZANVO_TEXT(IDS_SWF_COMPRESS, 0, "Compress SWF");
ZANVO_TEXT(IDS_TIP_SWF_COMPRESS, 0, "Export compressed SWF (You need Flash Player 6 to play it)");
ZANVO_TEXT(IDS_SWF_OFFSET, 0, "Offset for use as a movie clip");
ZANVO_TEXT(IDS_TIP_SWF_OFFSET, 0,
           "Export the SWF file ready for import as a Flash movie clip by offsetting the whole exported movie so the "
           "[0,0] coordinate is in the center instead of the top-left");
ZANVO_TEXT(IDS_SWF_REMOVE_OFF_STAGE, 0, "Remove objects that are off stage");
ZANVO_TEXT(IDS_TIP_SWF_REMOVE_OFF_STAGE, 0, "Removes any object that moves completely off the stage");
ZANVO_TEXT(IDS_SWF_MASK_OFF_STAGE, 0, "Mask objects that are off stage");
ZANVO_TEXT(IDS_TIP_SWF_MASK_OFF_STAGE, 0,
           "Use a mask so that objects that move off-stage do not show.  This can slow performance and will HIDE ALL "
           "DYNAMIC TEXT");
ZANVO_TEXT(IDS_SWF_ALLOW_TEXT, 0, "Allow text to be exported as text objects");
ZANVO_TEXT(IDS_TIP_SWF_ALLOW_TEXT, 0,
           "Include information in the SWF file that allows you to edit text if you import into Flash or Zanvo Studio");
ZANVO_TEXT(IDS_SWF_PHYSICS, 0, "Support physics properties");
ZANVO_TEXT(IDS_TIP_SWF_PHYSICS, 0,
           "See export options for Selected Object to enable physics properties for individual objects");
ZANVO_TEXT(IDS_SWF_TRACING, 0, "Include tracing");
ZANVO_TEXT(IDS_TIP_SWF_TRACING, 0,
           "Include tracing in the exported SWF files to aid debugging when loaded into another movie");
ZANVO_TEXT(IDS_SWF_EXPOSE_SWF6, 0, "Expose SWF6 properties", "展现 SWF6 属性");
ZANVO_TEXT(IDS_TIP_SWF_EXPOSE_SWF6, 0, "Directly access native SWF6 properties for buttons and text that are targets");
ZANVO_TEXT(IDS_SWF4_OPTIONS, 0, "SWF4 options");
ZANVO_TEXT(IDS_SWF_MOUSE, 0, "Global mouse properties");
ZANVO_TEXT(IDS_TIP_SWF_MOUSE, 0, "Include support for getting current mouse position in script");
ZANVO_TEXT(IDS_SWF_MATHS, 0, "Shared advanced maths library");
ZANVO_TEXT(IDS_TIP_SWF_MATHS, 0,
           "For SWF4 export: include a shared math library containing all math function.  If is not checked, math "
           "functions still work, but code is placed directly into the compiled script");
ZANVO_TEXT(IDS_SWF_ROTATION, 0, "Rotate and shrink work-around");
ZANVO_TEXT(IDS_TIP_SWF_ROTATION, 0,
           "Add extra script to the SWF file to workaround the bug in SWF4 that shrinks objects when rotating");
ZANVO_TEXT(IDS_SWF_PRELOAD, 0, "Preload content:");
// The position of an entry is the number stored as the preload mode, from 0 for Disabled to 3 for
// the preload frame. Reordering the entries would change the meaning of stored settings.
ZANVO_TEXT(IDS_SWF_PRELOAD_CHOICES, 0, "Disabled|Before scene|Before movie|In preload frame");
ZANVO_TEXT(IDS_SWF_SHARED_FONTS, 0, "Shared fonts:");
ZANVO_TEXT(IDS_SWF_SHARED_FONTS_CHOICES, 0, "Disabled|Across scenes|Across movie");
ZANVO_TEXT(IDS_SWF_TEXT_DEFINED_AS, 0, "Text defined as:");
ZANVO_TEXT(IDS_SWF_TEXT_DEFINED_AS_CHOICES, 0, "Text|Shapes");
ZANVO_TEXT(IDS_SWF_TEXT_EFFECTS_USE, 0, "Text effects use:");
ZANVO_TEXT(IDS_SWF_TEXT_EFFECTS_USE_CHOICES, 0, "Letters|Shapes");
ZANVO_TEXT(IDS_SWF_IMAGE_QUALITY, 0, "Image quality:");
ZANVO_TEXT(IDS_SWF_IMAGE_RESOLUTION, 0, "Image resolution:");
ZANVO_TEXT(IDS_SWF_SHAPE_QUALITY, 0, "Shape quality:");
ZANVO_TEXT(IDS_PERCENT, 0, "%");

// The list of versions, the clamp in Read() and SwfValues::Version() all count from this value, so
// they move together if it changes.
constexpr int kFirstVersion = 4;
constexpr int kLastVersion = 9;
// Also the first version for which the SWF6 properties option is kept and enabled.
constexpr int kFirstCompressedVersion = 6;

// The values behind the controls. Read() fills this with designated initializers, which C++
// requires in declaration order, so a field that moves here has to move there too.
struct SwfValues {
    // Position in the version list; the default of 2 stands for version 6.
    int versionIndex = 2;
    bool compress = false;
    bool offset = false;
    bool removeOffStage = false;
    bool maskOffStage = false;
    bool allowText = false;
    bool physics = false;
    bool tracing = false;
    bool swf6Properties = false;
    bool mouse = false;
    bool maths = false;
    bool rotation = false;
    int preload = 0;
    int sharedFonts = 0;
    int textDefinedAs = 0;
    int textEffectsUse = 0;
    // Per cent of the full quality.
    double imageQuality = 100;
    double imageResolution = 100;
    double shapeQuality = 100;

    // Turns the list position into a version number, so position 0 gives 4 and position 5 gives 9.
    int Version() const { return versionIndex + kFirstVersion; }
    bool operator==(const SwfValues&) const = default;
};

// A stored reduction is shown as a whole number, so 12.7 shows as 88.
double ShownQuality(double reduction)
{
    // Truncation drops the fraction of the reduction, not of the quality: 12.7 becomes 12, and 100
    // - 12 gives 88.
    return 100.0 - std::trunc(reduction);
}

// Untouched, the stored value stays as it is, fraction and all.
double StoredReduction(double shown, double stored)
{
    // With 12.7 stored, a shown 88 returns 12.7 unchanged, while 87 returns 13. Typing 88 again
    // also keeps 12.7. The exact comparison works because an untouched field holds the very number
    // ShownQuality gives.
    return shown == ShownQuality(stored) ? stored : 100.0 - shown;
}

SwfValues Read(const CDocObj& movie)
{
    const SwfExportSettings& s = movie.GetSwfSettings();
    // The page shows the version the movie needs, whether or not one was chosen. The clamp keeps
    // the position inside the list: a movie that needs version 3 shows SWF4 at position 0, and one
    // that needs 11 shows SWF9 at position 5.
    return {.versionIndex = std::clamp(movie.GetMinimumPlayerVersion(), kFirstVersion, kLastVersion) - kFirstVersion,
            .compress = s.compress,
            .offset = s.offsetForMovieClip,
            .removeOffStage = s.removeOffStage,
            .maskOffStage = s.maskOffStage,
            .allowText = s.exportTextAsText,
            .physics = s.physicsSupport,
            .tracing = s.includeTracing,
            .swf6Properties = s.exposeSwf6Properties,
            .mouse = s.mouseSupport,
            .maths = s.sharedMathLibrary,
            .rotation = s.swf4PropertyEmulation,
            .preload = s.preloadMode,
            .sharedFonts = s.sharedFonts,
            .textDefinedAs = s.textDefinedAs,
            .textEffectsUse = s.textEffectsUse,
            .imageQuality = ShownQuality(s.imageQualityReduction),
            .imageResolution = ShownQuality(s.imageResolutionReduction),
            .shapeQuality = ShownQuality(s.shapeQualityReduction)};
}

SwfExportSettings ToSettings(const CDocObj& movie, const SwfValues& v)
{
    // A copy of the current settings is the base, so fields without a control keep their values,
    // and the old reductions are still at hand further down.
    SwfExportSettings s = movie.GetSwfSettings();
    // A version that was never chosen stays unchosen while the page shows the one the movie would get.
    const bool versionKept =
        s.version == SwfExportSettings::kVersionNotChosen && v.Version() == movie.GetMinimumPlayerVersion();
    // If no version was chosen and the movie needs 6, leaving SWF6 selected stores "not chosen",
    // while picking SWF8 stores 8.
    s.version = versionKept ? SwfExportSettings::kVersionNotChosen : v.Version();
    s.removeOffStage = v.removeOffStage;
    s.maskOffStage = v.maskOffStage;
    s.offsetForMovieClip = v.offset;
    s.exportTextAsText = v.allowText;
    s.physicsSupport = v.physics;
    s.includeTracing = v.tracing;
    // A movie that changes its version keeps no option that the new one cannot use. Untouched, they stay: they do
    // nothing, and a look at the page is no change.
    const bool versionChanges = v.Version() != movie.GetMinimumPlayerVersion();
    // Despite its name, this is also true when the version stays the same; it means that the SWF4
    // options may be kept. Going from 4 to 8 makes it false and clears mouse, maths and rotation.
    const bool isSwf4 = !versionChanges || v.Version() <= kFirstVersion;
    // Works the same way for the options that start with SWF6. Going from 6 to 5 clears
    // compression and the SWF6 properties, and as 5 is not SWF4 either, the SWF4 options go too.
    const bool compresses = !versionChanges || v.Version() >= kFirstCompressedVersion;
    s.compress = compresses && v.compress;
    s.exposeSwf6Properties = compresses && v.swf6Properties;
    s.mouseSupport = isSwf4 && v.mouse;
    s.sharedMathLibrary = isSwf4 && v.maths;
    s.swf4PropertyEmulation = isSwf4 && v.rotation;
    // The second argument is still the movie's own reduction, because s began as a copy and this
    // field has not been written yet.
    s.imageQualityReduction = StoredReduction(v.imageQuality, s.imageQualityReduction);
    s.imageResolutionReduction = StoredReduction(v.imageResolution, s.imageResolutionReduction);
    s.shapeQualityReduction = StoredReduction(v.shapeQuality, s.shapeQualityReduction);
    s.preloadMode = v.preload;
    s.sharedFonts = v.sharedFonts;
    s.textDefinedAs = v.textDefinedAs;
    s.textEffectsUse = v.textEffectsUse;
    return s;
}

class ExportSWFSettingsDialog : public ExportSettingsPage {
public:
    explicit ExportSWFSettingsDialog(const CDocObj& movie) : ExportSettingsPage(IDS_SWF_PAGE_TITLE), m_movie(movie)
    {
        m_values = Read(movie);
        QStringList versions;
        // One entry for each version, in rising order without gaps, which is what lets Version()
        // work by adding kFirstVersion to the position.
        for (int version = kFirstVersion; version <= kLastVersion; ++version)
            versions.append(u"SWF"_qs + QString::number(version));
        auto& form = m_form;
        form.AddChoice(IDS_SWF_VERSION, &SwfValues::versionIndex, ByPosition(versions)).Tip(IDS_TIP_SWF_VERSION);
        // Uses the same limit as ToSettings(). This governs the controls only; the values
        // themselves are cleared in ToSettings().
        const auto fromSwf6 = [](const SwfValues& v) { return v.Version() >= kFirstCompressedVersion; };
        form.AddCheck(IDS_SWF_COMPRESS, &SwfValues::compress).Tip(IDS_TIP_SWF_COMPRESS).EnabledIf(fromSwf6);
        form.AddCheck(IDS_SWF_OFFSET, &SwfValues::offset).Tip(IDS_TIP_SWF_OFFSET);
        form.AddCheck(IDS_SWF_REMOVE_OFF_STAGE, &SwfValues::removeOffStage).Tip(IDS_TIP_SWF_REMOVE_OFF_STAGE);
        form.AddCheck(IDS_SWF_MASK_OFF_STAGE, &SwfValues::maskOffStage).Tip(IDS_TIP_SWF_MASK_OFF_STAGE);
        form.AddCheck(IDS_SWF_ALLOW_TEXT, &SwfValues::allowText).Tip(IDS_TIP_SWF_ALLOW_TEXT);
        form.AddCheck(IDS_SWF_PHYSICS, &SwfValues::physics).Tip(IDS_TIP_SWF_PHYSICS);
        form.AddCheck(IDS_SWF_TRACING, &SwfValues::tracing).Tip(IDS_TIP_SWF_TRACING);
        form.AddCheck(IDS_SWF_EXPOSE_SWF6, &SwfValues::swf6Properties).Tip(IDS_TIP_SWF_EXPOSE_SWF6).EnabledIf(fromSwf6);
        // The list starts at kFirstVersion, so this condition holds for SWF4 alone.
        form.Section(IDS_SWF4_OPTIONS).EnabledIf([](const SwfValues& v) { return v.Version() <= kFirstVersion; });
        form.AddCheck(IDS_SWF_MOUSE, &SwfValues::mouse).Tip(IDS_TIP_SWF_MOUSE);
        form.AddCheck(IDS_SWF_MATHS, &SwfValues::maths).Tip(IDS_TIP_SWF_MATHS);
        form.AddCheck(IDS_SWF_ROTATION, &SwfValues::rotation).Tip(IDS_TIP_SWF_ROTATION);
        form.Section();
        form.AddChoice(IDS_SWF_PRELOAD, &SwfValues::preload, ByPosition(IDS_SWF_PRELOAD_CHOICES().split(u'|')));
        form.AddChoice(IDS_SWF_SHARED_FONTS, &SwfValues::sharedFonts,
                       ByPosition(IDS_SWF_SHARED_FONTS_CHOICES().split(u'|')));
        form.AddChoice(IDS_SWF_TEXT_DEFINED_AS, &SwfValues::textDefinedAs,
                       ByPosition(IDS_SWF_TEXT_DEFINED_AS_CHOICES().split(u'|')));
        form.AddChoice(IDS_SWF_TEXT_EFFECTS_USE, &SwfValues::textEffectsUse,
                       ByPosition(IDS_SWF_TEXT_EFFECTS_USE_CHOICES().split(u'|')));
        // This field and the two below hold quality, where 100 means no reduction; ToSettings()
        // converts them to reductions.
        form.Add(IDS_SWF_IMAGE_QUALITY, &SwfValues::imageQuality).Unit(IDS_PERCENT).Name("imageQuality");
        form.Add(IDS_SWF_IMAGE_RESOLUTION, &SwfValues::imageResolution).Unit(IDS_PERCENT);
        form.Add(IDS_SWF_SHAPE_QUALITY, &SwfValues::shapeQuality).Unit(IDS_PERCENT);
        form.Edit(m_values);
    }

    // Compares the rebuilt settings with the movie's. It relies on ToSettings() keeping an
    // unchosen version and fractional reductions as they were, or merely opening the page could
    // count as a change.
    bool IsModifiedFromMovie() const override { return !(ToSettings(m_movie, m_values) == m_movie.GetSwfSettings()); }

    void ApplyToMovie(CDocObj& movie) const override
    {
        // Worked out in full before the movie is written to, because ToSettings() reads the
        // movie's current settings and its minimum player version. It uses the movie passed in,
        // not m_movie.
        const SwfExportSettings settings = ToSettings(movie, m_values);
        movie.SetSwfSettings(settings);
        // The version is also handed over on its own, and it can be kVersionNotChosen here. It
        // comes from the local copy, so both calls get the same value.
        movie.SetSwfVersion(settings.version);
    }

private:
    // Held by reference and read again at each change check, so the movie must outlive the page.
    const CDocObj& m_movie;
    SwfValues m_values;
    // Declared after m_values, which it edits, so it is built after those values and destroyed
    // before them.
    Form<SwfValues> m_form{this};
};

} // namespace

ExportSettingsPage* NewSwfExportPage(const CDocObj& movie)
{
    // The page comes from a plain new and is returned as a raw pointer; nothing here deletes it.
    return new ExportSWFSettingsDialog(movie);
}

} // namespace zanvo
