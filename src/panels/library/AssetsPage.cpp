#include "panels/library/AssetsPage.h"

#include "platform/StringTable.h"
#include "swf/AssetAttributes.h"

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
    m_form.Add(IDS_ASSET_EXPORT, &Values::exported).Name("export").EnabledIf([](const Values& v) {
        return !v.identifier.isEmpty();
    });
    m_form.Add(IDS_ASSET_NAME, &Values::identifier).Name("identifier");
    m_form.Add(IDS_ASSET_FRAME, &Values::frame).Name("frame").Range(1, kLastFrame);
    m_form.Add(IDS_ASSET_CLASS, &Values::className).Name("class").EnabledIf([](const Values& v) {
        return v.classAllowed;
    });
    m_form.Section();
    m_form.Add(IDS_ASSET_IMPORT, &Values::imported).Name("import").EnabledIf([](const Values& v) {
        return !v.url.isEmpty() && !v.importName.isEmpty();
    });
    m_form.Add(IDS_ASSET_URL, &Values::url).Name("url");
    m_form.Add(IDS_ASSET_IMPORT_NAME, &Values::importName).Name("importName");
    m_form.Edit(m_values);
}

void AssetsDialog::LoadAttributes(const CHasAssetAttributes& attributes)
{
    m_values = {.exported = attributes.GetLinkageExport(),
                .identifier = attributes.GetLinkageIdentifier(),
                .frame = std::max(attributes.GetLinkageExportFrame(), 1),
                .className = attributes.GetLinkageClassName(),
                .imported = attributes.GetLinkageImport(),
                .url = attributes.GetLinkageUrl(),
                .importName = attributes.GetLinkageImportName(),
                // Bitmaps and media are defined by the movie itself and bind to no class.
                .classAllowed = !attributes.HasFixedLinkage()};
    Load();
}

Linkage AssetsDialog::GetLinkage() const
{
    return {.exported = m_values.exported && !m_values.identifier.isEmpty(),
            .identifier = m_values.identifier,
            .exportFrame = m_values.frame,
            .className = m_values.className,
            .imported = m_values.imported && !m_values.url.isEmpty() && !m_values.importName.isEmpty(),
            .url = m_values.url,
            .importName = m_values.importName};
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
