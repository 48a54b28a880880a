/*
 * Gives a file dialog icons and type names worked out from file names alone, through one provider
 * that the dialogs share. Folders still go to Qt's own provider.
 */
#include "framework/dialogs/FileIcons.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QMimeDatabase>

namespace zanvo {

namespace {

class NameOnlyIconProvider : public QFileIconProvider {
public:
    // Overriding one overload of icon hides the other, so this one is passed on explicitly.
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }

    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isDir())
            return QFileIconProvider::icon(info);
        // The icon theme may have nothing for the type; the plain file icon then stands in.
        const QIcon themed = QIcon::fromTheme(MimeOf(info).iconName());
        return themed.isNull() ? QFileIconProvider::icon(File) : themed;
    }

    QString type(const QFileInfo& info) const override
    {
        if (info.isDir())
            return QFileIconProvider::type(info);
        const QMimeType mime = MimeOf(info);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    QMimeType MimeOf(const QFileInfo& info) const
    {
        // Only the extension of the bare name is matched, so the file is not opened.
        return m_mimeTypes.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    }

    QMimeDatabase m_mimeTypes;
};

} // namespace

void ListFilesByName(QFileDialog& dialog)
{
    // The listing thread of a closing dialog may still ask it, so it outlives every dialog.
    static NameOnlyIconProvider* const provider = new NameOnlyIconProvider;
    dialog.setIconProvider(provider);
}

} // namespace zanvo
