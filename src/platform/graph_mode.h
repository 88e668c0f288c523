// Whether graphics mode is on and the error the last graphics operation left for
// graphresult to answer.
#pragma once

#include <string>

#include "platform/graphics.h"

namespace platform {

struct GraphMode {
  bool open = false;
  int result = grOk;
  std::string backend_reason;  // why the backend could not open, for grapherrormsg
};

}  // namespace platform
