#pragma once
// Starting the program again in place of the running one (a language change needs a fresh
// start). Only where a process may replace itself: on a desktop; elsewhere the run just ends.
namespace engine {

// Replaces the process with a new run of the same executable and arguments. Answers false
// when the platform cannot, or the new run could not be started; it does not return otherwise.
bool RelaunchProgram(char** argv);

}  // namespace engine
