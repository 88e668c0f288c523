// The picture as a person sees it: the framebuffer's colour numbers with the pointer's
// arrow over them. The arrow never enters the framebuffer, so every backend draws it here,
// a row at a time when it converts rows or a whole frame when it writes one out.
#pragma once

#include <array>
#include <cstdint>

#include "backends/common/pointer_state.h"
#include "platform/framebuffer.h"

namespace backends {

using ScreenRow = std::array<std::uint8_t, platform::kScreenWidth>;

// The colour numbers of screen row `y` as shown: the framebuffer's own row when the pointer
// does not cross it, else a copy in `scratch` with the arrow's pixels drawn over it.
const std::uint8_t* ShownRow(const platform::Framebuffer::Pixels& pixels,
                             const PointerState& pointer, int y, ScreenRow& scratch);

// The whole frame as shown, for writing it out.
platform::Framebuffer::Pixels ShownFrame(const platform::Framebuffer::Pixels& pixels,
                                         const PointerState& pointer);

}  // namespace backends
