/*
 * Drives the main window with commands, mouse, keys and wheel drawn from one seeded generator, so
 * that a run can be repeated from its seed. Step makes one draw, acts, lets events settle and
 * answers whatever window is then in the way; a timer gives answers inside the loops of modal
 * windows, where Step itself is still waiting. A watchdog with a thread of its own is told of each
 * step, and reports the seed and step when one hangs or the process dies. Whatever changes the
 * number or order of draws changes what a seed replays.
 */
#include "app/RandomRun.h"
#include "app/OwnTime.h"

#include "framework/commands/CommandRegistry.h"
#include "framework/commands/EditCommandIds.h"
#include "framework/window/DetectDrag.h"
#include "model/DocObj.h"
#include "model/document/ZanvoDoc.h"
#include "stage/commands/FileCommandIds.h"
#include "stage/commands/ToolCommandIds.h"
#include "stage/commands/WindowCommandIds.h"
#include "stage/view/ViewWnd.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cxxabi.h>
#include <execinfo.h>
#include <memory>
#include <pthread.h>
#include <typeinfo>
#include <unistd.h>

// Weak, so both are null in a build without a sanitizer; each use tests the address first.
extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));
extern "C" void __sanitizer_set_death_callback(void (*)()) __attribute__((weak));

namespace zanvo {
namespace {

// Exit would end the run. Programs that other commands start are stood in for by the test.
constexpr CommandId kLeftOut[] = {ID_APP_EXIT};

constexpr CommandId kTools[] = {
    ID_TOOL_SELECTION,   ID_TOOL_SUBSELECTION, ID_TOOL_TRANSFORM,  ID_TOOL_PERSPECTIVE, ID_TOOL_FILL_TRANSFORM,
    ID_TOOL_MOTION_PATH, ID_TOOL_LINE,         ID_TOOL_PENCIL,     ID_TOOL_PEN,         ID_TOOL_TEXT,
    ID_TOOL_ELLIPSE,     ID_TOOL_RECTANGLE,    ID_TOOL_AUTO_SHAPE, ID_TOOL_HAND,        ID_TOOL_ZOOM};

// A key is drawn by its index, so adding, removing or moving an entry changes what an earlier seed
// replays.
constexpr Qt::Key kKeys[] = {
    Qt::Key_A,     Qt::Key_B,      Qt::Key_C,         Qt::Key_E,        Qt::Key_G,      Qt::Key_L,      Qt::Key_M,
    Qt::Key_N,     Qt::Key_P,      Qt::Key_Q,         Qt::Key_R,        Qt::Key_S,      Qt::Key_T,      Qt::Key_V,
    Qt::Key_X,     Qt::Key_Y,      Qt::Key_Z,         Qt::Key_0,        Qt::Key_1,      Qt::Key_5,      Qt::Key_9,
    Qt::Key_Space, Qt::Key_Plus,   Qt::Key_Minus,     Qt::Key_Comma,    Qt::Key_Period, Qt::Key_Return, Qt::Key_Escape,
    Qt::Key_Tab,   Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Left,     Qt::Key_Right,  Qt::Key_Up,     Qt::Key_Down,
    Qt::Key_Home,  Qt::Key_End,    Qt::Key_PageUp,    Qt::Key_PageDown, Qt::Key_Insert, Qt::Key_F2,     Qt::Key_F5,
    Qt::Key_F8,    Qt::Key_F9,     Qt::Key_F12,
};

// How many ticks of the answering timer a window may stay in the way before it is shut whatever it says.
constexpr int kForcedAfter = 200;
// Bounds the pokes at one window, after which AnswerModal turns to what closes it. WindowInTheWay
// starts the count again for another window.
constexpr int kMostPokes = 8;

// How many values from `low` to `high` a control offers, up to a thousand.
int SpanOf(int low, int high)
{
    // The subtraction is done in 64 bits, as the full range of int would overflow it. 0 to 100
    // gives 101; a reversed range gives 1, so that a draw below the result is always possible.
    return static_cast<int>(std::clamp<int64_t>(int64_t{high} - low + 1, 1, 1000));
}

// The class of a window as the program made it: most dialogs have no meta-object of their own.
QString KindOf(const QWidget& window)
{
    const char* mangled = typeid(window).name();
    int status = 0;
    // The demangled name is allocated with malloc, so it must go back through free and not delete.
    // When demangling fails, the raw name serves.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                           &std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : mangled);
}

// Set by the watchdog's constructor; Watch sends its signal to this thread to have its stack
// shown.
std::atomic<pthread_t> g_watchedThread;

// Serves as the handler of SIGUSR2 and is also called by ReportDeath. A thread can only walk its
// own stack this way, so it has to run on the thread in question.
void PrintStackOfThisThread(int)
{
    if (__sanitizer_print_stack_trace) {
        __sanitizer_print_stack_trace();
    } else {
        void* frames[64];
        // Writes straight to the descriptor; the variant that returns strings would allocate,
        // which a signal handler must not rely on.
        backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
    }
}

} // namespace

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Null while no watchdog lives. The signal handler and the sanitizer callback have no other way to
// reach the object, and both test it before use.
std::atomic<const HangWatchdog*> g_watchdog = nullptr;
// A fault that the sanitizers report after the handler below has already been told of.
std::atomic<bool> g_deathReported = false;
// Holds what was installed before the watchdog, at the same index as the signal in kFatalSignals.
struct sigaction g_usualActions[std::size(kFatalSignals)];

// Tells the seed and step of a crash, then hands the signal to whatever handled it before, so that
// the process still dies in its usual way with its usual exit status.
void ReportDeath(int signal, siginfo_t* info, void*)
{
    const bool sanitized = __sanitizer_print_stack_trace != nullptr;
    // The earlier action is put back before the handler returns; otherwise the repeated fault
    // would land here again, without end.
    for (size_t index = 0; index < std::size(kFatalSignals); ++index) {
        if (kFatalSignals[index] == signal)
            sigaction(signal, &g_usualActions[index], nullptr);
    }
    // Nothing is allocated: the heap may be what failed.
    char what[32];
    std::snprintf(what, sizeof what, "died of signal %d", signal);
    // The exchange lets one report through: a sanitizer that takes over the same fault calls
    // ReportSanitizerDeath later, which then finds the flag set.
    if (const HangWatchdog* watchdog = g_watchdog; watchdog && !g_deathReported.exchange(true))
        watchdog->Report(what);
    // The sanitizers' own handler, which comes next, shows the stack.
    if (!sanitized)
        PrintStackOfThisThread(signal);
    // A fault comes again when the handler returns, now to the usual handler; a sent signal is sent again.
    if (info->si_code <= 0)
        raise(signal);
}

// Covers errors that a sanitizer finds without any fatal signal, where ReportDeath would not run.
void ReportSanitizerDeath()
{
    if (const HangWatchdog* watchdog = g_watchdog; watchdog && !g_deathReported.exchange(true))
        watchdog->Report("was ended by a sanitizer");
}

} // namespace

