// The message box that View and Search show when there is no data in memory.
#pragma once

#include "store/configure.h"

namespace extras {

// Shows "Error, no data in memory." until OK; with the debug option on it names the Create
// button as a second way to enter data. The screen under it is restored.
void NoDataError(store::configure cfg);

}  // namespace extras
