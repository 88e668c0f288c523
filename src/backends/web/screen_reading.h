// What the page's live region says after an action: the texts that came on the screen
// since the program last waited for the user and are still to be seen (not painted over by
// the newest window, not drawn again in place, as a pressed button's label is), each once,
// in reading order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/drawn_text.h"

namespace web {

// The texts of `on_screen` shown after the count `since`, one a line in UTF-8, rows from
// the top and each row from the left; texts with neither letter nor digit (a cursor, a rule
// of dashes) are left out, as they say nothing to a reader.
std::string NewScreenTexts(const std::vector<platform::ShownText>& on_screen, std::uint64_t since);

}  // namespace web
