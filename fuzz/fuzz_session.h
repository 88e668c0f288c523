// What every fuzz target shares: a private current folder for the files it writes, and an
// open headless screen whose script follows what the program shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "backends/script/script_backend.h"

namespace fuzzing {

// Makes a fresh folder the current one and opens graphics on the script backend, once per
// process; answers the backend.
script::ScriptBackend& Session();

// Puts the input where the program reads it, as the whole file.
void WriteWholeFile(const std::string& path, const std::uint8_t* data, std::size_t size);

// The whole file as bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// Ends the run as a finding of the fuzzer when `holds` is false, saying what failed.
void Require(bool holds, const char* what);

}  // namespace fuzzing
