// The screenshot key's picture: the framebuffer's own 640x480 colour numbers (never the scaled
// window, never the pointer) as an indexed PNG in screenshots/ under the current directory,
// which is the user's Zandrel folder when the launcher started the program.
#pragma once

#include <ctime>
#include <string>

#include "base/result.h"

namespace sdl {

inline constexpr char kScreenshotFolder[] = "screenshots";

// "zandrel-20261222-053012.png" for that local time; a `serial` above 1 goes before the
// extension ("zandrel-20261222-053012-2.png"), for a second picture in the same second.
std::string ScreenshotName(const std::tm& local_time, int serial = 1);

// Writes the screen into `folder` (made when missing) under the name for `when`, never over
// an existing file. Answers the path written, or a failure whose message gives the reason.
base::Result<std::string> SaveScreenshot(const std::string& folder, std::time_t when);

// What the key does: saves the screen now and says where on standard error, as nothing may
// appear on the screen itself.
void TakeScreenshot();

}  // namespace sdl
