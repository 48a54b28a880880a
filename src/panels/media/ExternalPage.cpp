/*
 * Supplies the property page for external video objects and registers it while the program's
 * static objects are initialized. The form edits an ExternalValues record: Read fills it from an
 * object, and Write puts back what differs from the record held before the edit. An object whose
 * properties are locked is left alone. Browse changes the same record through the form, so a
 * picked file takes the same way to the object as a typed name.
 */
#include "media/ExternalObj.h"
#include "model/symbol/SymbolObj.h"
#include "panels/import/FileDialogEx.h"
#include "panels/pages/SymbolPage.h"
#include "platform/Options.h"

#include <cmath>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_EXTERNAL_PAGE_TITLE, 5095, "External Media");
ZANVO_TEXT(IDS_EXTERNAL_AUTOMATIC_SCRIPT, 0, "Automatic script");
ZANVO_TEXT(IDS_EXTERNAL_FILE, 0, "External file name:");
ZANVO_TEXT(IDS_EXTERNAL_AUTO_PLAY, 0, "Auto play");
ZANVO_TEXT(IDS_EXTERNAL_WIDTH, 0, "Width:");
ZANVO_TEXT(IDS_EXTERNAL_HEIGHT, 0, "Height:");
ZANVO_TEXT(IDS_EXTERNAL_PIXELS, 0, "pixels");
ZANVO_TEXT(IDS_EXTERNAL_BROWSE_TITLE, 7483, "Browse for external video");
ZANVO_TEXT(IDS_EXTERNAL_FILTER, 7230, "Flash Video (*.flv)|*.flv||");

// What the browse dialog remembers its state by.
constexpr int kExternalFileKind = 41018;

constexpr double kSizeTolerance = 1e-10;

struct ExternalValues {
    QString url;
    double width = 0;
    double height = 0;
    bool autoPlay = false;
    bool automaticScript = true;

    bool operator==(const ExternalValues&) const = default;
};

// The stage size rounded to twips, shown in pixels.
double ShownSize(double pixels)
{
    // One pixel is 20 twips: 100.03 pixels make 2000.6, which rounds to 2001 and is shown as
    // 100.05.
    return std::lround(pixels * 20) * 0.05;
}

ExternalValues Read(CExternalObj& object)
{
    return {object.GetUrl(), ShownSize(object.GetStageWidth()), ShownSize(object.GetStageHeight()),
            object.GetAutoPlay(), object.GetAutomaticScript()};
}

// A new size keeps the object's reference point where it was on the stage.
void Write(CExternalObj& object, const ExternalValues& values, const ExternalValues& before)
{
    if (values.url != before.url && values.url != object.GetUrl())
        object.SetUrlFromPath(values.url);
    // The comparison is with the rounded size shown before the edit, not with the object's own.
    // Otherwise an object 100.03 wide, shown as 100.05, would be resized although nobody changed
    // its width.
    const bool widthChanged = std::abs(values.width - before.width) > kSizeTolerance;
    const bool heightChanged = std::abs(values.height - before.height) > kSizeTolerance;
    if (widthChanged || heightChanged) {
        // The place has to be read before either size is set, since MoveRefPointTo restores it
        // afterwards.
        const CDoublePoint place = object.GetRefPointTransformed();
        if (widthChanged)
            object.SetStageWidth(values.width);
        if (heightChanged)
            object.SetStageHeight(values.height);
        object.MoveRefPointTo(place);
    }
    object.SetAutomaticScript(values.automaticScript);
    if (values.autoPlay != object.GetAutoPlay())
        object.SetAutoPlay(values.autoPlay);
}

// The page of an FLV file that the movie fetches as it plays.
class CExternalPage : public CSymbolPage {
public:
    CExternalPage() : CSymbolPage(IDS_EXTERNAL_PAGE_TITLE)
    {
        m_form.Add(IDS_EXTERNAL_AUTOMATIC_SCRIPT, &ExternalValues::automaticScript).Name("automaticScript");
        // The file name and its browse button follow the automatic script switch; auto play needs
        // a file name as well.
        m_form.Add(IDS_EXTERNAL_FILE, &ExternalValues::url).Name("externalUrl").EnabledIf([](const ExternalValues& v) {
            return v.automaticScript;
        });
        m_form.Beside();
        m_form.AddButton("...", [this] { Browse(); }).Name("browseExternal").EnabledIf([this] {
            return IsEditable() && m_form.Values().automaticScript;
        });
        m_form.Add(IDS_EXTERNAL_AUTO_PLAY, &ExternalValues::autoPlay)
            .Name("autoPlay")
            .EnabledIf([](const ExternalValues& v) { return v.automaticScript && !v.url.isEmpty(); });
        m_form.Add(IDS_EXTERNAL_WIDTH, &ExternalValues::width).Name("externalWidth").Unit(IDS_EXTERNAL_PIXELS);
        m_form.Add(IDS_EXTERNAL_HEIGHT, &ExternalValues::height).Name("externalHeight").Unit(IDS_EXTERNAL_PIXELS);
        EditSymbols<CExternalObj>(m_form, Read,
                                  [](CExternalObj& object, const ExternalValues& v, const ExternalValues& before) {
                                      if (!object.ArePropertiesLocked())
                                          Write(object, v, before);
                                  });
    }

private:
    bool AcceptsObject(const CSymbolObj& object) const override { return object.IsExternalObj(); }

    void Browse()
    {
        // A page that does not validate opens no dialog.
        if (!Validate())
            return;
        CFileDialogEx dialog(true, IDS_EXTERNAL_FILTER, this, FDX_FILES);
        dialog.setWindowTitle(IDS_EXTERNAL_BROWSE_TITLE.Text());
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.SetKind(kExternalFileKind);
        // The page always starts in the working folder, whatever folder its kind remembers.
        dialog.setDirectory(GetFolderOption(FolderKind::Working));
        if (dialog.DoModal() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        // The path is captured by value, so the change does not depend on the dialog, which is
        // gone once Browse returns.
        m_form.Change([path = dialog.selectedFiles().front()](ExternalValues& v) { v.url = path; });
    }

    Form<ExternalValues> m_form{this};
};

// The constant exists for its initializer, whose call ties the page to CExternalObj without an
// explicit setup step.
const bool kRegistered = RegisterObjectPage<CExternalPage, CExternalObj>();

} // namespace

} // namespace zanvo
