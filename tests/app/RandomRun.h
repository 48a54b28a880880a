#pragma once

#include "app/frame/ZanvoFrame.h"

#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <random>
#include <set>
#include <span>
#include <thread>

class QComboBox;
class QFileDialog;

namespace zanvo {

class CDocObj;
class CFillStyleCtrl;
class CShapePage;
class CZanvoDoc;
class CZanvoObj;

// Reports a run that makes no progress for too long, with its seed and step, and ends the program.
class HangWatchdog {
public:
    // The run has `steps` steps; what comes after them counts as the step of that number.
    HangWatchdog(uint32_t seed, int steps, std::chrono::seconds patience);
    ~HangWatchdog();

    // `what` says what the step does, for the report.
    void BeginStep(int step, const char* what);
    // Says what befell the current step, and how to replay the run up to it. It also reports a run that a fatal
    // signal or a sanitizer ends.
    void Report(const char* what) const;

private:
    void Watch();

    const uint32_t m_seed;
    const int m_steps;
    const std::chrono::seconds m_patience;
    std::atomic<int> m_step = -1;
    std::atomic<const char*> m_what = "";
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::chrono::steady_clock::time_point m_stepStart;
    std::thread m_thread;
};

// Random input for the main window: every declared command, drags on the stage with each tool, clicks and drags on
// the other controls, keys, undo and redo. Whatever window or menu opens meanwhile is worked a little and then
// answered or closed, so that no step waits for a person.
class RandomRun : public QObject {
public:
    RandomRun(CZanvoFrame& frame, uint32_t seed, HangWatchdog& watchdog);
    ~RandomRun() override;

    void Step(int step);
    // File dialogs choose among the files of this folder that suit them, or are cancelled.
    void OfferFilesFrom(const QString& folder) { m_filesFolder = folder; }
    // Prints which commands ran, by any way, and which windows stood in the way, with the commands never run.
    void ReportReach() const;
    // Prints the slowest steps with what each did, slowest first.
    void ReportSlowestSteps() const;
    // The windows of the program in an order that is the same from run to run, which Qt's own is not: it follows
    // where the memory of each lies. Owned windows follow their owners in the order they were made; the ones that
    // no window owns go by kind, title and name.
    static std::vector<QWidget*> TopLevelWindows();

private:
    void RunCommand();
    // Past a size no person's movie reaches by such chains, clears the movie, closes it or starts another; false
    // when the movie is smaller or the step goes on as usual.
    bool TidyUp();
    void DragOnStage();
    void ClickSomewhere();
    void PressKey(QWidget* target);
    // Types `text` into `target` key by key, a line break as Return, until the target is gone.
    static void TypeInto(QWidget* target, const QString& text);
    void Wheel();
    void UndoOrRedo();
    void SettleEvents();

    // What a person sets out to do now and then, by the steps that lead there (RandomRunErrands.cpp): pick an
    // object of some kind as the outline does and use a command that it enables, write in the script editor, open
    // and work the symbol editor, play and stop, edit a guide, pick scenes, or use a button or field of a panel.
    void RunErrand();
    void PickAndWork(CDocObj& movie);
    void WorkScript(CDocObj& movie);
    void WorkSymbolEditor(CDocObj& movie);
    void PlayAndStop();
    void WorkGuide();
    void PickScenes(CDocObj& movie);
    void WorkPanel();

