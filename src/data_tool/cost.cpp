// Parsing and adding up plain-number costs.
#include "data_tool/cost.h"

#include <algorithm>

namespace data_tool {

// Keeps a cost as two integers, whole units and hundred-millionths, so that totals carry no
// rounding error. Parse trims spaces and refuses anything but a plain number, += adds and carries,
// and ToString prints with a chosen number of decimals.
std::optional<Amount> Amount::Parse(std::string_view cost) {
  while (!cost.empty() && cost.front() == ' ') {
    cost.remove_prefix(1);
  }
  while (!cost.empty() && cost.back() == ' ') {
    cost.remove_suffix(1);
  }
  std::size_t point = cost.find('.');
  std::string_view whole = cost.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? "" : cost.substr(point + 1);
  auto digits = [](std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // A lone "." leaves both parts empty and is refused. The digit limits keep both parts well
  // inside 64 bits.
  if ((whole.empty() && fraction.empty()) || !digits(whole) || !digits(fraction) ||
      whole.size() > 15 || fraction.size() > 8) {
    return std::nullopt;
  }
  Amount amount;
  for (char c : whole) {
    amount.units_ = amount.units_ * 10 + (c - '0');
  }
  std::int64_t scale = kFractionUnit;
  for (char c : fraction) {
    // For ".25" this adds 2 * 10,000,000 and 5 * 1,000,000, giving 25,000,000.
    scale /= 10;
    amount.fraction_ += (c - '0') * scale;
  }
  amount.decimals_ = static_cast<int>(fraction.size());
  return amount;
}

Amount& Amount::operator+=(const Amount& other) {
  units_ += other.units_;
  fraction_ += other.fraction_;
  // 1.75 + 2.50 gives 3 and 125,000,000, which carries to 4 and 25,000,000.
  units_ += fraction_ / kFractionUnit;
  fraction_ %= kFractionUnit;
  decimals_ = std::max(decimals_, other.decimals_);
  return *this;
}

std::string Amount::ToString(int decimals) const {
  std::string text = std::to_string(units_);
  if (decimals > 0) {
    // The added unit keeps leading zeros: 5,000,000 becomes "105000000", then "05000000". Extra
    // decimals are cut, not rounded.
    std::string fraction = std::to_string(kFractionUnit + fraction_).substr(1);
    text += '.';
    text += fraction.substr(0, static_cast<std::size_t>(std::min(decimals, 8)));
  }
  return text;
}

}  // namespace data_tool
