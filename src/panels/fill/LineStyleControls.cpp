/*
 * Lets the user pick a line kind or draw a dash pattern as text. The combo box keeps one row per
 * DashKind, in enum order, so row numbers and kinds are cast into each other throughout. Samples
 * in the list, in the closed box and in the dialog's preview all end in DrawDashes, which repeats
 * a text of minus signs and spaces pixel by pixel. In the dialog the text of the edit is the only
 * copy of the pattern: OnPatternEdited keeps it well formed, and GetDashArray parses it afresh on
 * every call.
 */
#include "panels/fill/LineStyleControls.h"

#include "framework/look/Look.h"
#include "platform/StringTable.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_LINE_KIND_NONE, 7295, "None");
ZANVO_TEXT(IDS_LINE_KIND_CUSTOM, 7294, "Custom");
ZANVO_TEXT(IDS_CUSTOM_LINE_TITLE, 0, "Custom Line Style");
ZANVO_TEXT(IDS_CUSTOM_LINE_HELP, 0, "Edit the pen style with minus signs (line) and spaces (gap):");

constexpr int kPreviewHeight = 24;
const QString kPlainPattern = QStringLiteral("- ");
// Where Qt's line edit starts its text inside the contents.
constexpr int kLineEditTextMargin = 2;

// The pattern edit: past the pattern's end it shows the face colour, so that the white strip is the pattern's length
// with its trailing gap.
class CLineStyleEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The base class paints text, frame and caret first; the fill below then covers only what
        // lies past the pattern.
        QLineEdit::paintEvent(event);
        QStyleOptionFrame option;
        initStyleOption(&option);
        const QRect contents =
            style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
        const QFontMetrics metrics(font());
        // With contents starting at 3 and characters 8 pixels wide, "- " gives 3 + 2 + 16 + 8 =
        // 29. A text that reaches past the contents leaves nothing to cover.
        const int end =
            contents.left() + kLineEditTextMargin + metrics.horizontalAdvance(text()) + metrics.horizontalAdvance(u' ');
        if (end <= contents.right())
            QPainter(this).fillRect(QRect(QPoint(end, contents.top()), contents.bottomRight()), palette().button());
    }
};

void DrawDashes(QPainter& painter, const QRect& rect, const DashPattern& dashes, const QColor& color)
{
    // An empty pattern stands for a solid line; the single dash draws every column and keeps the
    // modulo below from dividing by zero. For "-- " columns 0 and 1 are drawn, 2 is skipped, and 3
    // starts over.
    const QString pattern = dashes.empty() ? u"-"_qs : DashPatternToText(dashes);
    for (int x = 0; x < rect.width(); ++x) {
        if (pattern[x % pattern.size()] == u'-')
            painter.fillRect(rect.left() + x, rect.center().y(), 1, 1, color);
    }
}

void DrawSample(QPainter& painter, const QRect& rect, int index, const QColor& color)
{
    const auto kind = static_cast<DashKind>(index);
    // Relies on NoStroke and Custom being the two ends of the enum: those rows show words, the
    // rows between them a sample.
    if (kind > DashKind::NoStroke && kind < DashKind::Custom)
        DrawDashes(painter, rect.adjusted(kLabelSpacing, 0, -kLabelSpacing, 0), DashPatternOf(kind), color);
}

class SampleDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Draws background, selection and text. The sample rows hold just a space, so no words lie
        // under the dashes.
        QStyledItemDelegate::paint(painter, option, index);
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        DrawSample(*painter, option.rect, index.row(),
                   option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    }
};

// Draws the pattern of a dialog.
class CLinePreview : public QFrame {
public:
    // Built from the dialog's own initialiser list, when the dialog is not yet complete, so only
    // the reference may be stored here; the pattern is first read when painting.
    explicit CLinePreview(const CCustomLineDlg& dialog) : m_dialog(dialog)
    {
        setFrameShape(StyledPanel);
        setFixedHeight(kPreviewHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(contentsRect(), palette().base());
        drawFrame(&painter);
        DrawDashes(painter, contentsRect().adjusted(kRowSpacing, 0, -kRowSpacing, 0), m_dialog.GetDashArray(),
                   palette().text().color());
    }

private:
    const CCustomLineDlg& m_dialog;
};

} // namespace

CLineStyleComboBox::CLineStyleComboBox(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new SampleDelegate(this));
    addItem(IDS_LINE_KIND_NONE);
    // Fills up with blank rows until the next index equals Custom, which keeps row and kind the
    // same number. A new kind placed before Custom gets its row without a change here.
    while (count() < static_cast<int>(DashKind::Custom))
        addItem(u" "_qs);
    addItem(IDS_LINE_KIND_CUSTOM);
    // The activated signal comes only from a choice by the user, even of the current row, so
    // SetValue called from code emits nothing.
    connect(this, &QComboBox::activated, this, [this](int index) {
        const auto kind = static_cast<DashKind>(index);
        // For Custom this puts the box back on the row of the old value, as the choice may still
        // be cancelled by the owner.
        SetValue(kind == DashKind::Custom ? m_value : kind);
        if (kind == DashKind::Custom)
            emit CustomChosen();
        else
            emit Committed();
    });
}

void CLineStyleComboBox::SetValue(DashKind kind)
{
    m_value = kind;
    setCurrentIndex(static_cast<int>(kind));
}

void CLineStyleComboBox::paintEvent(QPaintEvent* event)
{
    QComboBox::paintEvent(event);
    QPainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    DrawSample(painter, field, currentIndex(), palette().buttonText().color());
}

// Fewer than two entries do not make a dash and a gap, so editing then starts from the plain
// pattern.
CCustomLineDlg::CCustomLineDlg(const DashPattern& dashes, QWidget* parent)
    : CXDialog(IDS_CUSTOM_LINE_TITLE, parent),
      m_edit(new CLineStyleEdit(dashes.size() < 2 ? kPlainPattern : DashPatternToText(dashes))),
      m_preview(new CLinePreview(*this))
{
    m_edit->setObjectName("pattern");
    m_edit->setFont(ScriptFont());
    m_edit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[- ]*"_qs), this));
    // textEdited is not sent for setText, so the correction made in OnPatternEdited does not call
    // it again.
    connect(m_edit, &QLineEdit::textEdited, this, &CCustomLineDlg::OnPatternEdited);
    AddWidget(new QLabel(IDS_CUSTOM_LINE_HELP));
    AddWidget(m_edit);
    AddWidget(m_preview);
    SetResizable(0, 100);
}

// A pattern begins with a dash and ends with a gap.
void CCustomLineDlg::OnPatternEdited()
{
    const QString typed = m_edit->text();
    const qsizetype firstDash = typed.indexOf(u'-');
    QString pattern = firstDash < 0 ? kPlainPattern : typed.mid(firstDash);
    if (!pattern.endsWith(u' '))
        pattern += u' ';
    // Rewritten only when needed, because setText moves the caret to the end and clears the undo
    // history.
    if (pattern != typed) {
        // The caret moves left with the spaces cut off in front: "  --" with the caret at 4
        // becomes "-- " with the caret at 2. Without a dash the text becomes "- " and the caret
        // goes behind the dash. A caret that stood before the first dash would turn negative and
        // is held at 0.
        const qsizetype caret = firstDash < 0 ? 1 : m_edit->cursorPosition() - firstDash;
        m_edit->setText(pattern);
        m_edit->setCursorPosition(static_cast<int>(std::max<qsizetype>(caret, 0)));
    }
    m_preview->update();
}

DashPattern CCustomLineDlg::GetDashArray() const
{
    return ParseDashPattern(m_edit->text());
}

} // namespace zanvo