// Must be made on the thread that runs the steps, since that is the thread whose stack is shown
// for a hang. The patience for the first step counts from here.
HangWatchdog::HangWatchdog(uint32_t seed, int steps, std::chrono::seconds patience)
    : m_seed(seed), m_steps(steps), m_patience(patience), m_stepStart(OwnTime::RealNow())
{
    g_watchedThread = pthread_self();
    std::signal(SIGUSR2, PrintStackOfThisThread);
    // Set before the handlers go in, so that a crash right after finds the object to report with.
    g_watchdog = this;
    for (size_t index = 0; index < std::size(kFatalSignals); ++index) {
        struct sigaction action {};
        action.sa_sigaction = ReportDeath;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        // The last argument receives the action being replaced, for ReportDeath and the destructor
        // to put back.
        sigaction(kFatalSignals[index], &action, &g_usualActions[index]);
    }
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(ReportSanitizerDeath);
    // Started last: the thread relies on the watched thread's id and the SIGUSR2 handler, without
    // which that signal would simply end the process.
    m_thread = std::thread([this] { Watch(); });
}

// Takes no lock, because Watch calls it with m_mutex held, and because a crash may have
// interrupted BeginStep while it held the mutex. Either would deadlock here.
void HangWatchdog::Report(const char* what) const
{
    const int step = m_step;
    std::fprintf(stderr, "The random run %s: seed %u, step %d (%s).\n", what, m_seed, step, m_what.load());
    // Steps count from zero, so a failure in step 7 needs a run of 8 steps to come again, while a
    // run of 7 stops just before it. A number past the last step belongs to what follows the run,
    // and then the whole run is replayed.
    if (step < m_steps) {
        std::fprintf(stderr,
                     "  It replays alike with ZANVO_RANDOM_SEED=%u ZANVO_RANDOM_STEPS=%d (and ZANVO_RANDOM_TRACE=1 for "
                     "what each step does). ZANVO_RANDOM_STEPS=%d ZANVO_RANDOM_KEEP=<folder> keeps the movies as "
                     "they are before that step.\n",
                     m_seed, step + 1, step);
    } else {
        std::fprintf(stderr,
                     "  It replays alike with ZANVO_RANDOM_SEED=%u ZANVO_RANDOM_STEPS=%d; ZANVO_RANDOM_KEEP=<folder> "
                     "keeps the movies that the run leaves.\n",
                     m_seed, m_steps);
    }
}

// Stops the thread first, as it uses the members, and only then puts the earlier handlers back and
// clears g_watchdog.
HangWatchdog::~HangWatchdog()
{
    {
        // Set under the mutex, so that the change cannot fall between the watcher's test of the
        // flag and its going to sleep. The notification would then be lost, and join would last
        // until the deadline.
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(nullptr);
    for (size_t index = 0; index < std::size(kFatalSignals); ++index)
        sigaction(kFatalSignals[index], &g_usualActions[index], nullptr);
    g_watchdog = nullptr;
    std::signal(SIGUSR2, SIG_DFL);
}

// Restarts the patience and names what is being done. Only the pointer to the text is kept, so it
// must outlive the step; the callers here pass literals. The watcher is not woken: it finds the
// new start when its old deadline passes.
void HangWatchdog::BeginStep(int step, const char* what)
{
    const std::lock_guard lock(m_mutex);
    m_step = step;
    m_what = what;
    // The real clock, because the stepping thread's own may stand still while it works, and Watch
    // compares this with the steady clock of another thread.
    m_stepStart = OwnTime::RealNow();
}

// Sleeps until the current step's patience runs out, and ends the process if the step is still the
// same. With a patience of 60 s and a new step begun at second 50, it wakes at 60, finds the
// deadline moved to 110 and sleeps again.
void HangWatchdog::Watch()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        const auto deadline = m_stepStart + m_patience;
        // True only when the destructor has asked for the end; a deadline that passes gives false.
        if (m_wake.wait_until(lock, deadline, [this] { return m_stopping; }))
            return;
        // The wait released the mutex, so BeginStep may have moved the start meanwhile; the
        // deadline computed before it is out of date.
        if (std::chrono::steady_clock::now() < m_stepStart + m_patience)
            continue;
        char what[64];
        std::snprintf(what, sizeof what, "hangs, a step has taken more than %lld s",
                      static_cast<long long>(m_patience.count()));
        Report(what);
        pthread_kill(g_watchedThread, SIGUSR2);
        // Released so that the stepping thread is not held up in BeginStep should it move on while
        // its stack is being printed.
        lock.unlock();
        // The signal is handled on the other thread, so it is given time to write the stack before
        // the process goes.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        // Runs no destructors or exit handlers, which could wait for the very thread that hangs.
        std::_Exit(EXIT_FAILURE);
    }
}

