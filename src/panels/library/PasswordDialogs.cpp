/*
 * Asks for a password in one of three ways: setting a new one, changing a stored one, or entering
 * one. Two tests, OldAccepted and Verified, decide which fields are open, when the dialog can be
 * accepted and when the password can be cleared, so the fields open one after the other as the
 * earlier ones are filled in. Whether an entered password is the right one is left to the caller.
 */
#include "panels/library/PasswordDialogs.h"

#include "platform/StringTable.h"

#include <QLineEdit>
#include <QPushButton>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_SET_PASSWORD_TITLE, 0, "Set password");
ZANVO_TEXT(IDS_CHANGE_PASSWORD_TITLE, 0, "Change password");
ZANVO_TEXT(IDS_ENTER_PASSWORD_TITLE, 0, "Enter password");
ZANVO_TEXT(IDS_OLD_PASSWORD_LABEL, 0, "Old password:");
ZANVO_TEXT(IDS_NEW_PASSWORD_LABEL, 0, "New password:");
ZANVO_TEXT(IDS_VERIFY_PASSWORD_LABEL, 0, "Verify password:");
ZANVO_TEXT(IDS_ENTER_PASSWORD_LABEL, 0, "Enter password:");
ZANVO_TEXT(IDS_PASSWORD_DESCRIPTION_LABEL, 0, "Description:");
ZANVO_TEXT(IDS_CLEAR_PASSWORD, 0, "Clear Password");

QString TitleOf(CPasswordDlg::Kind kind, const QString& subject)
{
    const QString title = kind == CPasswordDlg::Kind::Set      ? IDS_SET_PASSWORD_TITLE
                          : kind == CPasswordDlg::Kind::Change ? IDS_CHANGE_PASSWORD_TITLE
                                                               : IDS_ENTER_PASSWORD_TITLE;
    return subject.isEmpty() ? title : title + u": "_qs + subject;
}

void Mask(QLineEdit* edit)
{
    edit->setEchoMode(QLineEdit::Password);
}

} // namespace

CPasswordDlg::CPasswordDlg(Kind kind, const QString& subject, const CPassword& stored, const QString& description,
                           QWidget* parent)
    : CXDialog(TitleOf(kind, subject), parent), m_kind(kind), m_stored(stored), m_values{.description = description}
{
    // Only a change has to prove the old password, and only a password that is being chosen is
    // typed twice.
    const bool asksOld = kind == Kind::Change;
    const bool asksVerification = kind != Kind::Enter;
    if (asksOld)
        Mask(m_form.Add(IDS_OLD_PASSWORD_LABEL, &Values::oldPassword).Name("old").Widget());
    Mask(m_form.Add(kind == Kind::Enter ? IDS_ENTER_PASSWORD_LABEL : IDS_NEW_PASSWORD_LABEL, &Values::password)
             .Name("password")
             .EnabledIf([this](const Values& v) { return OldAccepted(v); })
             .Widget());
    if (asksVerification)
        Mask(m_form.Add(IDS_VERIFY_PASSWORD_LABEL, &Values::verification)
                 .Name("verification")
                 .EnabledIf([this](const Values& v) { return OldAccepted(v) && !v.password.isEmpty(); })
                 .Widget());
    m_form.Add(IDS_PASSWORD_DESCRIPTION_LABEL, &Values::description)
        .Name("description")
        .EnabledIf([this](const Values& v) { return OldAccepted(v) && !v.password.isEmpty() && Verified(v); });
    // Clearing takes the place of a new password, so it waits until none is typed.
    if (asksOld) {
        m_form
            .AddButton(IDS_CLEAR_PASSWORD,
                       [this] {
                           // Tests the current input again in the handler itself, whatever state
                           // the button shows.
                           if (!OldAccepted(m_form.Values()) || !m_form.Values().password.isEmpty())
                               return;
                           // Takes over the input, then empties both password fields, so
                           // GetPassword() returns the empty text that stands for a cleared
                           // password.
                           m_values = m_form.Values();
                           m_values.password.clear();
                           m_values.verification.clear();
                           // Calls the base class directly, so an override of accept() is not run.
                           // The form's own condition below asks for a password that is not empty,
                           // which clearing cannot meet.
                           QDialog::accept();
                       })
            .Name("clear")
            .EnabledIf([this](const Values& v) { return OldAccepted(v) && v.password.isEmpty() && Verified(v); });
    }
    m_form.AcceptIf([this](const Values& v) { return OldAccepted(v) && !v.password.isEmpty() && Verified(v); });
    m_form.Edit(m_values);
}

bool CPasswordDlg::OldAccepted(const Values& values) const
{
    // Set and Enter have no field for the old password, so they pass here. A change is checked
    // against the stored password as the user types.
    return m_kind != Kind::Change || CheckPassword(m_stored, values.oldPassword);
}

bool CPasswordDlg::Verified(const Values& values) const
{
    // Two empty fields count as equal, which is what lets Clear Password through. Where an empty
    // password must not pass, the conditions above test for it separately.
    return m_kind == Kind::Enter || values.verification == values.password;
}

bool CPasswordDlg::Validate()
{
    // Looser than the form's condition for accepting, as it lets an empty password pass.
    const Values values = m_form.Values();
    return OldAccepted(values) && Verified(values);
}

} // namespace zanvo
