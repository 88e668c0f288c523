// The author's addresses, shown in the help screen and the about window.
#pragma once

namespace extras {

inline constexpr const char* kAuthorEmail = "tobrak@example.org";
inline constexpr const char* kAuthorWebPage = "http://www.example.org/~tobrak";

}  // namespace extras