// Gathers the commands to draw from, counts those that run through their actions, and starts the
// answering timer. The order of the declared commands decides which one a draw gives, so it is
// part of what a seed replays.
RandomRun::RandomRun(CZanvoFrame& frame, uint32_t seed, HangWatchdog& watchdog)
    : m_frame(frame), m_watchdog(watchdog), m_random(seed), m_tools(std::begin(kTools), std::end(kTools))
{
    for (const CommandId id : Commands().DeclaredCommands()) {
        if (std::ranges::find(kLeftOut, id) == std::end(kLeftOut))
            m_commands.push_back(id);
    }
    // The user's own tools are commands of a range, which the registry does not list.
    m_commands.push_back(ID_FIRST_USER_TOOL);
    for (const CommandId id : kLeftOut)
        m_leftOutActions.emplace_back(Commands().Action(id));
    // Menus, toolbars and keys run commands through their actions.
    for (const CommandId id : m_commands) {
        // A command may have no action, and then only the places that run it directly count it.
        // One counted both ways is still one entry in the set.
        if (QAction* action = Commands().Action(id))
            connect(action, &QAction::triggered, this, [this, id] { m_commandsRun.insert(id); });
    }
    // Runs inside the loops of modal windows as well.
    m_answerTimer.setInterval(10);
    connect(&m_answerTimer, &QTimer::timeout, this, &RandomRun::AnswerWindows);
    m_answerTimer.start();
}

RandomRun::~RandomRun() = default;

void RandomRun::Trace(const QString& what) const
{
    if (m_tracing)
        std::fprintf(stderr, "%s\n", qPrintable(what));
}

// Out of 100 draws about 27 are commands, 23 stage drags, 14 clicks on controls, 14 keys, 3 wheel
// turns, 9 errands and 10 undo or redo. The bounds are cumulative: a draw of 49 is still a drag,
// 50 already a click.
void RandomRun::Step(int step)
{
    // Real time, since the thread's own clock may stand still during the work that is to be
    // measured.
    const int64_t start = OwnTime::RealMilliseconds();
    const int kind = Below(100);
    const auto begin = [&](const char* what) {
        m_watchdog.BeginStep(step, what);
        // With the draws so far, where two runs of a seed part is plain.
        Trace(u"step %1 (%2): %3"_qs.arg(step).arg(m_draws).arg(what));
    };
    // Cleared here, then added to by the action and by the windows answered during it, until the
    // step is filed among the slowest.
    m_stepWhat.clear();
    if (kind < 27) {
        begin("command");
        Describe(u"command"_qs);
        RunCommand();
    } else if (kind < 50) {
        begin("drag on the stage");
        Describe(u"drag on the stage"_qs);
        DragOnStage();
    } else if (kind < 64) {
        begin("click or drag on a control");
        Describe(u"click or drag on"_qs);
        ClickSomewhere();
    } else if (kind < 78) {
        begin("key");
        Describe(u"key"_qs);
        PressKey(QApplication::focusWidget() ? QApplication::focusWidget() : &m_frame);
    } else if (kind < 81) {
        begin("wheel");
        Describe(u"wheel"_qs);
        Wheel();
    } else if (kind < 90) {
        begin("errand");
        Describe(u"errand"_qs);
        RunErrand();
    } else {
        begin("undo or redo");
        Describe(u"undo or redo"_qs);
        UndoOrRedo();
    }
    // A new name and a fresh patience, so that a hang in the events that the action left behind is
    // told apart from one in the action.
    begin("events after the step");
    SettleEvents();
    AnswerBetweenSteps(step);
    const qint64 took = OwnTime::RealMilliseconds() - start;
    if (m_tracing && took > 500)
        Trace(u"  step %1 took %2 ms"_qs.arg(step).arg(took));
    // The list stays sorted with the slowest first. The new step goes before the first faster one,
    // so equal times keep their order: with 900, 500 and 500 ms kept, another 500 goes last. Once
    // the list is full, a step must beat its last entry to get in.
    if (m_slowest.size() < kSlowestKept || took > m_slowest.back().milliseconds) {
        const auto at =
            std::ranges::find_if(m_slowest, [took](const TimedStep& kept) { return took > kept.milliseconds; });
        m_slowest.insert(at, {took, step, m_stepWhat});
        if (m_slowest.size() > kSlowestKept)
            m_slowest.pop_back();
    }
}

// Joins the parts with blanks, so a step reads like one line, with the command first and the
// windows it opened after it.
void RandomRun::Describe(const QString& what)
{
    if (!m_stepWhat.isEmpty())
        m_stepWhat += u' ';
    m_stepWhat += what;
}

void RandomRun::ReportSlowestSteps() const
{
    std::fprintf(stderr, "random run, slowest steps:\n");
    for (const TimedStep& kept : m_slowest)
        std::fprintf(stderr, "  %8.2f s  step %d: %s\n", static_cast<double>(kept.milliseconds) / 1000.0, kept.step,
                     qPrintable(kept.what));
}

// Draws up to 20 times until a command is enabled; if none is, the step does nothing more. Tidying
// up takes the place of the command when it happens.
void RandomRun::RunCommand()
{
    if (TidyUp())
        return;
    // Most commands are disabled at any one time; a few tries find one that is not.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const CommandId id = OneOf(m_commands);
        if (Commands().State(id).enabled) {
            Trace(u"command %1 %2"_qs.arg(id).arg(CommandName(id)));
            // Described before the run, as the command may open a modal window whose answers are
            // added to the same line while Run has not yet returned.
            Describe(CommandName(id));
            m_commandsRun.insert(id);
            Commands().Run(id);
            return;
        }
    }
}

// A person whose movie has grown past this many objects clears some away, or closes it or starts another, before
// adding more. Without that the run grows its movie by chains that no one makes, importing the movies that it
// exported back into it or duplicating all of it, over and over, to 11 MB and 70,000 objects, nested groups of
// imported frames mostly, and spends its later steps on that. Past the limit, half of the command steps tidy up:
// Select All then Delete, Close or New.
constexpr int kObjectsAPersonKeeps = 3000;

