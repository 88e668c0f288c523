// Costs as the catalogue holds them: plain text. A cost that is a plain number (digits
// with at most one decimal point) is added up exactly, in decimal; any other is left alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace data_tool {

// An exact decimal amount: whole units and a fraction in units of 10^-8, which holds every
// fraction a nine-character cost can have.
class Amount {
 public:
  // The amount a cost stands for when it is a plain number ("157.25", "12", ".5", "3.");
  // nothing otherwise.
  static std::optional<Amount> Parse(std::string_view cost);

  Amount& operator+=(const Amount& other);
  // Smaller in value; 1.50 and 1.5 are equal.
  bool operator<(const Amount& other) const {
    return units_ != other.units_ ? units_ < other.units_ : fraction_ < other.fraction_;
  }
  // The most decimals of any amount added in.
  int Decimals() const { return decimals_; }
  // With `decimals` decimals (at most 8), so the totals of a report line up.
  std::string ToString(int decimals) const;

 private:
  static constexpr std::int64_t kFractionUnit = 100'000'000;
  std::int64_t units_ = 0;
  std::int64_t fraction_ = 0;
  int decimals_ = 0;
};

}  // namespace data_tool
