// CaseName: names each case of a parameterised test after the `name` field of its parameter,
// so a failure says which row of the table failed. TestName makes such a name of any text.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace testing_support {

struct CaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& param_info) const {
    return std::string(param_info.param.name);
  }
};

// `text` as a test name, which may hold only letters, digits and '_': each run of other
// characters becomes one '_', and none is left at either end.
inline std::string TestName(std::string_view text) {
  std::string name;
  bool gap = false;
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
      gap = true;
      continue;
    }
    if (gap && !name.empty()) {
      name += '_';
    }
    gap = false;
    name += c;
  }
  return name;
}

}  // namespace testing_support