// Returns true when it has used up the command step, even if the first command of its chain turned
// out to be disabled. With no document, or a movie within the limit, it draws nothing and returns
// false.
bool RandomRun::TidyUp()
{
    CZanvoDoc* document = m_frame.ActiveDocument();
    CDocObj* movie = document ? document->GetDocObj() : nullptr;
    if (!movie)
        return false;
    int objects = 0;
    movie->ForEachObject([&objects](CZanvoObj&) { ++objects; });
    // The size is tested first, so that the generator is drawn from only for a movie past the
    // limit.
    if (objects <= kObjectsAPersonKeeps || !Chance(0.5))
        return false;
    std::vector<CommandId> chain;
    // One case in five closes, one starts a new movie and three clear everything. With the even
    // chance before it, that is 10, 10 and 30 percent of the command steps on a large movie.
    switch (Below(5)) {
    case 0: chain = {ID_FILE_CLOSE}; break;
    case 1: chain = {ID_FILE_NEW}; break;
    default: chain = {ID_EDIT_SELECT_ALL, ID_EDIT_CLEAR};
    }
    Describe(u"tidying up %1 objects:"_qs.arg(objects));
    for (const CommandId id : chain) {
        // Asked anew before each command, because the one before may change the answer: clearing
        // depends on what Select All could select.
        if (!Commands().State(id).enabled)
            break;
        Describe(CommandName(id));
        m_commandsRun.insert(id);
        Commands().Run(id);
    }
    return true;
}

// Clicks, double-clicks, right-clicks or drags in the view at a random point, in four draws of ten
// after choosing another tool. The tool is changed even when no view is there to use it on.
void RandomRun::DragOnStage()
{
    if (Chance(0.4)) {
        const CommandId tool = OneOf(m_tools);
        Describe(u"with "_qs + CommandName(tool));
        Commands().Run(tool);
    }
    // Fetched after the tool command has run, so that the view is the one that is there now.
    CViewWnd* view = m_frame.GetViewWnd();
    if (!view || !view->isVisible())
        return;
    QWidget& viewport = *view->viewport();
    const QRect area = viewport.rect();
    const QPoint from = PointIn(area);
    const Qt::KeyboardModifiers keys = Chance(0.6) ? Qt::KeyboardModifiers() : AnyModifiers();
    // A click, a double-click and a right-click have one chance in five each; the other two in
    // five are drags.
    switch (Below(5)) {
    case 0:
        SendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, keys);
        SendMouse(viewport, QEvent::MouseButtonRelease, from, Qt::LeftButton, keys);
        break;
    case 1:
        SendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, keys);
        SendMouse(viewport, QEvent::MouseButtonRelease, from, Qt::LeftButton, keys);
        // Qt sends a double-click as press, release, double-click, release; the second press is
        // replaced by the double-click event and does not come as well.
        SendMouse(viewport, QEvent::MouseButtonDblClick, from, Qt::LeftButton, keys);
        SendMouse(viewport, QEvent::MouseButtonRelease, from, Qt::LeftButton, keys);
        break;
    case 2:
        SendMouse(viewport, QEvent::MouseButtonPress, from, Qt::RightButton, keys);
        SendMouse(viewport, QEvent::MouseButtonRelease, from, Qt::RightButton, keys);
        break;
    default:
        // Sometimes past the edge of the view, where the view scrolls.
        Drag(viewport, from, PointIn(area.adjusted(-40, -40, 40, 40)), Qt::LeftButton, keys);
    }
}

// Picks any visible, enabled widget of the main window, or in one case of five of another window
// that is open beside it, and clicks, double-clicks, right-clicks or drags on it.
void RandomRun::ClickSomewhere()
{
    // Now and then in a window of its own beside the main one: the help, a floating panel, a preview.
    std::vector<QWidget*> others;
    for (QWidget* window : TopLevelWindows()) {
        // Modal windows and popups are left to the answering code, which counts how long they
        // stay.
        if (window != &m_frame && window->isVisible() && window->isEnabled() && !window->isModal() &&
            window->windowType() != Qt::Popup)
            others.push_back(window);
    }
    QWidget* window = &m_frame;
    if (!others.empty() && Chance(0.2)) {
        window = OneOf(others);
        m_windowsSeen.insert(u"%1 \"%2\" beside"_qs.arg(KindOf(*window), window->windowTitle()));
    }
    const std::vector<QWidget*> widgets = UsableWidgets(*window);
    if (widgets.empty())
        return;
    QWidget& target = *OneOf(widgets);
    const QPoint at = PointIn(target.rect());
    // A press may close or destroy the widget under the mouse. The pointer turns null then, and
    // the rest of the click is not sent.
    const QPointer<QWidget> alive(&target);
    // A button without a name is known by what it shows.
    QString name = target.objectName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&target); button && name.isEmpty())
        name = button->text().isEmpty() ? button->toolTip() : button->text();
    Trace(u"click %1 %2 (of %3)"_qs.arg(target.metaObject()->className(), name).arg(widgets.size()));
    Describe(u"%1 %2"_qs.arg(target.metaObject()->className(), name));
    // One case in six each for a drag, a right-click with its menu and a double-click; the
    // remaining three are plain clicks.
    switch (Below(6)) {
    case 0: Drag(target, at, PointIn(target.rect()), Qt::LeftButton, {}); break;
    case 1:
        SendMouse(target, QEvent::MouseButtonPress, at, Qt::RightButton);
        if (alive)
            SendMouse(target, QEvent::MouseButtonRelease, at, Qt::RightButton);
        // The window system follows the right button with a request for the menu.
        if (alive) {
            QContextMenuEvent request(QContextMenuEvent::Mouse, at, target.mapToGlobal(at));
            QApplication::sendEvent(&target, &request);
        }
        break;
    case 2:
        SendMouse(target, QEvent::MouseButtonPress, at, Qt::LeftButton);
        if (alive)
            SendMouse(target, QEvent::MouseButtonRelease, at, Qt::LeftButton);
        if (alive)
            SendMouse(target, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        if (alive)
            SendMouse(target, QEvent::MouseButtonRelease, at, Qt::LeftButton);
        break;
    default:
        SendMouse(target, QEvent::MouseButtonPress, at, Qt::LeftButton,
                  Chance(0.8) ? Qt::KeyboardModifiers() : AnyModifiers());
        if (alive)
            SendMouse(target, QEvent::MouseButtonRelease, at, Qt::LeftButton);
    }
}

