/*
 * Shows one tip at a time from a text file with a tip on each line. OpenTips loads the whole file
 * and finds the place to go on from, ShowNextTip moves forward from there, and the destructor
 * stores the place reached. The position is a byte offset into the file, so it is valid only for
 * the file time stored beside it.
 */
#include "framework/standard/TipOfTheDay.h"

#include "framework/controls/FlatControls.h"
#include "framework/look/Look.h"
#include "platform/FileSpec.h"
#include "platform/Product.h"
#include "platform/Prompts.h"
#include "platform/Settings.h"
#include "platform/TextFile.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_TIP_OF_THE_DAY_TITLE, 0, "Tip of the Day");
ZANVO_TEXT(IDS_TIP_OF_THE_DAY_HEADING, 0, "Did you know...");
ZANVO_TEXT(IDS_TIP_OF_THE_DAY_NEXT, 0, "&Next Tip");
ZANVO_TEXT(IDS_TIP_OF_THE_DAY_AT_START, 0, "&Show tips at start-up");
ZANVO_TEXT(IDS_TIP_FILE_MISSING, 7918, "Tips file does not exist in the prescribed directory");
ZANVO_TEXT(IDS_TIP_FILE_UNREADABLE, 6904, "Trouble reading the tips file");

// Stores the opposite of the check box, so tips appear until the user switches them off.
constexpr Option<bool> kTipsSwitchedOff{u"Tip", u"StartUp", false};
constexpr Option<int> kTipFilePosition{u"Tip", u"FilePos", 0};
constexpr Option<QString> kTipFileTime{u"Tip", u"TimeStamp"};

constexpr int kTipHelpId = 5905;
constexpr QSize kTipSize(340, 110);
constexpr double kHeadingScale = 1.75;

// The command is registered when this map is constructed; each call runs a temporary dialog with
// the default tip file.
const CommandMap kTipCommands(CommandScope::Application, [](CommandMap& map) {
    map.Add(ID_TIP_OF_THE_DAY, [] { CXTipOfTheDayDialog().DoModal(); });
});

QWidget* NewTipCard(QLabel* tip)
{
    auto* heading = new QLabel(IDS_TIP_OF_THE_DAY_HEADING);
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() * kHeadingScale);
    font.setWeight(QFont::Black);
    heading->setFont(font);
    tip->setTextFormat(Qt::PlainText);
    tip->setWordWrap(true);
    tip->setAlignment(Qt::AlignTop);
    tip->setMinimumSize(kTipSize);

    auto* card = new QFrame;
    card->setFrameShape(QFrame::StyledPanel);
    card->setBackgroundRole(QPalette::Base);
    card->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(card);
    layout->setSpacing(kGroupSpacing);
    layout->addWidget(heading);
    layout->addWidget(tip, 1);
    return card;
}

} // namespace

CXTipOfTheDayDialog::CXTipOfTheDayDialog(QWidget* parent, const QString& tipFile)
    : CXDialog(IDS_TIP_OF_THE_DAY_TITLE, parent, QDialogButtonBox::Ok),
      m_tip(new QLabel),
      m_showAtStartUp(new CCheckboxButton(IDS_TIP_OF_THE_DAY_AT_START))
{
    SetHelpId(kTipHelpId);
    AddWidget(NewTipCard(m_tip));
    AddWidget(m_showAtStartUp);
    m_showAtStartUp->setChecked(ShowsAtStartUp());
    QPushButton* next = AddButton(IDS_TIP_OF_THE_DAY_NEXT, [this] { ShowNextTip(); });
    // The button's state doubles as the record of whether the file could be read.
    next->setEnabled(OpenTips(tipFile));
    if (next->isEnabled())
        ShowNextTip();
    else
        m_tip->setText(IDS_TIP_FILE_MISSING);
}

CXTipOfTheDayDialog::~CXTipOfTheDayDialog()
{
    // Without any loaded text the stored position is left as it was.
    if (!m_tips.isEmpty())
        kTipFilePosition.Set(static_cast<int>(m_position));
}

QString CXTipOfTheDayDialog::DefaultTipFile()
{
    return CFileSpec(CFileSpec::Location::ProgramFolder).GetFolder() + kProfileName + u".tip"_qs;
}

bool CXTipOfTheDayDialog::ShowsAtStartUp()
{
    return !kTipsSwitchedOff.Get();
}

QString CXTipOfTheDayDialog::Tip() const
{
    return m_tip->text();
}

bool CXTipOfTheDayDialog::OpenTips(const QString& path)
{
    if (!ReadWholeFile(path, m_tips))
        return false;
    const QString modified = QFileInfo(path).lastModified().toString(Qt::ISODateWithMs);
    // A changed file starts again at the top, since an old offset could fall in the middle of a
    // line.
    m_position = modified == kTipFileTime.Get() ? kTipFilePosition.Get() : 0;
    kTipFileTime.Set(modified);
    // A position equal to the size is valid: it means that the last line was read, and ShowNextTip
    // wraps it to 0. Anything beyond is reported and reset, and the tips are still used.
    if (m_position < 0 || m_position > m_tips.size()) {
        ShowWarning(IDS_TIP_FILE_UNREADABLE);
        m_position = 0;
    }
    return true;
}

void CXTipOfTheDayDialog::ShowNextTip()
{
    // Counts down the bytes of one full round, so a file without a usable line ends the loop and
    // leaves the label alone. In "A", ";x", "B", each with a line break, position 2 skips the 3
    // bytes of ";x", shows "B" and stops at 7; the next call wraps to "A".
    for (qsizetype unread = m_tips.size(); unread > 0;) {
        m_position %= m_tips.size();
        const qsizetype lineBreak = m_tips.indexOf('\n', m_position);
        // The line break belongs to the line, so the position always lands on the start of the
        // next one. A last line without a break runs to the end.
        const qsizetype length = (lineBreak < 0 ? m_tips.size() : lineBreak + 1) - m_position;
        const QString line = DecodeTextFile(QByteArrayView(m_tips).sliced(m_position, length));
        m_position += length;
        unread -= length;
        // Leaves out empty lines, lines that begin with a blank or a control character, and those
        // starting with ";".
        if (!line.isEmpty() && line.front() > u' ' && line.front() != u';') {
            m_tip->setText(line.trimmed());
            return;
        }
    }
}

bool CXTipOfTheDayDialog::OnOK()
{
    // The check box counts only when the dialog is accepted, while the tip position is stored
    // however it closes.
    kTipsSwitchedOff.Set(!m_showAtStartUp->isChecked());
    return true;
}

} // namespace zanvo
