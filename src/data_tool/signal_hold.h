// Termination signals against a command's result: once a command starts putting its result
// in place (the data file, an export), a signal no longer ends the run midway, so the exit
// status never says that nothing was written when something was. The tool's signal watcher
// asks here before it ends the run.
#pragma once

namespace data_tool {

// From here until ResultTold, a termination signal waits; after ResultTold it is too late
// to stop anything and the run ends as the command says.
void HoldSignalsUntilTold();

// The run's output is out: a signal held meanwhile is let go without ending the run.
void ResultTold();

// For the signal watcher, on `signal`: ends the run at once as the signal would (removing
// the new files of unfinished saves) while no result is being put in place; waits while one
// is; returns, leaving the run to end as the command says, once the result was told.
void EndRunForSignal(int signal);

// Back to no result begun, for the next run in the same process.
void ForgetHeldResult();

}  // namespace data_tool