// Sends each character as a press and a release that carry its text, with a line break as the
// Return key. If the widget goes away midway, for instance because Return closed its dialog, the
// remaining characters go nowhere.
void RandomRun::TypeInto(QWidget* target, const QString& text)
{
    const QPointer<QWidget> alive(target);
    for (const QChar character : text) {
        const bool newLine = character == u'\n';
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, newLine ? Qt::Key_Return : Qt::Key_unknown, Qt::NoModifier,
                            newLine ? u"\r"_qs : QString(character));
            if (alive)
                QApplication::sendEvent(target, &event);
        }
    }
}

// One time in five types a short text, otherwise presses one key from the list, half of the time
// with modifiers. One key in ten is held while events are handled.
void RandomRun::PressKey(QWidget* target)
{
    const QPointer<QWidget> alive(target);
    if (Chance(0.2)) {
        static const QString kTexts[] = {u"a"_qs, u"Zanvo"_qs, u"12"_qs, u"-3.5"_qs, u"_x += 3;"_qs, u"电影"_qs};
        // As an input method would hand it over; the test library takes only what a key of its list types.
        for (const QChar character : kTexts[Below(std::ssize(kTexts))]) {
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                // Qt's codes for Latin letters and digits equal the uppercase character, so "a"
                // goes as code 65. Signs and Chinese characters have no such key here and are
                // known by their text alone.
                QKeyEvent event(type,
                                character.isLetterOrNumber() && character.unicode() < 128
                                    ? character.toUpper().unicode()
                                    : Qt::Key_unknown,
                                Qt::NoModifier, QString(character));
                if (alive)
                    QApplication::sendEvent(target, &event);
            }
        }
        return;
    }
    const Qt::Key key = kKeys[Below(std::ssize(kKeys))];
    const Qt::KeyboardModifiers keys = Chance(0.5) ? Qt::KeyboardModifiers() : AnyModifiers();
    if (Chance(0.1)) {
        // Held for a while: some tools act on the key being down.
        QTest::keyPress(target, key, keys);
        SettleEvents();
        // The events handled while the key was down may have destroyed the widget, and then there
        // is nothing to release it on.
        if (alive)
            QTest::keyRelease(target, key, keys);
    } else {
        QTest::keyClick(target, key, keys);
    }
}

void RandomRun::Wheel()
{
    CViewWnd* view = m_frame.GetViewWnd();
    if (!view || !view->isVisible())
        return;
    QWidget& viewport = *view->viewport();
    const QPoint at = PointIn(viewport.rect());
    // 120 is one notch of a common wheel in Qt's units. The control key is held in half of the
    // turns.
    QWheelEvent event(at, viewport.mapToGlobal(at), {}, {0, Chance(0.5) ? 120 : -120}, Qt::NoButton,
                      Chance(0.5) ? Qt::ControlModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&viewport, &event);
}

