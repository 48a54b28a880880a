/*
 * Puts the prompts on screen with Qt widgets. Show translates a Message into a modal QMessageBox
 * and the pressed button back into a Reply, using one table for both directions. For progress,
 * OpenProgress only stores the caption and the cancel flag, UpdateProgress creates the window once
 * there is something to show, and CloseProgress drops it. LoadedLibraryPrompts installs such
 * prompts for its own lifetime if the process has a QApplication.
 */
#include "framework/window/WindowPrompts.h"

#include "framework/dialogs/Dialog.h"
#include "framework/dialogs/ProgressDlg.h"
#include "platform/Product.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_DO_NOT_SHOW_AGAIN, 0, "&Do not show this warning again");

constexpr std::pair<Answer, QMessageBox::StandardButton> kAnswerButtons[] = {
    {Answer::Ok, QMessageBox::Ok}, {Answer::Cancel, QMessageBox::Cancel}, {Answer::Yes, QMessageBox::Yes},
    {Answer::No, QMessageBox::No}, {Answer::Retry, QMessageBox::Retry},
};

QMessageBox::StandardButton ButtonFor(Answer answer)
{
    // The lookup result is dereferenced directly, so an Answer added to the enum needs a row in
    // kAnswerButtons too.
    return std::ranges::find(kAnswerButtons, answer, [](const auto& entry) { return entry.first; })->second;
}

QMessageBox::StandardButtons ButtonsFor(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon IconFor(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

} // namespace

WindowPrompts::WindowPrompts(std::function<void(const QString&)> addWarningLine)
    : m_addWarningLine(std::move(addWarningLine))
{
}

// Defined here because unique_ptr needs the complete CProgressDlg to delete it, and the header
// only declares that class.
WindowPrompts::~WindowPrompts() = default;

Reply WindowPrompts::Show(const Message& message)
{
    const QString caption = message.caption.isEmpty() ? GetProgramProductName() : message.caption;
    QMessageBox box(IconFor(message.icon), caption, {}, ButtonsFor(message.buttons), DefaultDialogParent());
    // Messages quote names and scripts, which must not be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(message.text);
    box.setDefaultButton(ButtonFor(message.DefaultAnswer()));
    box.setEscapeButton(ButtonFor(message.EscapeAnswer()));
    if (const auto* buttons = box.findChild<QDialogButtonBox*>())
        SetStandardButtonTips(*buttons);
    if (message.canHide) {
        // The box takes ownership of the check box.
        box.setCheckBox(new QCheckBox(IDS_DO_NOT_SHOW_AGAIN));
        box.checkBox()->setChecked(message.hideTicked);
    }

    // The operation that asks may have put up the busy cursor.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const int pressed = box.exec();
    QGuiApplication::restoreOverrideCursor();

    // The escape answer stands when the pressed button matches no row of the table. The check box
    // exists only with canHide, so that flag has to be tested first.
    Reply reply{message.EscapeAnswer(), message.canHide && box.checkBox()->isChecked()};
    for (const auto& [answer, button] : kAnswerButtons) {
        if (button == pressed)
            reply.answer = answer;
    }
    return reply;
}

void WindowPrompts::OpenProgress(const QString& caption, bool canCancel)
{
    // Dropping an earlier window makes the next visible status build a new one with the new
    // caption and cancel flag.
    m_progress.reset();
    m_progressCaption = caption;
    m_canCancelProgress = canCancel;
}

bool WindowPrompts::UpdateProgress(const ProgressStatus& status)
{
    // An invisible status neither creates a window nor steps an existing one.
    if (!status.visible)
        return true;
    if (!m_progress)
        m_progress = std::make_unique<CProgressDlg>(m_progressCaption, m_canCancelProgress);
    return m_progress->Step(status);
}

void WindowPrompts::CloseProgress()
{
    m_progress.reset();
}

LoadedLibraryPrompts::LoadedLibraryPrompts()
{
    // The cast fails for a plain QCoreApplication or QGuiApplication, under which widgets cannot
    // be created.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        m_prompts = std::make_unique<WindowPrompts>([](const QString& line) { ShowWarning(line); });
        m_scope.emplace(*m_prompts);
    }
}

} // namespace zanvo
