// Shortening texts for messages, by UTF-8 characters so that none is cut in half, and
// counting in words.
#include "data_tool/excerpt.h"

namespace data_tool {

namespace {

bool StartsCharacter(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

}  // namespace

std::string Excerpt(std::string_view text) {
  std::string shortened = Shortened(text);
  const bool cut = shortened.size() < text.size();
  if (cut) {
    shortened.resize(shortened.size() - 3);
  }
  return "\"" + shortened + "\"" + (cut ? "..." : "");
}

std::string Shortened(std::string_view text) {
  std::size_t characters = 0;
  std::size_t cut = text.size();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!StartsCharacter(text[i])) {
      continue;
    }
    if (characters == kExcerptCharacters) {
      cut = i;
    }
    ++characters;
  }
  if (characters <= kExcerptCharacters) {
    return std::string(text);
  }
  return std::string(text.substr(0, cut)) + "...";
}

std::string Counted(std::size_t count, std::string_view singular, std::string_view plural) {
  return std::to_string(count) + " " + std::string(count == 1 ? singular : plural);
}

}  // namespace data_tool