// Goes back in about two of three cases. Four times in five it is a single step, otherwise 1 to 8,
// and each is sent either as the command or as its shortcut, so that both ways are used in turn.
void RandomRun::UndoOrRedo()
{
    const CommandId id = Chance(0.65) ? ID_EDIT_UNDO : ID_EDIT_REDO;
    for (int times = 1 + (Chance(0.2) ? Below(8) : 0); times > 0; --times) {
        if (Chance(0.5))
            Commands().Run(id);
        else
            QTest::keyClick(&m_frame, id == ID_EDIT_UNDO ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
    }
}

void RandomRun::SettleEvents()
{
    // Bounded to 2 ms, so that events which keep bringing new ones cannot hold up the step.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    // Outside an event loop, processEvents does not carry out deleteLater; without this line
    // closed windows would pile up through the run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Now and then long enough for playing, blinking and delayed work.
    if (Chance(0.03))
        QTest::qWait(20 + Below(150));
}

// A popup comes before a modal window, since one opened from a dialog takes the input first. When
// the window differs from the last one seen, the counts of ticks and pokes start again, so that
// each window gets its full share of patience.
QWidget* RandomRun::WindowInTheWay()
{
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* window = popup ? popup : QApplication::activeModalWidget();
    if (window != m_inTheWay) {
        m_inTheWay = window;
        m_timesSeen = 0;
        m_pokes = 0;
    }
    return window;
}

void RandomRun::AnswerWindows()
{
    // Outside the loops of windows the steps answer, after their events: there the ticks would come after however
    // many turns of the run's own event processing the work of other threads brought.
    if (QThread::currentThread()->loopLevel() == 0)
        return;
    // Ticks are counted per window, and the timer comes every 10 ms, so a window gets an answer
    // about every 30 ms.
    QWidget* window = WindowInTheWay();
    // Every third tick, so that the last answer has been handled before the next.
    if (!window || ++m_timesSeen % 3 != 0)
        return;
    NoteAnswer(*window);
    // Later, so that a window that the answer opens gets this timer in its own loop.
    QTimer::singleShot(
        0, this, [this, target = QPointer<QWidget>(window), isPopup = window == QApplication::activePopupWidget()] {
            // The window may have gone between the tick and this call, for example when its
            // command finished by itself.
            if (target)
                Answer(*target, isPopup);
        });
}

// Deals with a popup or modal window that is still there when the step is over and no loop of its
// own is running, where the timer's ticks are ignored.
void RandomRun::AnswerBetweenSteps(int step)
{
    QWidget* window = WindowInTheWay();
    if (!window)
        return;
    m_watchdog.BeginStep(step, "answering what is in the way");
    // As the third of the ticks would.
    m_timesSeen += 3 - m_timesSeen % 3;
    NoteAnswer(*window);
    Answer(*window, window == QApplication::activePopupWidget());
}

void RandomRun::NoteAnswer(QWidget& window)
{
    // The third sight is the first answer, so a window is noted once however many answers it takes
    // after that.
    if (m_timesSeen != 3)
        return;
    m_windowsSeen.insert(u"%1 \"%2\""_qs.arg(KindOf(window), window.windowTitle()));
    Describe(u"answering %1 \"%2\""_qs.arg(window.metaObject()->className(), window.windowTitle()));
    const auto* box = qobject_cast<QMessageBox*>(&window);
    Trace(u"  answer %1 %2 %3"_qs.arg(window.metaObject()->className(), window.windowTitle(),
                                      box ? box->text().left(120) : QString()));
}

// Shuts a window that has stayed too long; otherwise an expected window is dealt with first, and
// only then does chance decide, by popup or modal window.
void RandomRun::Answer(QWidget& window, bool isPopup)
{
    const QPointer<QWidget> target(&window);
    if (!target->isVisible())
        return;
    // The first count that is both past 200 and a multiple of three is 201, about two seconds of
    // ticks. Reject, close and hide follow one another only while the window is still visible, as
    // a dialog may refuse the gentler ways.
    if (m_timesSeen > kForcedAfter) {
        if (auto* dialog = qobject_cast<QDialog*>(target.data()))
            dialog->reject();
        if (target && target->isVisible())
            target->close();
        if (target && target->isVisible())
            target->hide();
    } else if (TakeExpected(*target)) {
        return;
    } else if (isPopup) {
        AnswerPopup(*target);
    } else {
        AnswerModal(*target);
    }
}

// In a menu, chooses the wanted command if it is offered, or else any usable item half of the
// time. Other popups, and menus where nothing was chosen, get Escape or a few steps down and
// Return.
void RandomRun::AnswerPopup(QWidget& popup)
{
    const QPointer<QWidget> alive(&popup);
    if (auto* menu = qobject_cast<QMenu*>(&popup)) {
        std::vector<QAction*> items;
        QAction* wanted = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || !action->isVisible() || !action->isEnabled())
                continue;
            items.push_back(action);
            if (m_wantedInMenu != kNoCommand && action->data().toInt() == m_wantedInMenu)
                wanted = action;
        }
        // Any of its items, as the pointer would pick one.
        if (!items.empty() && (wanted || Chance(0.5))) {
            QAction* chosen = wanted ? wanted : OneOf(items);
            Trace(u"  choose %1"_qs.arg(chosen->text()));
            // An item that opens a submenu runs nothing yet. Only commands from the list are
            // counted, so that the reach is measured against that same list.
            if (!chosen->menu() && std::ranges::find(m_commands, chosen->data().toInt()) != m_commands.end())
                m_commandsRun.insert(chosen->data().toInt());
            // Return on the active item takes the menu's own way, so the menu closes or opens its
            // submenu as it would for a person.
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
            return;
        }
    }
    if (Chance(0.4)) {
        QTest::keyClick(&popup, Qt::Key_Escape);
        return;
    }
    for (int down = Below(6); down > 0 && alive; --down)
        QTest::keyClick(&popup, Qt::Key_Down);
    if (alive)
        QTest::keyClick(&popup, Qt::Key_Return);
}

// File dialogs get a file or are cancelled. Other windows may first have their controls changed a
// few times, and are then answered by a button, a key or by being dismissed.
void RandomRun::AnswerModal(QWidget& modal)
{
    if (auto* files = qobject_cast<QFileDialog*>(&modal)) {
        const QStringList offered = FilesFor(*files);
        // With no file to offer, cancelling is the only answer; otherwise it happens in three
        // cases of ten.
        if (offered.isEmpty() || Chance(0.3)) {
            files->reject();
        } else {
            const QString& chosen = offered[Below(static_cast<int>(offered.size()))];
            Trace(u"  choose %1"_qs.arg(QDir(m_filesFolder).relativeFilePath(chosen)));
            // The dialog leaves the name field alone while the field has the focus.
            if (QWidget* focused = files->focusWidget())
                focused->clearFocus();
            files->selectFile(chosen);
            // QFileDialog makes accept protected, while in QDialog it is public. The call is
            // virtual, so the file dialog's own version still runs.
            static_cast<QDialog*>(files)->accept();
        }
        return;
    }
    // The count ends this even when chance keeps choosing to poke, so that the dialog is sooner or
    // later answered.
    if (m_pokes < kMostPokes && Chance(0.5)) {
        ++m_pokes;
        Poke(modal);
        return;
    }
    std::vector<QAbstractButton*> buttons;
    if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
        const QList<QAbstractButton*> listed = box->buttons();
        buttons.assign(listed.begin(), listed.end());
    }
    for (const QDialogButtonBox* row : modal.findChildren<QDialogButtonBox*>()) {
        for (QAbstractButton* button : row->buttons()) {
            if (button->isVisible() && button->isEnabled())
                buttons.push_back(button);
        }
    }
    // With buttons to press, 70 percent press one, 15 send Escape or Return and 15 dismiss the
    // window. Without buttons the last two share the cases evenly.
    if (!buttons.empty() && Chance(0.7)) {
        OneOf(buttons)->click();
    } else if (Chance(0.5)) {
        QTest::keyClick(&modal, Chance(0.5) ? Qt::Key_Escape : Qt::Key_Return);
    } else if (auto* dialog = qobject_cast<QDialog*>(&modal)) {
        dialog->reject();
    } else {
        modal.close();
    }
}

