// Code page 437, the 8-bit character set of the catalogue's texts, to UTF-8 and back.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace data_tool {

// The UTF-8 form of bytes in code page 437. Every byte has its own character: the control
// codes 1..31 and 127 become the symbols the code page shows for them, so no byte is lost.
std::string Cp437ToUtf8(std::string_view bytes);

// The code page 437 bytes of a UTF-8 text. Besides the symbols Cp437ToUtf8 writes, the
// plain control characters 1..31 and 127 are taken as themselves. NUL ends a field, so it
// is refused like a character the code page does not have. A refusal says what is wrong
// with the text ("the text is not valid UTF-8"), for a message that names the field first.
base::Result<std::string> Utf8ToCp437(std::string_view text);

// Appends the UTF-8 bytes of one character.
void AppendUtf8(std::string& out, char32_t character);

// "U+20AC" for a character code.
std::string CodePointName(char32_t character);

}  // namespace data_tool