    // The dialogs that lie a few steps away, each by the steps a person takes (RandomRunDialogs.cpp): the full
    // colour picker of a colour button, a gradient stop's details, a custom line, the fill transform, the character
    // options of a text field, the settings of a sound that a script plays, the details and deletion of an item of
    // the content and of a gradient, the details of a movie to import, the custom keywords of the script editor.
    void OpenDialog(CDocObj& movie);
    void PickFullColour(CDocObj& movie);
    void WorkGradient(CDocObj& movie);
    void ChooseCustomLine(CDocObj& movie);
    void EditFillTransform(CDocObj& movie);
    void EditCharacterOptions(CDocObj& movie);
    void EditSoundSettings(CDocObj& movie);
    // `aGradient`: the details of a shape's gradient, which it gets first if it has none.
    void WorkContentItem(CDocObj& movie, bool aGradient);
    void ImportDetails();
    void EditCustomKeywords(CDocObj& movie);
    // A shape picked or drawn, selected; null when the view is away.
    CZanvoObj* PickOrDrawShape(CDocObj& movie);
    // The Properties panel's page of a selected shape, or null.
    CShapePage* ShapePageOnAShape(CDocObj& movie);
    // The gradient editor of a selected shape, whose fill becomes a gradient if it is not one; or null.
    CFillStyleCtrl* GradientOfAShape(CDocObj& movie);
    // Brings the panel to the front unless `shows` already; answers `shows` then.
    bool ShowPanelWith(CommandId panel, const std::function<bool()>& shows);
    void Press(QWidget& widget);
    void Choose(QComboBox& list, int index);
    // What an errand does in the windows that its steps open, in order, instead of any answer: the first of these
    // steps acts on the window in the way once it `fits` it.
    void Expect(std::function<bool(QWidget&)> fits, std::function<void(QWidget&)> act);
    // A button of that text, tip or name is pressed; the item of that text is chosen; the file is chosen from the
    // offered folder (the first that matches, when it is a pattern).
    void ExpectButton(const QString& label);
    void ExpectMenuItem(const QString& label);
    void ExpectFile(const QString& name);
    // False when no step waits for this window.
    bool TakeExpected(QWidget& window);
    // Picks an object that `fits` from the current timeline, inner ones too; null when there is none.
    CZanvoObj* PickObject(CDocObj& movie, const std::function<bool(const CZanvoObj&)>& fits);
    static void Select(CDocObj& movie, CZanvoObj& object);
    bool IsStillWorked(const CZanvoDoc* document, const CDocObj* movie) const;
    // Runs one of the enabled commands of `among`, or of every command, rather one not run before. False when none
    // is enabled.
    bool RunEnabledCommand(std::span<const CommandId> among, QWidget* target = nullptr);
    // Names what the step is doing beyond its kind (the command, the tool, the control), for the report.
    void Describe(const QString& what);
    // With ZANVO_RANDOM_TRACE set, what each step does goes to standard error.
    void Trace(const QString& what) const;

    // Works the window that is in the way of the step, if there is one: on the ticks of the timer in a window's
    // loop, and after the events of each step.
    void AnswerWindows();
    void AnswerBetweenSteps(int step);
    // The popup or modal window in the way, or null; a new one starts its count of answers again.
    QWidget* WindowInTheWay();
    // Notes the first answer to a window, for the reach and the trace.
    void NoteAnswer(QWidget& window);
    void Answer(QWidget& window, bool isPopup);
    void AnswerPopup(QWidget& popup);
    void AnswerModal(QWidget& modal);
    void Poke(QWidget& window);
    // Sets a spin box, list, slider, check box or field to a value of the seed's choice; false for other widgets.
    bool ChangeControl(QWidget& control);
    QStringList FilesFor(const QFileDialog& dialog);

    int Below(int count)
    {
        ++m_draws;
        return std::uniform_int_distribution<int>(0, count - 1)(m_random);
    }
    bool Chance(double probability)
    {
        ++m_draws;
        return std::bernoulli_distribution(probability)(m_random);
    }
    template <class T>
    const T& OneOf(const std::vector<T>& items)
    {
        return items[static_cast<size_t>(Below(static_cast<int>(items.size())))];
    }
    Qt::KeyboardModifiers AnyModifiers();
    QPoint PointIn(const QRect& rect);
    void SendMouse(QWidget& target, QEvent::Type type, QPoint at, Qt::MouseButton button,
                   Qt::KeyboardModifiers keys = {});
    void Drag(QWidget& target, QPoint from, QPoint to, Qt::MouseButton button, Qt::KeyboardModifiers keys);
    // The visible and enabled widgets under `root`, the root too.
    static std::vector<QWidget*> UsableWidgets(QWidget& root);

    CZanvoFrame& m_frame;
    HangWatchdog& m_watchdog;
    std::mt19937 m_random;
    int64_t m_draws = 0;
    std::vector<CommandId> m_commands;
    // Keys, menus and toolbar buttons reach the commands that are left out through their actions.
    std::vector<QSignalBlocker> m_leftOutActions;
    std::vector<CommandId> m_tools;
    QTimer m_answerTimer;
    Qt::MouseButtons m_buttons;
    // How often the window that is in the way has been seen, and worked, in a row.
    QPointer<QWidget> m_inTheWay;
    int m_timesSeen = 0;
    int m_pokes = 0;
    QString m_filesFolder;
    std::set<CommandId> m_commandsRun;
    std::set<QString> m_windowsSeen;
    // The item that an errand opens a menu for, chosen when the menu shows it.
    CommandId m_wantedInMenu = kNoCommand;
    struct Expected {
        std::function<bool(QWidget&)> fits;
        std::function<void(QWidget&)> act;
    };
    std::deque<Expected> m_expected;
    struct TimedStep {
        qint64 milliseconds;
        int step;
        QString what;
    };
    static constexpr size_t kSlowestKept = 12;
    // The slowest steps so far, slowest first; and what the current step does.
    std::vector<TimedStep> m_slowest;
    QString m_stepWhat;
    const bool m_tracing = qEnvironmentVariableIsSet("ZANVO_RANDOM_TRACE");
};

} // namespace zanvo