// Sets a control, clicks it or presses a key in the window. The list of widgets begins with the
// window itself, so there is one to draw from even in an empty dialog.
void RandomRun::Poke(QWidget& window)
{
    const std::vector<QWidget*> widgets = UsableWidgets(window);
    QWidget& target = *OneOf(widgets);
    // A control that cannot be set, or has nothing to choose from, falls through to a click or a
    // key.
    if (Chance(0.4) && ChangeControl(target))
        return;
    if (Chance(0.5)) {
        const QPoint at = PointIn(target.rect());
        const QPointer<QWidget> alive(&target);
        SendMouse(target, QEvent::MouseButtonPress, at, Qt::LeftButton);
        if (alive)
            SendMouse(target, QEvent::MouseButtonRelease, at, Qt::LeftButton);
    } else {
        // The focus counts only when it lies inside this window; otherwise the key would go to a
        // widget behind the modal window, which a person could not reach.
        PressKey(QApplication::focusWidget() && window.isAncestorOf(QApplication::focusWidget())
                     ? QApplication::focusWidget()
                     : &target);
    }
}

// Returns false without changing anything for an empty list, a read-only field or a kind of
// control it does not know, so that Poke can try something else.
bool RandomRun::ChangeControl(QWidget& control)
{
    // As a person would set it: by the control's own means, so that its signals reach the dialog.
    if (auto* tabs = qobject_cast<QTabBar*>(&control)) {
        if (tabs->count() == 0)
            return false;
        tabs->setCurrentIndex(Below(tabs->count()));
    } else if (auto* pages = qobject_cast<QTabWidget*>(&control)) {
        if (pages->count() == 0)
            return false;
        pages->setCurrentIndex(Below(pages->count()));
    } else if (auto* view = qobject_cast<QAbstractItemView*>(&control)) {
        // A row of a list or tree, such as the page list of a dialog, one level down now and then.
        const QAbstractItemModel* model = view->model();
        if (!model || model->rowCount(view->rootIndex()) == 0)
            return false;
        // The drawn row is used as an index, so the row count was tested above: there must be at
        // least one.
        QModelIndex row = model->index(Below(model->rowCount(view->rootIndex())), 0, view->rootIndex());
        if (Chance(0.4) && model->rowCount(row) > 0)
            row = model->index(Below(model->rowCount(row)), 0, row);
        view->setCurrentIndex(row);
    } else if (auto* spin = qobject_cast<QSpinBox*>(&control)) {
        static const int kValues[] = {0, 1, -1, 7, 100, 2880, -16000};
        // Half of the values come from the start of the control's range, at most a thousand of
        // them. The fixed ones may lie outside it, and the box clamps them: with a range of 1 to
        // 100, 2880 becomes 100 and -16000 becomes 1.
        spin->setValue(Chance(0.5) ? spin->minimum() + Below(SpanOf(spin->minimum(), spin->maximum()))
                                   : kValues[Below(std::ssize(kValues))]);
    } else if (auto* number = qobject_cast<QDoubleSpinBox*>(&control)) {
        static const double kValues[] = {0, 0.5, -1, 12.25, 400, 1e6};
        number->setValue(kValues[Below(std::ssize(kValues))]);
    } else if (auto* combo = qobject_cast<QComboBox*>(&control)) {
        if (combo->count() == 0)
            return false;
        // As a pick from its list, which reports the choice as activated.
        const int index = Below(combo->count());
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(&control)) {
        // Reaches the first thousand positions at most: a slider from 0 to 5000 is set between 0
        // and 999.
        slider->setValue(slider->minimum() + Below(SpanOf(slider->minimum(), slider->maximum())));
    } else if (auto* button = qobject_cast<QAbstractButton*>(&control); button && button->isCheckable()) {
        // Only buttons that keep a state are changed here. Plain push buttons return false and are
        // left to clicks.
        button->click();
    } else if (auto* line = qobject_cast<QLineEdit*>(&control); line && !line->isReadOnly()) {
        static const QString kTexts[] = {QString(), u"0"_qs, u"25"_qs, u"Zanvo"_qs, u"-3.5"_qs, u"a/b:c"_qs};
        line->selectAll();
        // Inserting over the selection replaces the text and respects the field's validator, which
        // setText would pass by. The empty text clears the field.
        line->insert(kTexts[Below(std::ssize(kTexts))]);
    } else {
        return false;
    }
    Trace(u"  set %1 %2"_qs.arg(control.metaObject()->className(), control.objectName()));
    return true;
}

// Lists the windows seen and the commands that never ran, in the order in which the commands are
// drawn from, to show what the run leaves untried.
void RandomRun::ReportReach() const
{
    std::vector<CommandId> missed;
    for (const CommandId id : m_commands) {
        if (!m_commandsRun.contains(id))
            missed.push_back(id);
    }
    std::fprintf(stderr, "random run reached %zu of %zu commands and %zu windows\n", m_commandsRun.size(),
                 m_commands.size(), m_windowsSeen.size());
    for (const QString& window : m_windowsSeen)
        std::fprintf(stderr, "  window %s\n", qPrintable(window));
    for (const CommandId id : missed)
        std::fprintf(stderr, "  never run: %d %s\n", id, qPrintable(CommandName(id)));
}

// Gives the paths that may be chosen in the dialog, all within the run's own folder. With no
// folder set the list is empty, and the dialog is cancelled.
QStringList RandomRun::FilesFor(const QFileDialog& dialog)
{
    if (m_filesFolder.isEmpty())
        return {};
    const QDir folder(m_filesFolder);
    if (dialog.fileMode() == QFileDialog::Directory) {
        const QString chosen = folder.filePath(u"folder-%1"_qs.arg(Below(3)));
        // Made at once, as a dialog that asks for a folder accepts one that exists.
        folder.mkpath(chosen);
        return {chosen};
    }
    static const QRegularExpression kPatterns(u"\\(([^)]*)\\)"_qs);
    QStringList patterns;
    for (const QString& filter : dialog.nameFilters()) {
        const QRegularExpressionMatch match = kPatterns.match(filter);
        // Takes the patterns from between the brackets, so "Movies (*.zvo *.avi)" gives "*.zvo"
        // and "*.avi". A filter without brackets is taken whole.
        patterns << (match.hasMatch() ? match.captured(1) : filter).split(u' ', Qt::SkipEmptyParts);
    }
    QStringList paths;
    if (dialog.acceptMode() == QFileDialog::AcceptSave) {
        // A new name as often as one that is there, which the dialog asks to replace.
        QString suffix = patterns.isEmpty() ? QString() : patterns[Below(static_cast<int>(patterns.size()))];
        // "*.zvo" becomes ".zvo". "*" and "*.*" name no suffix, so the file gets none.
        suffix = suffix.startsWith(u"*.") && suffix.count(u'*') == 1 ? suffix.mid(1) : QString();
        paths << folder.filePath(u"saved-%1%2"_qs.arg(Below(4)).arg(suffix));
    }
    // Sorted by name, because the order on the disk may differ between runs and a draw must give
    // the same file. Without patterns, all files are listed.
    for (const QString& name : folder.entryList(patterns, QDir::Files, QDir::Name))
        paths << folder.filePath(name);
    return paths;
}

