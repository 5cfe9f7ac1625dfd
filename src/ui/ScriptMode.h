// The program started with a script command: hands it to the running copy, or carries it out
// on the data file itself when none runs. No window opens.
#pragma once

#include <string>
#include <vector>

namespace nudgeon {

// Needs a QCoreApplication; returns the exit code, having printed the result.
int RunScriptMode(const std::vector<std::string>& words);

} // namespace nudgeon
