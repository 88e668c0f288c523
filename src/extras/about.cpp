// The about window: the maker, the author and where to reach him.
#include "extras/about.h"

#include <memory>

#include "extras/author.h"
#include "input/mouse.h"
#include "platform/graphics.h"
#include "toolkit/display_windows.h"

namespace extras {

void About() {
  auto window =
      std::make_unique<toolkit::DisplayWindw>(200, 80, 300, 200, 1, 1, "About this program");
  {
    const input::ScopedHiddenPointer hidden;
    window->DrawWindow();

    constexpr int left = 225;
    platform::setcolor(platform::BLUE);
    platform::outtextxy(left, 135, "Tarvik Systems, Ind.");
    platform::outtextxy(left, 150, "Programed By Tobrak");
    platform::outtextxy(left, 165, kAuthorEmail);
    platform::outtextxy(left, 180, kAuthorWebPage);
  }
  window->RunWindow();
}

}  // namespace extras