Qt::KeyboardModifiers RandomRun::AnyModifiers()
{
    static constexpr Qt::KeyboardModifiers kChoices[] = {Qt::ShiftModifier,
                                                         Qt::ControlModifier,
                                                         Qt::AltModifier,
                                                         Qt::ControlModifier | Qt::ShiftModifier,
                                                         Qt::ControlModifier | Qt::AltModifier,
                                                         Qt::ShiftModifier | Qt::AltModifier};
    return kChoices[Below(std::ssize(kChoices))];
}

QPoint RandomRun::PointIn(const QRect& rect)
{
    // Widths and heights below 1 count as 1, so an empty rectangle gives its corner. A left of 5
    // and a width of 10 give 5 to 14.
    return {rect.left() + Below(std::max(rect.width(), 1)), rect.top() + Below(std::max(rect.height(), 1))};
}

// Keeps in m_buttons which buttons are down and passes them with the event. As in Qt, a press
// already includes its own button, a release no longer does, and a move names no button but shows
// the held ones.
void RandomRun::SendMouse(QWidget& target, QEvent::Type type, QPoint at, Qt::MouseButton button,
                          Qt::KeyboardModifiers keys)
{
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        m_buttons |= button;
    else if (type == QEvent::MouseButtonRelease)
        m_buttons &= ~Qt::MouseButtons(button);
    // A press that waits for the mouse to show whether it drags would wait for ever for events sent one after
    // another, as these are; the window system would deliver the release meanwhile, so this does too.
    if (type == QEvent::MouseButtonPress) {
        // Tied to the target, so it is dropped if the widget is destroyed first. It is queued
        // before the press is sent, because a press that waits for a drag runs its own event loop
        // inside sendEvent; by the time sendEvent returned it would be too late.
        QTimer::singleShot(0, &target, [&target, at, button, keys] {
            // An ordinary press is not waiting when this comes, and gets only the release that the
            // caller sends.
            if (!IsDetectingDrag())
                return;
            QMouseEvent release(QEvent::MouseButtonRelease, at, target.mapToGlobal(at), button, Qt::NoButton, keys);
            QApplication::sendEvent(&target, &release);
        });
    }
    QMouseEvent event(type, at, target.mapToGlobal(at), button, m_buttons, keys);
    QApplication::sendEvent(&target, &event);
}

// Presses, moves in 2 to 7 even steps and releases, now and then handling events on the way so
// that the widget can repaint or scroll.
void RandomRun::Drag(QWidget& target, QPoint from, QPoint to, Qt::MouseButton button, Qt::KeyboardModifiers keys)
{
    const QPointer<QWidget> alive(&target);
    SendMouse(target, QEvent::MouseButtonPress, from, button, keys);
    const int moves = 2 + Below(6);
    for (int move = 1; move <= moves && alive; ++move) {
        // Multiplies before dividing, so the last move lands exactly on the end: 0 to 100 in 4
        // moves gives 25, 50, 75 and 100.
        SendMouse(target, QEvent::MouseMove, from + (to - from) * move / moves, Qt::NoButton, keys);
        if (Chance(0.3))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    // If the widget has gone, no release can be sent, but the button must still count as up, or
    // later events would claim that it is held.
    if (alive)
        SendMouse(target, QEvent::MouseButtonRelease, to, button, keys);
    else
        m_buttons &= ~Qt::MouseButtons(button);
}

// Qt promises no order for its top-level widgets, so they are sorted by what stays the same from
// run to run. Otherwise the same draw could pick another window in a replay.
std::vector<QWidget*> RandomRun::TopLevelWindows()
{
    // Where a window lies among its owners' children, from the one that nothing owns down.
    const auto placeOf = [](const QWidget* window) {
        std::vector<qsizetype> place;
        const QObject* at = window;
        // Climbs to the topmost owner and notes the place among the siblings at each level. The
        // second child of an owner's first child gets {0, 1}; a window without an owner gets an
        // empty list and sorts before those it owns.
        for (; at->parent(); at = at->parent())
            place.insert(place.begin(), at->parent()->children().indexOf(at));
        const auto* top = static_cast<const QWidget*>(at);
        return std::tuple(KindOf(*top), top->windowTitle(), top->objectName(), place);
    };
    std::vector<std::pair<decltype(placeOf(nullptr)), QWidget*>> placed;
    for (QWidget* window : QApplication::topLevelWidgets())
        placed.emplace_back(placeOf(window), window);
    // Compares only the descriptions and not the pointers, whose addresses differ between runs.
    std::ranges::stable_sort(placed, {}, &decltype(placed)::value_type::first);
    std::vector<QWidget*> windows;
    for (const auto& [place, window] : placed)
        windows.push_back(window);
    return windows;
}

// Gives the window itself and the visible, enabled widgets inside it that have an area. The window
// is in the list without any test, so the list is never empty.
std::vector<QWidget*> RandomRun::UsableWidgets(QWidget& root)
{
    std::vector<QWidget*> widgets{&root};
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        // The search also goes into dialogs and panels that the window owns; comparing the window
        // keeps their widgets out.
        if (widget->isVisible() && widget->isEnabled() && !widget->rect().isEmpty() && widget->window() == &root)
            widgets.push_back(widget);
    }
    return widgets;
}

} // namespace zanvo
