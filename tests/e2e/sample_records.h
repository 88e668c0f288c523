// The records the window tests type, find, edit and merge, as the data file holds them.
#pragma once

#include "e2e/catalogue_file.h"

namespace e2e {

inline const Record kWriter{"Word Writer", "Acme Soft",  "Word Processor", "IBM",
                            "2.1",         "Hard Drive", "1993",           "49.95"};
inline const Record kPaint{"Paint Box", "Pixel Works", "Graphics", "Amiga",
                           "1.0",       "3.5 DD",      "1991",     "19.99"};
inline const Record kLedger{"Ledger", "ACME SOFT", "Accounting", "Mac",
                            "3.0",    "CD-ROM",    "1995",       "99"};
inline const Record kSketch{"Sketch Pad", "Line Art", "Graphics", "Atari",
                            "2.0",        "3.5 DD",   "1990",     "29"};
inline const Record kNotes{"Note Book", "Paper Co", "Writing", "PC", "1.1", "3.5 DD", "1994", "15"};

}  // namespace e2e
