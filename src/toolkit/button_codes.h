// The answer codes of the toolkit's windows: one numbering for every window, read with
// GetButton() after the window's loop has returned.
#pragma once

#include <cstdint>

namespace toolkit {

enum class ButtonCode : std::int16_t {
  kNone = 0,  // no answer yet; never seen by a caller
  kOK = 1,
  kYes = 2,
  kNo = 3,
  kCancel = 4,  // also Escape
  kNext = 5,
  kPrev = 6,
  kSelect = 7,
};

// The same codes as plain integers, for comparing with what GetButton() answers.
inline constexpr int kButtonOK = static_cast<int>(ButtonCode::kOK);
inline constexpr int kButtonYes = static_cast<int>(ButtonCode::kYes);
inline constexpr int kButtonNo = static_cast<int>(ButtonCode::kNo);
inline constexpr int kButtonCancel = static_cast<int>(ButtonCode::kCancel);
inline constexpr int kButtonNext = static_cast<int>(ButtonCode::kNext);
inline constexpr int kButtonPrev = static_cast<int>(ButtonCode::kPrev);
inline constexpr int kButtonSelect = static_cast<int>(ButtonCode::kSelect);

}  // namespace toolkit
