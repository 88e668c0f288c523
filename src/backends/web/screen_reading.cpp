// The newest screen's texts in reading order, for the live region.
#include "backends/web/screen_reading.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>
#include <utility>

#include "base/code_page.h"

namespace web {

namespace {

// A full screen of texts is far below this.
constexpr std::size_t kSaidLimit = 4096;

// The code page's accented letters and currency signs, 128..165, say something too.
bool SaysSomething(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return std::isalnum(byte) != 0 || (byte >= 0x80 && byte <= 0xA5);
  });
}

// Rows from the top, each from the left. Texts whose heights overlap, one after another, are
// on one row, so that a label and its value in other fonts, a few pixels apart in height,
// are read together, and so is a button with the two lines that describe it beside it.
std::vector<const platform::ShownText*> InReadingOrder(
    std::vector<const platform::ShownText*> texts) {
  std::stable_sort(texts.begin(), texts.end(),
                   [](const auto* a, const auto* b) { return a->top < b->top; });
  auto row = texts.begin();
  while (row != texts.end()) {
    int bottom = (*row)->bottom;
    auto next = std::next(row);
    for (; next != texts.end() && (*next)->top <= bottom; ++next) {
      bottom = std::max(bottom, (*next)->bottom);
    }
    std::stable_sort(row, next, [](const auto* a, const auto* b) { return a->left < b->left; });
    row = next;
  }
  return texts;
}

}  // namespace

std::string NewScreenTexts(const std::vector<platform::ShownText>& on_screen, std::uint64_t since) {
  std::vector<const platform::ShownText*> fresh;
  for (const platform::ShownText& text : on_screen) {
    if (text.shown > since && SaysSomething(text.text)) {
      fresh.push_back(&text);
    }
  }
  std::string said;
  for (const platform::ShownText* text : InReadingOrder(std::move(fresh))) {
    // The texts are code page 437, as drawn; a reader says "Café" with its é.
    const std::string utf8 = base::Cp437ToUtf8(text->text);
    if (said.size() + utf8.size() >= kSaidLimit) {
      break;
    }
    said.append(utf8).push_back('\n');
  }
  return said;
}

}  // namespace web
