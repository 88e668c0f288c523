// Code page 437, the 8-bit character set of the catalogue's texts: its bytes to Unicode and
// UTF-8 and back, and upper and lower case over its letters. The one table of the code page,
// for every layer: the store's tool reads and writes UTF-8 with it, the backends turn typed
// characters into its bytes, and the search and the tool's find ignore case by it alike.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace base {

// The Unicode character a byte of the code page shows. Every byte has its own character: the
// control codes 1..31 and 127 are the symbols the code page shows for them; 0 stays NUL.
char32_t CodePageCharacter(unsigned char byte);

// The byte that holds a character, or nothing when the code page lacks it. Besides the
// symbols CodePageCharacter gives, the plain control characters 1..31 and 127 are taken as
// themselves; NUL, which ends a field, has no byte.
std::optional<unsigned char> CodePageByte(char32_t character);

// The UTF-8 form of bytes in code page 437; no byte is lost.
std::string Cp437ToUtf8(std::string_view bytes);

// The code page 437 bytes of a UTF-8 text. A refusal says what is wrong with the text ("the
// text is not valid UTF-8"), for a message that names the field first.
Result<std::string> Utf8ToCp437(std::string_view text);

// Decodes the UTF-8 character at `at`, advancing past it; answers nothing for a malformed
// sequence (overlong forms, surrogates and codes past U+10FFFF included), leaving `at`.
std::optional<char32_t> NextUtf8Character(std::string_view text, std::size_t& at);

// Appends the UTF-8 bytes of one character.
void AppendUtf8(std::string& out, char32_t character);

// "U+20AC" for a character code.
std::string CodePointName(char32_t character);

// The byte with its case ignored: a capital becomes its small letter where the code page
// holds both (A..Z, and Ç, Ü, É, Ä, Å, Æ, Ö, Ñ, Σ, Φ); every other byte stays itself, so a
// letter without its other case in the code page (ß, ÿ, á, α) matches only itself.
unsigned char FoldCase(unsigned char byte);

// The bytes of a text each with its case ignored.
std::string FoldCase(std::string_view bytes);

}  // namespace base
