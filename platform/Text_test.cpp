/*
 * Checks the text conversions against tables of exact bytes and through round trips. The malformed
 * inputs pin down how many replacement characters each fault yields, which the validator and the
 * repair rely on as well. The file test writes real files below the test's temporary folder and
 * reads them back.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

TEST(Text, Utf8ToWideDecodesAndReplacesInvalidBytes) {
  // The number of U+FFFD in each expectation matters: one for each invalid byte, not one for each
  // broken sequence. The literal "a\xFF" "b" is split because a hex escape would otherwise take in
  // the "b" as another digit.
  struct Case {
    std::string utf8;
    std::wstring wide;
  } cases[] = {
      {"", L""},
      {"abc", L"abc"},
      {"\xC3\xA9t\xC3\xA9", L"\u00E9t\u00E9"},
      {"\xE2\x82\xAC", L"\u20AC"},
      {"\xF0\x9F\x98\x80", L"\U0001F600"},
      {"a\xFF"
       "b",
       L"a\uFFFDb"},                                      // not a lead byte
      {"\xC3", L"\uFFFD"},                                // cut sequence
      {"\xC0\xAF", L"\uFFFD\uFFFD"},                      // overlong "/"
      {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},            // surrogate
      {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(platform::Utf8ToWide(c.utf8), c.wide) << c.utf8;
}

TEST(Text, ValidatesAndRepairsAsTheDecoderReads) {
  struct Case {
    std::string utf8;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain", true},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true},
      {"\xEF\xBF\xBD", true},      // a replacement character that was there already
      {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF
      {"a\x80", false},            // stray continuation
      {"\xE2\x82", false},         // cut sequence
      {"\xC0\xAF", false},         // overlong
      {"\xE0\x80\xAF", false},     // overlong, three bytes
      {"\xED\xA0\x80", false},     // surrogate
      {"\xF4\x90\x80\x80", false},
      {"\xF8\x88\x80\x80\x80", false},  // five-byte form
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::IsValidUtf8(c.utf8), c.valid) << c.utf8;
    const std::string repaired = platform::RepairUtf8(c.utf8);
    // Valid text takes a shortcut in RepairUtf8, so this comparison shows that both of its paths
    // agree with a full decode and encode.
    EXPECT_EQ(repaired, platform::WideToUtf8(platform::Utf8ToWide(c.utf8))) << c.utf8;
    EXPECT_TRUE(platform::IsValidUtf8(repaired)) << c.utf8;
    if (c.valid) {
      EXPECT_EQ(repaired, c.utf8);
    }
  }
}

TEST(Text, WideToUtf8RoundTripsAndReplacesNonCharacters) {
  const std::wstring text = L"Gr\u00FC\u00DFe \u20AC \U0001F600";
  EXPECT_EQ(platform::Utf8ToWide(platform::WideToUtf8(text)), text);
  // Built from numbers, because a universal character name in a literal may not denote a surrogate
  // or a value past U+10FFFF.
  EXPECT_EQ(platform::WideToUtf8(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");
  EXPECT_EQ(platform::WideToUtf8(std::wstring(1, static_cast<wchar_t>(0x110000))), "\xEF\xBF\xBD");
}

TEST(Text, CutUtf8NeverSplitsACharacter) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC";  // a, e-acute (2 bytes), euro (3 bytes)
  // Limits 4 and 5 fall inside the euro sign and give the same text as 3; limit 2 falls inside the
  // e-acute and gives only "a". Limits 6 and 100 cover the whole text.
  struct Case {
    size_t maxBytes;
    std::string expected;
  } cases[] = {{0, ""},          {1, "a"},         {2, "a"},  {3, "a\xC3\xA9"},
               {4, "a\xC3\xA9"}, {5, "a\xC3\xA9"}, {6, text}, {100, text}};
  for (const auto& c : cases) EXPECT_EQ(platform::CutUtf8(text, c.maxBytes), c.expected) << c.maxBytes;
  EXPECT_EQ(platform::CutWide(L"abcdef", 3), L"abc");
  EXPECT_EQ(platform::CutWide(L"ab", 3), L"ab");
}

TEST(Text, Utf16LeEncodesSurrogatePairsAndDecodesFaults) {
  // The length is passed explicitly, since the encoded bytes contain zeros at which a plain
  // literal would end.
  EXPECT_EQ(platform::ToUtf16Le(L"A\u20AC"), std::string("A\0\xAC\x20", 4));
  EXPECT_EQ(platform::ToUtf16Le(L"\U0001F600"), std::string("\x3D\xD8\x00\xDE", 4));
  EXPECT_EQ(platform::FromUtf16Le(std::string("\x3D\xD8\x00\xDE", 4)), L"\U0001F600");
  // The "A" after the lone high surrogate must survive, which shows that the decoder does not
  // swallow the unit following a fault.
  EXPECT_EQ(platform::FromUtf16Le(std::string("\x3D\xD8"
                                              "A\0",
                                              4)),
            L"\uFFFDA");                                                 // lone high surrogate
  EXPECT_EQ(platform::FromUtf16Le(std::string("A\0B", 3)), L"A\uFFFD");  // odd length
}

TEST(Text, Utf16LeFilesWithAndWithoutBom) {
  const auto dir = std::filesystem::path(testing::TempDir()) / "text_test";
  std::filesystem::create_directories(dir);
  const std::wstring text = L"[Group]\r\nN\u00E4me=\u20AC\r\n";
  for (bool bom : {true, false}) {
    const auto file = dir / (bom ? "bom.txt" : "plain.txt");
    ASSERT_TRUE(platform::WriteUtf16LeFile(file, text, bom));
    // Every character of this text lies below U+10000 and takes one unit, so the size is two bytes
    // for each, plus two for the mark.
    EXPECT_EQ(std::filesystem::file_size(file), text.size() * 2 + (bom ? 2 : 0));
    EXPECT_EQ(platform::ReadUtf16LeFile(file), text);
  }
  EXPECT_FALSE(platform::ReadUtf16LeFile(dir / "missing.txt").has_value());
  // The parent folders do not exist, and the writer must report that instead of creating them.
  EXPECT_FALSE(platform::WriteUtf16LeFile(dir / "no" / "such" / "folder.txt", text, true));
}

}  // namespace
