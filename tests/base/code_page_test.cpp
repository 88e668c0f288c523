// Code page 437 to UTF-8 and back over every byte, the characters it cannot hold, and case
// ignored over its letters.
#include "base/code_page.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "support/shell_run.h"

namespace {

std::string Hex(int byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

// Every byte but NUL is a character of its own and comes back as itself, alone and amid text.
TEST(CodePage, EveryByteGoesToUtf8AndBack) {
  std::set<std::string> seen;
  std::string all;
  for (int byte = 1; byte < 256; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    const std::string utf8 = base::Cp437ToUtf8(one);
    EXPECT_TRUE(seen.insert(utf8).second) << Hex(byte) << " shares its character";
    const base::Result<std::string> back = base::Utf8ToCp437(utf8);
    ASSERT_TRUE(back.ok()) << Hex(byte) << ": " << back.failure().message;
    EXPECT_EQ(*back, one) << Hex(byte);
    EXPECT_EQ(base::CodePageByte(base::CodePageCharacter(static_cast<unsigned char>(byte))),
              static_cast<unsigned char>(byte))
        << Hex(byte);
    all += one;
  }
  const base::Result<std::string> back = base::Utf8ToCp437(base::Cp437ToUtf8(all));
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(*back, all);
}

TEST(CodePage, ShowsTheCodePagesCharacters) {
  struct Case {
    int byte;
    const char* utf8;
  };
  const Case cases[] = {{0x01, "☺"}, {0x7F, "⌂"}, {0x82, "é"}, {0x85, "à"}, {0x90, "É"},
                        {0xAB, "½"}, {0xE1, "ß"}, {0xC9, "╔"}, {0xE4, "Σ"}, {0xFF, "\u00A0"}};
  for (const Case& c : cases) {
    EXPECT_EQ(base::Cp437ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8) << Hex(c.byte);
  }
  EXPECT_EQ(base::Cp437ToUtf8("Caf\x82 D\x82j\x85 vu \xAB"), "Café Déjà vu ½");
}

// A character the code page lacks, NUL and malformed UTF-8 are refused, never changed into
// another character.
TEST(CodePage, RefusesWhatItCannotHold) {
  struct Case {
    std::string text;
    std::string reason;
  };
  const Case cases[] = {
      {"€", "U+20AC \"€\" cannot be held in code page 437"},
      {"Smørrebrød", "U+00F8 \"ø\" cannot be held"},
      {"Ø", "U+00D8"},
      {"漢字", "U+6F22"},
      {"😀", "U+1F600"},
      {std::string("a\0b", 3), "NUL"},
      {"\xC3", "not valid UTF-8"},              // cut short
      {"\xC0\x80", "not valid UTF-8"},          // overlong
      {"\xED\xA0\x80", "not valid UTF-8"},      // a surrogate
      {"\xF4\x90\x80\x80", "not valid UTF-8"},  // past U+10FFFF
  };
  for (const Case& c : cases) {
    const base::Result<std::string> bytes = base::Utf8ToCp437(c.text);
    ASSERT_FALSE(bytes.ok()) << c.text;
    EXPECT_NE(bytes.failure().message.find(c.reason), std::string::npos)
        << c.text << ": " << bytes.failure().message;
  }
  for (char32_t lacking : {U'€', U'ø', U'Ø', U'漢', U'\U0001F600', U'\0'}) {
    EXPECT_FALSE(base::CodePageByte(lacking)) << base::CodePointName(lacking);
  }
}

TEST(CodePageCase, CapitalsFoldToTheirSmallLetters) {
  struct Pair {
    const char* capital;
    const char* small;
  };
  const Pair pairs[] = {{"A", "a"}, {"Z", "z"}, {"É", "é"}, {"Ä", "ä"}, {"Ö", "ö"}, {"Ü", "ü"},
                        {"Å", "å"}, {"Æ", "æ"}, {"Ç", "ç"}, {"Ñ", "ñ"}, {"Σ", "σ"}, {"Φ", "φ"}};
  for (const Pair& pair : pairs) {
    const std::string capital = *base::Utf8ToCp437(pair.capital);
    const std::string small = *base::Utf8ToCp437(pair.small);
    EXPECT_EQ(base::FoldCase(capital), small) << pair.capital;
    EXPECT_EQ(base::FoldCase(small), small) << pair.small;
  }
  // Letters whose other case the code page lacks, and what is no letter, stay themselves.
  for (const char* alone : {"ß", "ÿ", "á", "è", "â", "α", "µ", "Γ", "Ω", "½", "1", "@", "["}) {
    const std::string bytes = *base::Utf8ToCp437(alone);
    EXPECT_EQ(base::FoldCase(bytes), bytes) << alone;
  }
}

// Python's own lower-casing, taken back into the code page where it can be, agrees for
// every byte: so no pair is missing and none is made up.
TEST(CodePageCase, AgreesWithPythonsLowerCaseOverEveryByte) {
  if (testing_support::RunShell("command -v python3").status != 0) {
    GTEST_SKIP() << "python3 is not installed";
  }
  const testing_support::RunResult python = testing_support::RunShell(
      "python3 -c \"import sys\n"
      "def low(b):\n"
      "    try:\n"
      "        c = bytes([b]).decode('cp437').lower().encode('cp437')\n"
      "        return c[0] if len(c) == 1 else b\n"
      "    except UnicodeEncodeError:\n"
      "        return b\n"
      "sys.stdout.write(' '.join(str(low(b)) for b in range(256)))\"");
  ASSERT_EQ(python.status, 0);
  std::string ours;
  for (int byte = 0; byte < 256; ++byte) {
    ours +=
        (byte == 0 ? "" : " ") + std::to_string(base::FoldCase(static_cast<unsigned char>(byte)));
  }
  EXPECT_EQ(ours, python.output);
}

}  // namespace
