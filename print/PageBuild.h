#pragma once

// The drawing of a job's pages in steps that the window's own event loop drives, so that a long
// report never stops the window: each timer event runs steps for a slice of time, and a build that
// goes on beyond TFormStdDruck::PrintProgressDelay shows its progress ("Seite n wird erstellt ...",
// "Abbrechen"). While it runs, user input reaches only that progress; one build at a time.
//
// A step may queue steps of its own with PageBuildThen: they run right after it, before the steps
// queued earlier, so that code split into steps keeps the order of the calls it was made of.

#include <functional>

namespace print {

/// Runs first, then every step queued, and calls end once: done is true when every step ran,
/// false when the build was cancelled or a step failed. Without stepped, all of it runs at once
/// and a failure is raised to the caller after end. Stepped, the steps of a first slice run at
/// once and the rest go on from timer events: RunPageBuild returns before they are done, and a
/// failure of a later step is logged. False (and nothing run) while another build runs.
bool RunPageBuild(const std::function<void()>& first, const std::function<void(bool done)>& end, bool stepped);

/// Queues a step of the running build after the running step's own; without a build it runs at once.
void PageBuildThen(std::function<void()> step);

/// Whether a build is running (from its first step until its end was called).
bool PageBuildRunning();

/// Milliseconds of steps per event (at least one step each time).
extern int PageBuildSlice;

} // namespace print
