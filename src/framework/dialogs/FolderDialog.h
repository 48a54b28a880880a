#pragma once

#include <QFileDialog>

namespace zanvo {

// Picks a folder, and offers to create one that was typed but does not exist.
class CXFolderDialog : public QFileDialog {
public:
    CXFolderDialog(QWidget* parent, const QString& title, const QString& initialFolder = {});

    void SetFolderPath(const QString& path);
    QString GetFolderPath() const { return m_folderPath; }
    // True when a folder was chosen.
    bool DoModal() { return exec() == Accepted; }

    void accept() override;

private:
    void AllowMissingFolder();
    void OfferToCreate(const QString& path);

    QString m_folderPath;
};

} // namespace zanvo
