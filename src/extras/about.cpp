// The about window: the maker, the author and where to reach him.
#include "extras/about.h"

#include <memory>

#include "extras/author.h"
#include "input/mouse.h"
#include "platform/graphics.h"
#include "toolkit/display_windows.h"

namespace extras {

void About() {
  auto window = std::make_unique<toolkit::DisplayWindw>(
      200, 80, 300, 200, toolkit::kInnerFrame, toolkit::kSaveBackground, "About this program");
  {
    const input::ScopedHiddenPointer hidden;
    window->DrawWindow();

    platform::setcolor(platform::BLUE);
    window->DrawText(0, 0, "Tarvik Systems, Ind.");
    window->DrawText(0, 15, "Programed By Tobrak");
    window->DrawText(0, 30, kAuthorEmail);
    window->DrawText(0, 45, kAuthorWebPage);
  }
  window->RunWindow();
}

}  // namespace extras
