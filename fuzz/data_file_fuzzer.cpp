// data/program.dat from any bytes: the catalogue loads as the input's whole records, a
// search on every field by a value of one of them finds it and only its equals, and a save
// writes back exactly the records read, their link areas zero.
#include <cstddef>
#include <cstdint>

#include "catalogue_checks.h"
#include "fuzz_session.h"
#include "store/catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Session();
  store::program_info* first = fuzzing::LoadInput(data, size);
  fuzzing::SearchEveryField(first, data, size);
  fuzzing::CheckSave(first, data, size);
  store::Remove(first);
  return 0;
}
