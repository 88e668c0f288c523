// Texts and counts as messages show them: a long text by its first characters, so that a
// value of megabytes never becomes megabytes of messages, and a count with its noun.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace data_tool {

inline constexpr std::size_t kExcerptCharacters = 40;

// `text` (UTF-8) in quotes when it is at most kExcerptCharacters characters long; else its
// first kExcerptCharacters characters in quotes and "..." (the message says the length).
std::string Excerpt(std::string_view text);
// The same without the quotes, for messages that quote otherwise.
std::string Shortened(std::string_view text);

// "1 record", "2 records": a count with its noun, singular or plural.
std::string Counted(std::size_t count, std::string_view singular, std::string_view plural);

}  // namespace data_tool
