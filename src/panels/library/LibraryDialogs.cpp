/*
 * Builds the library's three dialogs: one names a new library item, one asks what becomes of the
 * users of an item about to be deleted, and one shows a report. The first two bind their form
 * fields to a Values struct, and the getters answer from that struct. The naming dialog checks the
 * final form of the name against the movie's library before it accepts, and carries the choice
 * between link and copy over to its next use through one of two stored options.
 */
#include "panels/library/LibraryDialogs.h"

#include "model/DocObj.h"
#include "platform/Prompts.h"
#include "platform/names/ScriptText.h"

#include <QEvent>
#include <QFontDatabase>
#include <QPlainTextEdit>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_ADD_TO_LIBRARY_TITLE, 0, "Add To Library");
ZANVO_TEXT(IDS_LIBRARY_ITEM_NAME_LABEL, 0, "&Name:");
ZANVO_TEXT(IDS_ADD_AND_LINK, 0, "Add to Library and create a &link");
ZANVO_TEXT(IDS_ADD_A_COPY, 0, "Add a &copy to Library");
ZANVO_TEXT(IDS_LIBRARY_NAME_TAKEN, 7288, "There is already a library symbol with that name");
ZANVO_TEXT(IDS_DELETE_CONTENT_TITLE, 0, "Delete Content");
ZANVO_TEXT(IDS_CONTENT_IN_USE, 0, "Objects in the movie are linked to this content.");
ZANVO_TEXT(IDS_DELETE_LINKED_OBJECTS, 0, "&Delete all objects linked to this content");
ZANVO_TEXT(IDS_CONVERT_LINKS_TO_COPIES, 0, "&Convert the links into copies before deleting");
ZANVO_TEXT(IDS_DETAILS_TITLE, 0, "Report");

constexpr int kReportColumns = 90;
constexpr int kReportLines = 30;

// The defaults are values of the dialog's Mode, where kLink is 0 and kCopy is 1: objects start out
// linked, fills as copies.
constexpr Option<int> kOptionAddObjectMode{u"AddToLibDlg", u"Mode", 0};
constexpr Option<int> kOptionAddFillMode{u"AddToLibDlg", u"FillMode", 1};

const Option<int>& ModeOption(bool fillMode)
{
    return fillMode ? kOptionAddFillMode : kOptionAddObjectMode;
}

} // namespace

// Either copy flag outranks the stored choice. With neither set and nothing stored yet, fillMode
// gives 1, a copy, and an object gives 0, a link.
CAddToLibraryDlg::CAddToLibraryDlg(const CDocObj& movie, const Options& options, QWidget* parent)
    : CXDialog(IDS_ADD_TO_LIBRARY_TITLE, parent),
      m_movie(movie),
      m_options(options),
      m_values{options.name, options.fixedCopy || options.startsAsCopy ? kCopy : ModeOption(options.fillMode).Get()}
{
    m_nameEdit = m_form.Add(IDS_LIBRARY_ITEM_NAME_LABEL, &Values::name)
                     .EnabledIf([this] { return !m_options.nameLocked; })
                     .Widget();
    m_form.AddRadios({}, &Values::mode, {{kLink, IDS_ADD_AND_LINK}, {kCopy, IDS_ADD_A_COPY}})
        .ChoiceEnabledIf(kLink, [this] { return !m_options.fixedCopy; });
    // A name made of blanks alone counts as empty.
    m_form.AcceptIf([](const Values& v) { return !v.name.trimmed().isEmpty() && v.name != u"_"; });
    m_form.Edit(m_values);
}

QString CAddToLibraryDlg::GetName() const
{
    // An object's name is turned into a script identifier, so it may differ from what was typed; a
    // fill's name only loses its outer blanks.
    return m_options.fillMode ? m_values.name.trimmed() : MakeScriptIdentifier(m_values.name);
}

bool CAddToLibraryDlg::OnOK()
{
    // A fixed copy was not the user's choice, so it must not overwrite the remembered one.
    if (!m_options.fixedCopy)
        ModeOption(m_options.fillMode).Set(m_values.mode);
    // The lookup uses the converted name, because that is the one the caller will give the item.
    if (!m_movie.FindLibraryItem(GetName()))
        return true;
    ShowWarning(IDS_LIBRARY_NAME_TAKEN);
    m_nameEdit->setFocus();
    m_nameEdit->selectAll();
    return false;
}

CDelImageDlg::CDelImageDlg(QWidget* parent) : CXDialog(IDS_DELETE_CONTENT_TITLE, parent)
{
    m_form.AddNote(IDS_CONTENT_IN_USE);
    // The order of the texts matters: DeletesUsers() looks for choice 0, the first of them.
    m_form.AddRadios({}, &Values::choice, ByPosition({IDS_DELETE_LINKED_OBJECTS, IDS_CONVERT_LINKS_TO_COPIES}));
    m_form.Edit(m_values);
}

CDetailsDlg::CDetailsDlg(QWidget* parent, const QString& title)
    : CXDialog(title.isEmpty() ? IDS_DETAILS_TITLE.Text() : title, parent, QDialogButtonBox::Close),
      m_text(new QPlainTextEdit)
{
    m_text->setObjectName(u"report"_qs);
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QPalette colours = m_text->palette();
    // Both colours are set together, since white alone could leave the light text of a dark theme
    // unreadable.
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    m_text->setPalette(colours);
    // Measured after the fixed font is set. If a character is 8 pixels wide, 90 columns make 720
    // pixels.
    m_text->setMinimumSize(m_text->fontMetrics().horizontalAdvance(u'x') * kReportColumns,
                           m_text->fontMetrics().lineSpacing() * kReportLines);
    AddWidget(m_text);
    SetResizable();
}

void CDetailsDlg::SetReportText(const QString& text)
{
    QString lines = text;
    // The pairs go first; otherwise "a\r\nb" would end up with an empty line between a and b.
    lines.replace(u"\r\n"_qs, u"\n"_qs).replace(u'\r', u'\n');
    m_text->setPlainText(lines);
}

QString CDetailsDlg::GetReportText() const
{
    return m_text->toPlainText();
}

void CDetailsDlg::OnInitDialog()
{
    m_text->setFocus();
}

bool CDetailsDlg::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        m_text->setFocus();
    return CXDialog::event(event);
}

} // namespace zanvo
