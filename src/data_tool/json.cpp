// The JSON string writer and the reader of an array of flat objects.
#include "data_tool/json.h"

#include <cstdio>

#include "data_tool/cp437.h"

namespace data_tool {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

}  // namespace

// Appends to `out` without clearing it. Only quotes, backslashes and bytes below 0x20 are changed;
// the bytes of multi-byte UTF-8 characters are copied as they stand.
void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    // Where char is signed, the bytes of non-ASCII characters are negative. Compared without this
    // cast they would fall below 0x20 and be escaped as control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  out += '"';
}

JsonRecordReader::JsonRecordReader(std::string_view text) : text_(text) {
  // A UTF-8 byte order mark is no part of the JSON.
  if (text_.starts_with("\xEF\xBB\xBF")) {
    at_ = 3;
  }
}

void JsonRecordReader::SkipSpace() {
  while (at_ < text_.size() &&
         (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
    ++at_;
  }
}

// Line and column of the current place, for messages.
std::string JsonRecordReader::Where() const {
  std::size_t line = 1;
  std::size_t column = 1;
  // Counts from the start of the text each time, which is affordable because only failures ask for
  // a place. Columns count bytes, not characters.
  for (std::size_t i = 0; i < at_ && i < text_.size(); ++i) {
    if (text_[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Judges by the first byte alone, without reading the value, and moves nothing.
std::string_view JsonRecordReader::WhatIsHere() const {
  if (at_ >= text_.size()) {
    return "the end of the input";
  }
  switch (text_[at_]) {
    case '{':
      return "an object";
    case '[':
      return "an array";
    case '"':
      return "a string";
    case 't':
    case 'f':
      return "a true or false";
    case 'n':
      return "a null";
    default:
      return (text_[at_] == '-' || (text_[at_] >= '0' && text_[at_] <= '9')) ? "a number"
                                                                             : "something else";
  }
}

// The place is taken from at_, so a caller must still stand on the offending byte when it calls
// this.
JsonRecordReader::Result JsonRecordReader::Fail(const std::string& what) {
  error_ = Where() + ": " + what;
  return Result::kMalformed;
}

// Reads a string starting at its opening quote into `out` as UTF-8.
bool JsonRecordReader::ReadString(std::string& out) {
  out.clear();
  // Steps over the opening quote without looking at it; both calls in Next have checked that it is
  // there.
  ++at_;
  while (at_ < text_.size()) {
    char c = text_[at_++];
    if (c == '"') {
      return true;
    }
    if (static_cast<unsigned char>(c) < 0x20) {
      // The byte was already passed when it was read; stepping back makes the message name its own
      // column.
      --at_;
      error_ = Where() + ": a control character inside a string must be escaped";
      return false;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (at_ >= text_.size()) {
      // A backslash as the last byte leaves the loop and is reported as a string that is not
      // closed.
      break;
    }
    c = text_[at_++];
    switch (c) {
      case '"':
      case '\\':
      case '/':
        out += c;
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'u': {
        // Moves at_ only once all four digits are good, so a failure is reported at the place
        // where the digits should begin.
        auto hex4 = [&](char32_t& unit) {
          if (at_ + 4 > text_.size()) {
            return false;
          }
          unit = 0;
          for (std::size_t i = 0; i < 4; ++i) {
            int digit = HexDigit(text_[at_ + i]);
            if (digit < 0) {
              return false;
            }
            unit = unit * 16 + static_cast<char32_t>(digit);
          }
          at_ += 4;
          return true;
        };
        char32_t unit;
        if (!hex4(unit)) {
          error_ = Where() + ": \\u must be followed by four hexadecimal digits";
          return false;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
          char32_t low;
          if (text_.substr(at_, 2) != "\\u" || (at_ += 2, !hex4(low)) || low < 0xDC00 ||
              low > 0xDFFF) {
            error_ = Where() + ": a \\u escape of half a character pair";
            return false;
          }
          unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
          error_ = Where() + ": a \\u escape of half a character pair";
          return false;
        }
        AppendUtf8(out, unit);
        break;
      }
      default:
        --at_;
        error_ = Where() + ": an unknown escape \\" + std::string(1, c);
        return false;
    }
  }
  error_ = Where() + ": a string is not closed before the end of the input";
  return false;
}

// Each call reads one element and leaves at_ just behind its closing brace, so the next call
// begins at the comma or the closing bracket. Once the end is reached, further calls answer kEnd
// again. After a failure, `members` may hold the fields read before it.
JsonRecordReader::Result JsonRecordReader::Next(Members& members) {
  members.clear();
  SkipSpace();
  if (!started_) {
    started_ = true;
    if (at_ >= text_.size() || text_[at_] != '[') {
      return Fail("expected an array of objects, one a record, but found " +
                  std::string(WhatIsHere()));
    }
    ++at_;
    SkipSpace();
    // An empty array is accepted only here, right after the opening bracket. After a comma an
    // object must follow, so [{},] fails at record 2.
    if (at_ < text_.size() && text_[at_] == ']') {
      ++at_;
      finished_ = true;
    }
  } else if (!finished_) {
    if (at_ < text_.size() && text_[at_] == ']') {
      ++at_;
      finished_ = true;
    } else if (at_ < text_.size() && text_[at_] == ',') {
      ++at_;
      SkipSpace();
    } else {
      return Fail("expected a comma or the end of the array");
    }
  }
  if (finished_) {
    SkipSpace();
    if (at_ != text_.size()) {
      return Fail("text after the end of the array");
    }
    return Result::kEnd;
  }
  // Counted before the element is checked, so that a message about a bad element carries its own
  // number.
  ++record_;
  const std::string record = "record " + std::to_string(record_);
  if (at_ >= text_.size() || text_[at_] != '{') {
    return Fail(record + " is " + std::string(WhatIsHere()) + ", not an object");
  }
  ++at_;
  SkipSpace();
  // The empty object is settled before the loop, which always wants a name first; that is why
  // {"a":"b",} is refused.
  if (at_ < text_.size() && text_[at_] == '}') {
    ++at_;
    return Result::kObject;
  }
  for (;;) {
    SkipSpace();
    if (at_ >= text_.size() || text_[at_] != '"') {
      return Fail(record + ": expected a field name in quotes");
    }
    std::string name;
    if (!ReadString(name)) {
      // ReadString has already set the error with its exact place; calling Fail here would
      // overwrite it.
      return Result::kMalformed;
    }
    SkipSpace();
    if (at_ >= text_.size() || text_[at_] != ':') {
      return Fail(record + ": expected a colon after \"" + name + "\"");
    }
    ++at_;
    SkipSpace();
    if (at_ >= text_.size() || text_[at_] != '"') {
      return Fail(record + ", field \"" + name + "\": the value is " + std::string(WhatIsHere()) +
                  ", not a string");
    }
    std::string value;
    if (!ReadString(value)) {
      return Result::kMalformed;
    }
    // A name that occurs twice is kept twice, in the order written; the caller decides what that
    // means.
    members.emplace_back(std::move(name), std::move(value));
    SkipSpace();
    if (at_ < text_.size() && text_[at_] == ',') {
      ++at_;
      continue;
    }
    if (at_ < text_.size() && text_[at_] == '}') {
      ++at_;
      return Result::kObject;
    }
    return Fail(record + ": expected a comma or the end of the object");
  }
}

}  // namespace data_tool
