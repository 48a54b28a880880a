#pragma once

#include "framework/dialogs/Dialog.h"
#include "framework/form/Form.h"

class QPlainTextEdit;

namespace zanvo {

class CDocObj;

// Asks under which name something goes into the library, and whether it is to be linked to it.
class CAddToLibraryDlg : public CXDialog {
public:
    struct Options {
        QString name = {};
        // A colour, gradient or image rather than an object.
        bool fillMode = false;
        bool fixedCopy = false;
        // Offers a copy first rather than the choice made last time.
        bool startsAsCopy = false;
        bool nameLocked = false;
    };

    CAddToLibraryDlg(const CDocObj& movie, const Options& options, QWidget* parent = nullptr);

    QString GetName() const;
    bool IsLinked() const { return m_values.mode == kLink; }

protected:
    bool OnOK() override;

private:
    enum Mode { kLink, kCopy };

    struct Values {
        QString name;
        int mode = kLink;

        bool operator==(const Values&) const = default;
    };

    const CDocObj& m_movie;
    Options m_options;
    Values m_values;
    Form<Values> m_form{this};
    QLineEdit* m_nameEdit;
};

// Asks what becomes of the objects that use an item which is about to be deleted.
class CDelImageDlg : public CXDialog {
public:
    explicit CDelImageDlg(QWidget* parent = nullptr);

    // Otherwise each gets a copy of its own.
    bool DeletesUsers() const { return m_values.choice == 0; }

private:
    struct Values {
        int choice = 0;

        bool operator==(const Values&) const = default;
    };

    Values m_values;
    Form<Values> m_form{this};
};

// A report to read, in a window of its own.
class CDetailsDlg : public CXDialog {
public:
    explicit CDetailsDlg(QWidget* parent = nullptr, const QString& title = {});

    // Lines may end in a line feed, a carriage return or both.
    void SetReportText(const QString& text);
    QString GetReportText() const;

protected:
    void OnInitDialog() override;
    bool event(QEvent* event) override;

private:
    QPlainTextEdit* m_text;
};

} // namespace zanvo
