// Waiting that keeps the window alive: both present and deliver input while they wait.
#pragma once

namespace platform {

void sleep(unsigned seconds);
void delay(unsigned milliseconds);

}  // namespace platform
