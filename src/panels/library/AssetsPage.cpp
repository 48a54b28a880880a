/*
 * Edits how a library object is shared between movies, working on a copy. LoadAttributes fills
 * m_values and shows it, the form changes that copy, and GetLinkage derives the consistent result
 * that ApplyAttributes writes and DiffersFrom compares.
 */
#include "panels/library/AssetsPage.h"

#include "platform/StringTable.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_ASSETS_PAGE, 0, "Assets");
ZANVO_TEXT(IDS_ASSET_EXPORT, 0, "&Export for scripts and other movies");
ZANVO_TEXT(IDS_ASSET_NAME, 0, "Asset &name:");
ZANVO_TEXT(IDS_ASSET_FRAME, 0, "Define in &frame:");
ZANVO_TEXT(IDS_ASSET_CLASS, 0, "&Class:");
ZANVO_TEXT(IDS_ASSET_IMPORT, 0, "&Import from another movie");
ZANVO_TEXT(IDS_ASSET_URL, 0, "Movie &URL:");
ZANVO_TEXT(IDS_ASSET_IMPORT_NAME, 0, "Name in &that movie:");

constexpr int kLastFrame = 16000;

} // namespace

AssetsDialog::AssetsDialog(QWidget* parent) : CXPropertyPage(IDS_ASSETS_PAGE, parent)
{
    // Makes an accessor from a Linkage member. The explicit reference return matters: plain auto
    // would return a copy, and the form could not write through it.
    const auto of = [](auto member) {
        return [member](Values & v) -> auto&
        {
            return v.linkage.*member;
        };
    };
    m_form.Add(IDS_ASSET_EXPORT, of(&Linkage::exported)).Name("export").EnabledIf([](const Values& v) {
        return !v.linkage.identifier.isEmpty();
    });
    m_form.Add(IDS_ASSET_NAME, of(&Linkage::identifier)).Name("identifier");
    m_form.Add(IDS_ASSET_FRAME, of(&Linkage::exportFrame)).Name("frame").Range(1, kLastFrame);
    m_form.Add(IDS_ASSET_CLASS, of(&Linkage::className)).Name("class").EnabledIf(&Values::classAllowed);
    m_form.Section();
    m_form.Add(IDS_ASSET_IMPORT, of(&Linkage::imported)).Name("import").EnabledIf([](const Values& v) {
        return !v.linkage.url.isEmpty() && !v.linkage.importName.isEmpty();
    });
    m_form.Add(IDS_ASSET_URL, of(&Linkage::url)).Name("url");
    m_form.Add(IDS_ASSET_IMPORT_NAME, of(&Linkage::importName)).Name("importName");
    m_form.Edit(m_values);
}

void AssetsDialog::LoadAttributes(const CHasAssetAttributes& attributes)
{
    m_values.linkage = attributes.GetLinkage();
    // The field's range starts at 1, so a stored frame of 0 is shown as 1.
    m_values.linkage.exportFrame = std::max(m_values.linkage.exportFrame, 1);
    // Bitmaps and media are defined by the movie itself and bind to no class.
    m_values.classAllowed = !attributes.HasFixedLinkage();
    Load();
}

Linkage AssetsDialog::GetLinkage() const
{
    // The ticks are masked in a copy. With import ticked, a URL given but no name in that movie,
    // imported comes out false while the URL is kept; m_values keeps the tick, which counts again
    // once the name is filled in.
    Linkage linkage = m_values.linkage;
    linkage.exported = linkage.exported && !linkage.identifier.isEmpty();
    linkage.imported = linkage.imported && !linkage.url.isEmpty() && !linkage.importName.isEmpty();
    return linkage;
}

void AssetsDialog::ApplyAttributes(CHasAssetAttributes& attributes) const
{
    attributes.SetLinkage(GetLinkage());
}

bool AssetsDialog::DiffersFrom(const CHasAssetAttributes& attributes) const
{
    return GetLinkage() != attributes.GetLinkage();
}

} // namespace zanvo
