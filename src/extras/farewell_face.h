// The farewell face: the last picture of a run, a yellow happy face that receives a red mark
// on its forehead from which a thin red trickle runs slowly down.
#pragma once

namespace extras {

// Draws and animates the face; returns when the trickle has reached its end. Reads no input.
void HaveNiceDay();

}  // namespace extras
