// The answer codes of the toolkit's windows: one numbering for every window, read with
// GetButton() after the window's loop has returned. 0 means no answer yet and is never seen
// by a caller.
#pragma once

namespace toolkit {

inline constexpr int kButtonOK = 1;
inline constexpr int kButtonYes = 2;
inline constexpr int kButtonNo = 3;
inline constexpr int kButtonCancel = 4;  // also Escape
inline constexpr int kButtonNext = 5;
inline constexpr int kButtonPrev = 6;
inline constexpr int kButtonSelect = 7;
// The answers for every question still to come of a row of like ones.
inline constexpr int kButtonYesToAll = 8;
inline constexpr int kButtonNoToAll = 9;

}  // namespace toolkit
