#pragma once

#include <QWidget>

class QLineEdit;

namespace zanvo {

// A folder's path, with a button that opens the folder picker.
class FolderEdit : public QWidget {
    Q_OBJECT

public:
    explicit FolderEdit(const QString& pickerTitle, QWidget* parent = nullptr);

    QString Value() const;
    void SetValue(const QString& path);

signals:
    void Committed();
    // The path is being typed, and is committed when the field is left.
    void TextEdited();

private:
    QLineEdit* m_path;
};

} // namespace zanvo
