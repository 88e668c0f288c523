// The records the versions of a catalogue are made of in the tests that bring versions
// together (diff, merge, the sync fold): a record, the same record as each side edited it,
// and a record only one side has.
#pragma once

#include "store/program_info.h"
#include "support/store_files.h"

namespace data_tool_testing {

inline const store::program_info kAlpha =
    testing_support::MakeRecord("Alpha", "Northwind", "Editor");
inline const store::program_info kBeta = testing_support::MakeRecord("Beta", "Southwind", "Game");
inline const store::program_info kBetaByMe =
    testing_support::MakeRecord("Beta", "Southwind", "Game", "", "2.0");
inline const store::program_info kBetaByThem =
    testing_support::MakeRecord("Beta", "Southwind", "Puzzle");
inline const store::program_info kGamma = testing_support::MakeRecord("Gamma", "Eastwind");
inline const store::program_info kMine = testing_support::MakeRecord("Mine only");
inline const store::program_info kTheirs = testing_support::MakeRecord("Theirs only");

}  // namespace data_tool_testing
