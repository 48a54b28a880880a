/*
 * Builds the about box as a logo beside a right-aligned column of lines, taken from the product
 * data and the caller's Details. The switch for the start-up screen has no setting of its own
 * here: it is stored as the state of a hideable message.
 */
#include "framework/standard/AboutDlg.h"

#include "framework/controls/Links.h"
#include "framework/look/Look.h"
#include "platform/HiddenMessages.h"
#include "platform/Product.h"

#include <QApplication>
#include <QBoxLayout>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_ABOUT_VERSION, 7592, "Version 2.0");
ZANVO_TEXT(IDS_ABOUT_BUILD_DATE, 7055, "Build Date: ");
ZANVO_TEXT(IDS_ABOUT_PRODUCT_LINE, 0, "%1 (UNICODE) %2");
ZANVO_TEXT(IDS_ABOUT_LANGUAGE, 0, "ENU", "CHS");
ZANVO_TEXT(IDS_ABOUT_AUTHORS, 0, "Authors");

constexpr int kAboutHelpId = 5900;
constexpr int kLogoSize = 64;
constexpr int kTextWidth = 260;
constexpr int kLongestCredits = 255;

QLabel* NewLine(const QString& text, const QString& address = {})
{
    // A line with an address becomes a link. Other lines are plain text, so markup characters in
    // them show as they are, and their fixed width decides where they wrap.
    if (!address.isEmpty())
        return new CHyperLink(text, address);
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFixedWidth(kTextWidth);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return label;
}

} // namespace

CXAboutDlg::CXAboutDlg(const Details& details, QWidget* parent) : CXDialog(GetProgramProductName(), parent)
{
    SetHelpId(kAboutHelpId);
    auto* lines = new QVBoxLayout;
    const auto addLine = [lines](const QString& text, const QString& address = {}) {
        // Skipping empty texts here is what lets the calls below pass optional details without a
        // check.
        if (!text.isEmpty())
            lines->addWidget(NewLine(text, address), 0, Qt::AlignRight);
    };

    // Built without addLine because the label is needed afterwards to make its font bold.
    QLabel* product = NewLine(IDS_ABOUT_PRODUCT_LINE(GetProgramProductName(), IDS_ABOUT_LANGUAGE));
    QFont bold = product->font();
    bold.setBold(true);
    product->setFont(bold);
    lines->addWidget(product);
    addLine(IDS_ABOUT_VERSION);
    addLine(IDS_ABOUT_BUILD_DATE.Text() + GetProgramProductVersion());
    lines->addSpacing(kLabelSpacing);
    // The heading has a fixed text that addLine would never skip, so it needs its own test to
    // vanish along with the credits.
    if (!details.credits.isEmpty())
        addLine(IDS_ABOUT_AUTHORS, details.authorsAddress);
    addLine(details.credits.left(kLongestCredits));
    lines->addSpacing(kLabelSpacing);
    addLine(details.legalNotice);
    addLine(details.company, details.companyAddress);

    auto* logo = new QLabel;
    logo->setPixmap(QApplication::windowIcon().pixmap(kLogoSize));
    auto* contents = new QWidget;
    auto* row = new QHBoxLayout(contents);
    row->setContentsMargins({});
    row->setSpacing(kGroupSpacing);
    row->addWidget(logo, 0, Qt::AlignTop);
    row->addLayout(lines);
    AddWidget(contents);
}

bool IsStartupScreenOn()
{
    // HiddenMessagesDialog leaves this id out of its list, so the page does not change it.
    return IsMessageShown(IDS_HIDEABLE_STARTUP_SCREEN.id);
}

void SetStartupScreenOn(bool on)
{
    SetMessageState(IDS_HIDEABLE_STARTUP_SCREEN.id, on ? MessageState::Shown : MessageState::Hidden);
}

} // namespace zanvo
