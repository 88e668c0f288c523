// The JSON string writer and the reader of an array of flat objects.
#include "data_tool/formats/json.h"

#include <cstdio>

#include "base/code_page.h"
#include "data_tool/typed_value.h"

namespace data_tool {

namespace {

// Escapes text as JSON strings, and pulls records out of a stream buffer one object at a time,
// looking one byte ahead. Next asks NextObject for a record; that passes a byte order mark, has
// NextInArray or NextLine consume what stands between objects, then lets ReadObject collect the
// name and value pairs. Input is consumed through Take alone, which keeps the line, column and
// byte counts in step with it. Whatever fails leaves its message in error_, and Next hands that
// on.
constexpr int kEnd = std::char_traits<char>::eof();

// Both letter cases count, so 'b' and 'B' give 11; -1 marks anything else, which ReadHex4 turns
// into a failure.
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

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass for a control
    // character below; as unsigned it is copied unchanged.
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

// Only the stream's buffer is kept, so it must outlive the reader, and reaching the end sets no
// flag on the stream itself.
JsonRecordReader::JsonRecordReader(std::istream& in, Layout layout, const InputLimits& limits)
    : in_(in.rdbuf()), layout_(layout), limits_(limits) {}

// A JSON number, as its text: a minus, digits, a fraction and an exponent as JSON has them.
// Reads true, false or null as the text of its value.
bool JsonRecordReader::ReadWord(std::string& out) {
  std::string word;
  // Five letters are enough for the longest word, false. Of "falsely" the first five are accepted
  // here, and ReadObject then fails on the l, where a comma or brace must stand.
  while (Peek() >= 'a' && Peek() <= 'z' && word.size() < 5) {
    word += static_cast<char>(Take());
  }
  if (word == "true" || word == "false") {
    out = TruthText(word == "true");
    return true;
  }
  if (word == "null") {
    // A null and an empty string give the same empty value; the caller cannot tell them apart.
    out.clear();
    return true;
  }
  error_ = Where() + ": \"" + word + "\" is not a value (true, false or null)";
  return false;
}

bool JsonRecordReader::ReadNumber(std::string& out) {
  constexpr std::size_t kLongest = 64;
  out.clear();
  auto digits = [&] {
    const std::size_t before = out.size();
    // A run of digits stops once the text has 65 characters, one past the bound: enough for the
    // last check to refuse it, while exactly 64 still pass.
    while (Peek() >= '0' && Peek() <= '9' && out.size() <= kLongest) {
      out += static_cast<char>(Take());
    }
    // At least one digit is needed each time, so "-", "1." and "2e+" are all refused.
    return out.size() > before;
  };
  if (Peek() == '-') {
    out += static_cast<char>(Take());
  }
  bool sound = digits();
  if (sound && Peek() == '.') {
    out += static_cast<char>(Take());
    sound = digits();
  }
  if (sound && (Peek() == 'e' || Peek() == 'E')) {
    out += static_cast<char>(Take());
    if (Peek() == '+' || Peek() == '-') {
      out += static_cast<char>(Take());
    }
    sound = digits();
  }
  if (!sound || out.size() > kLongest) {
    error_ = Where() + ": a malformed or overlong number";
    return false;
  }
  return true;
}

// Gives the next byte as 0 to 255 without consuming it, so 0xFF is not mistaken for kEnd.
int JsonRecordReader::Peek() {
  return in_->sgetc();
}

// Counts lines and columns as it goes, and the bytes of the object being read.
int JsonRecordReader::Take() {
  const int c = in_->sbumpc();
  if (c == kEnd) {
    return c;
  }
  ++record_bytes_;
  if (c == '\n') {
    ++line_;
    column_ = 1;
  } else {
    // Columns count bytes: a two-byte UTF-8 letter moves the column by two.
    ++column_;
  }
  return c;
}

// In JSON Lines a line feed ends the record, so it is left in place: NextLine looks for it, and
// ReadObject refuses an object that runs over it.
void JsonRecordReader::SkipSpace() {
  for (int c = Peek();
       c == ' ' || c == '\t' || c == '\r' || (c == '\n' && layout_ == Layout::kArray); c = Peek()) {
    Take();
  }
}

std::string JsonRecordReader::Where() const {
  return "line " + std::to_string(line_) + ", column " + std::to_string(column_);
}

// ReadObject compares the answer with "something else" to refuse a value, so that wording is more
// than message text.
std::string_view JsonRecordReader::WhatIsHere() {
  const int c = Peek();
  switch (c) {
    case kEnd:
      return "the end of the input";
    case '\n':
      return "the end of the line";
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
      return (c == '-' || (c >= '0' && c <= '9')) ? "a number" : "something else";
  }
}

// The message takes the current position, so call this before consuming the offending byte.
JsonRecordReader::Scan JsonRecordReader::Fail(const std::string& what) {
  error_ = Where() + ": " + what;
  return Scan::kMalformed;
}

// Stops in front of the first byte that is not a digit, so the error's column points at it. For
// 00e9 the last step is 14 * 16 + 9 = 233.
bool JsonRecordReader::ReadHex4(char32_t& unit) {
  unit = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const int digit = Peek() == kEnd ? -1 : HexDigit(static_cast<char>(Peek()));
    if (digit < 0) {
      return false;
    }
    Take();
    unit = unit * 16 + static_cast<char32_t>(digit);
  }
  return true;
}

// Reads a string starting at its opening quote into `out` as UTF-8, refusing one whose
// UTF-8 form is longer than `limit` bytes.
bool JsonRecordReader::ReadString(std::string& out, std::size_t limit) {
  out.clear();
  // Noted at the opening quote, so an overlong string is reported where it starts, not where the
  // limit ran out.
  const std::string started = Where();
  Take();
  for (;;) {
    if (out.size() > limit) {
      error_ = started + ": a string longer than " + std::to_string(limit >> 20) +
               " MiB, more than any record holds";
      return false;
    }
    int c = Peek();
    if (c == kEnd) {
      break;
    }
    if (c < 0x20 && c >= 0) {
      error_ = Where() + ": a control character inside a string must be escaped";
      return false;
    }
    Take();
    if (c == '"') {
      return true;
    }
    if (c != '\\') {
      out += static_cast<char>(c);
      continue;
    }
    c = Take();
    switch (c) {
      case kEnd:
        // The one case that leaves the switch by break: the input ended after a backslash, so the
        // loop ends too and the string is reported as not closed.
        break;
      case '"':
      case '\\':
      case '/':
        out += static_cast<char>(c);
        continue;
      case 'b':
        out += '\b';
        continue;
      case 'f':
        out += '\f';
        continue;
      case 'n':
        out += '\n';
        continue;
      case 'r':
        out += '\r';
        continue;
      case 't':
        out += '\t';
        continue;
      case 'u': {
        char32_t unit;
        if (!ReadHex4(unit)) {
          error_ = Where() + ": \\u must be followed by four hexadecimal digits";
          return false;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
          char32_t low = 0;
          const bool paired = Peek() == '\\' && (Take(), Peek() == 'u') && (Take(), ReadHex4(low));
          if (!paired || low < 0xDC00 || low > 0xDFFF) {
            error_ = Where() + ": a \\u escape of half a character pair";
            return false;
          }
          unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
          error_ = Where() + ": a \\u escape of half a character pair";
          return false;
        }
        base::AppendUtf8(out, unit);
        continue;
      }
      default:
        error_ = Where() + ": an unknown escape \\" + std::string(1, static_cast<char>(c));
        return false;
    }
    break;
  }
  error_ = Where() + ": a string is not closed before the end of the input";
  return false;
}

// The array's brackets and commas around the objects.
JsonRecordReader::Scan JsonRecordReader::NextInArray() {
  SkipSpace();
  if (!started_) {
    started_ = true;
    if (Peek() != '[') {
      return Fail("expected an array of objects, one a record, but found " +
                  std::string(WhatIsHere()));
    }
    Take();
    SkipSpace();
    if (Peek() == ']') {
      Take();
      finished_ = true;
    }
  } else if (!finished_) {
    if (Peek() == ']') {
      Take();
      finished_ = true;
    } else if (Peek() == ',') {
      // A comma promises another object: in [{},] the closing bracket reaches ReadObject, which
      // refuses it.
      Take();
      SkipSpace();
    } else {
      return Fail("expected a comma or the end of the array");
    }
  }
  // finished_ stays set, so a further call at the end gives kEnd again.
  if (finished_) {
    SkipSpace();
    if (Peek() != kEnd) {
      return Fail("text after the end of the array");
    }
    return Scan::kEnd;
  }
  return Scan::kObject;
}

// One object a line: blank lines between them are skipped, and nothing may follow an
// object on its line.
JsonRecordReader::Scan JsonRecordReader::NextLine() {
  if (started_) {
    SkipSpace();
    if (Peek() != '\n' && Peek() != kEnd) {
      return Fail("text after the end of the object; JSON Lines holds one object a line");
    }
  }
  started_ = true;
  for (SkipSpace(); Peek() == '\n'; SkipSpace()) {
    Take();
  }
  return Peek() == kEnd ? Scan::kEnd : Scan::kObject;
}

base::Result<bool> JsonRecordReader::Next(Members& members) {
  const Scan scanned = NextObject(members);
  if (scanned == Scan::kMalformed) {
    return base::Fail(error_);
  }
  return scanned == Scan::kObject;
}

JsonRecordReader::Scan JsonRecordReader::NextObject(Members& members) {
  members.clear();
  // A UTF-8 byte order mark is no part of the JSON.
  if (!started_ && Peek() == 0xEF) {
    for (int expected : {0xEF, 0xBB, 0xBF}) {
      if (Peek() != expected) {
        return Fail("the text is not UTF-8");
      }
      Take();
    }
    // Taking the mark moved the column to 4; the text proper starts at column 1.
    column_ = 1;
  }
  const Scan around = layout_ == Layout::kArray ? NextInArray() : NextLine();
  if (around != Scan::kObject) {
    return around;
  }
  // Counted only once the brackets, commas or blank lines are passed, so the line and the byte
  // count belong to the object itself.
  ++record_;
  record_line_ = line_;
  record_bytes_ = 0;
  return ReadObject(members);
}

JsonRecordReader::Scan JsonRecordReader::ReadObject(Members& members) {
  const std::string record = "record " + std::to_string(record_);
  if (Peek() != '{') {
    return Fail(record + " is " + std::string(WhatIsHere()) + ", not an object");
  }
  Take();
  SkipSpace();
  if (Peek() == '}') {
    Take();
    return Scan::kObject;
  }
  for (;;) {
    SkipSpace();
    if (Peek() != '"') {
      return Fail(record + ": expected a field name in quotes");
    }
    std::string name;
    if (!ReadString(name, limits_.value_bytes)) {
      return Scan::kMalformed;
    }
    SkipSpace();
    if (Peek() != ':') {
      return Fail(record + ": expected a colon after \"" + name.substr(0, 40) + "\"");
    }
    Take();
    SkipSpace();
    std::string value;
    const int c = Peek();
    // Whatever passes this test starts with a quote, t, f, n, a minus or a digit, which is why
    // ReadNumber can take all that is left below.
    if (c == '{' || c == '[' || c == kEnd || c == '\n' || WhatIsHere() == "something else") {
      return Fail(record + ", field \"" + name.substr(0, 40) + "\": the value is " +
                  std::string(WhatIsHere()) + ", not a string, a number, true, false or null");
    }
    const bool read = c == '"'                           ? ReadString(value, limits_.value_bytes)
                      : c == 't' || c == 'f' || c == 'n' ? ReadWord(value)
                                                         : ReadNumber(value);
    if (!read) {
      return Scan::kMalformed;
    }
    // Counts raw input, with names, quotes and spaces, and is tested after each value, so reading
    // stops at the field that crosses the bound.
    if (record_bytes_ > limits_.record_bytes) {
      return Fail(record + " is longer than " + std::to_string(limits_.record_bytes >> 20) +
                  " MiB, more than any record holds");
    }
    // A repeated name is kept as a second pair; nothing is merged here.
    members.emplace_back(std::move(name), std::move(value));
    SkipSpace();
    if (Peek() == ',') {
      Take();
      continue;
    }
    if (Peek() == '}') {
      Take();
      return Scan::kObject;
    }
    return Fail(record + ": expected a comma or the end of the object");
  }
}

}  // namespace data_tool
