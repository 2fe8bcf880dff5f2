/*
 * Works off a queue of drawing steps, either in one go or in short slices driven by a
 * zero-interval timer. RunPageBuild creates the one build that Current holds, runs the first slice
 * itself and leaves the rest to Tick, which runs one slice per timer event. Steps queue further
 * steps through PageBuildThen, and RunStep puts them in front of the waiting ones. Both ways lead
 * to Finish, which takes the build down before it calls the end callback. The static build is
 * shared without a lock, so all of this belongs to one thread.
 */
#include "PageBuild.h"

#include "InputHold.h"
#include "PrntCopy.h"
#include "StdDruck.h"

#include "frmMeldungI18N.h"
#include "logger.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTimer>

#include <deque>
#include <exception>
#include <memory>
#include <vector>

namespace print {

// The time is checked after each step, so a step that takes longer still runs to its end; with 0,
// each event runs one step.
int PageBuildSlice = 40;

namespace {

struct TPageBuild {
    std::deque<std::function<void()>> Steps;
    /// The steps queued by the running step, put in front of the rest when it is done.
    std::vector<std::function<void()>>* Added = nullptr;
    std::function<void(bool)> End;
    bool Cancelled = false;
    QElapsedTimer Started;
    QTimer* Ticks = nullptr;
    std::unique_ptr<QProgressDialog> Progress;
    const QWidget* Allowed = nullptr;
    std::unique_ptr<environment::TInputHold> Hold;
};

std::unique_ptr<TPageBuild>& Current()
{
    static std::unique_ptr<TPageBuild> build;
    return build;
}

// Added points at a local list only while the step runs. It is cleared on a throw too, since
// PageBuildThen would otherwise write to a list that no longer exists.
void RunStep(TPageBuild& build, std::function<void()> step)
{
    std::vector<std::function<void()>> added;
    build.Added = &added;
    try {
        step();
    } catch (...) {
        build.Added = nullptr;
        throw;
    }
    build.Added = nullptr;
    // Backwards, because each push_front goes before the last: if the step queued B and C while D
    // waits, C and then B go in front and the order is B, C, D.
    for (auto it = added.rbegin(); it != added.rend(); ++it)
        build.Steps.push_front(std::move(*it));
}

// Runs steps for one slice (at least one); true when steps are left.
bool RunSlice(TPageBuild& build)
{
    QElapsedTimer slice;
    slice.start();
    do {
        if (build.Cancelled || build.Steps.empty())
            break;
        std::function<void()> step = std::move(build.Steps.front());
        build.Steps.pop_front();
        RunStep(build, std::move(step));
    } while (slice.elapsed() < PageBuildSlice);
    return !build.Cancelled && !build.Steps.empty();
}

void ShowProgress(TPageBuild& build)
{
    if (!build.Progress) {
        if (build.Started.elapsed() < TFormStdDruck::PrintProgressDelay)
            return;
        // No end is known before the last page is made: the bar only shows that work goes on.
        build.Progress = std::make_unique<QProgressDialog>(QString(), QStringLiteral("Abbrechen"), 0, 0,
                                                           QApplication::activeWindow());
        QProgressDialog& progress = *build.Progress;
        progress.setObjectName(QStringLiteral("PrintProgress"));
        progress.setWindowTitle(QStringLiteral("Druckvorschau"));
        progress.setMinimumWidth(340);
        progress.setWindowModality(Qt::ApplicationModal);
        progress.setMinimumDuration(0);
        progress.setAutoClose(false);
        progress.setAutoReset(false);
        TPageBuild* owner = &build;
        // Cancelling only sets the flag; RunSlice sees it before the next step, and Tick then ends
        // the build with done false. The plain pointer holds because Finish destroys the dialog
        // before the build.
        QObject::connect(&progress, &QProgressDialog::canceled, [owner] { owner->Cancelled = true; });
        build.Allowed = &progress;
        progress.show();
    }
    const TDataModulePrntCopy* pages = DataModulePrntCopy();
    build.Progress->setLabelText(QStringLiteral("Seite %1 wird erstellt ...").arg(pages ? pages->PageNumber : 1));
}

// Ends the build: its timer, progress and hold go first, so that end may show the preview.
void Finish(bool done)
{
    // Current is empty from here on, so the end callback may start another build.
    std::unique_ptr<TPageBuild> build = std::move(Current());
    if (build->Ticks) {
        build->Ticks->stop();
        build->Ticks->deleteLater(); // its own timeout is running
        build->Ticks = nullptr;
    }
    build->Progress.reset();
    build->Hold.reset();
    // Moved out first, as the callback has to outlive the build that held it.
    const std::function<void(bool)> end = std::move(build->End);
    build.reset();
    if (end)
        end(done);
}

QString FailureText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromStdString(e.what());
    } catch (...) {
    }
    return QStringLiteral("unbekannter Fehler");
}

void LogFailure(const std::exception_ptr& failure)
{
    environment::Log().Write(1, environment::lkError,
                             QStringLiteral("Druckvorschau: Seiten nicht erstellt: ") + FailureText(failure));
}

// A step that failed from a timer event has no caller to tell: the user hears of it as of any
// action that failed, instead of a preview that never comes.
void ReportFailure(const std::exception_ptr& failure)
{
    environment::ShowErrorBox(environment::FailedActionText(FailureText(failure)));
}

void Tick()
{
    TPageBuild* build = Current().get();
    if (!build)
        return;
    bool more = false;
    std::exception_ptr failure;
    try {
        more = RunSlice(*build);
    } catch (...) {
        failure = std::current_exception();
    }
    if (more) {
        ShowProgress(*build);
        return;
    }
    // Logged before Finish, while the message box waits until after it, when the progress and the
    // input hold are gone.
    if (failure)
        LogFailure(failure);
    const bool done = !failure && !build->Cancelled;
    try {
        Finish(done);
    } catch (...) {
        LogFailure(std::current_exception());
    }
    if (failure)
        ReportFailure(failure);
}

} // namespace

bool RunPageBuild(const std::function<void()>& first, const std::function<void(bool done)>& end, bool stepped)
{
    if (Current())
        return false;
    Current() = std::make_unique<TPageBuild>();
    TPageBuild& build = *Current();
    build.End = end;
    build.Started.start();
    build.Steps.push_back(first);
    if (stepped)
        build.Hold = std::make_unique<environment::TInputHold>(build.Allowed);
    bool more = false;
    try {
        if (stepped) {
            more = RunSlice(build);
        } else {
            while (!build.Steps.empty() && !build.Cancelled) {
                std::function<void()> step = std::move(build.Steps.front());
                build.Steps.pop_front();
                RunStep(build, std::move(step));
            }
        }
    } catch (...) {
        // A failure in the first slice still has a caller: the end callback hears false, then the
        // exception goes on to the caller.
        Finish(false);
        throw;
    }
    if (!more) {
        Finish(!build.Cancelled);
        return true;
    }
    // An interval of 0 fires once the event loop has handled its pending events, so painting and
    // the cancel button get their turn between slices.
    build.Ticks = new QTimer;
    build.Ticks->setInterval(0);
    QObject::connect(build.Ticks, &QTimer::timeout, [] { Tick(); });
    build.Ticks->start();
    return true;
}

void PageBuildThen(std::function<void()> step)
{
    TPageBuild* build = Current().get();
    if (!build) {
        step();
        return;
    }
    if (build->Added)
        build->Added->push_back(std::move(step));
    else
        build->Steps.push_back(std::move(step));
}

bool PageBuildRunning()
{
    return Current() != nullptr;
}

} // namespace print
