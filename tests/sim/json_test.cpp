// Recorded states as the recording language reads them (record/json.h): what it refuses and why, held
// to the JSON library's reading over mutated states; numbers compared by value and written as JSON
// writes them; an object's keys.
#include "record/json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "record/dump.h"
#include "rules/playfield.h"

namespace {

using pirunamo::json::Fault;
using pirunamo::json::parse;
using pirunamo::json::same;
using pirunamo::json::text;

// The outermost container is at depth 0, so seventeen containers may nest, the last at depth 16. A
// value inside that last one would be at depth 17 and is refused, which is why sixteen arrays in
// an object pass when empty and fail around a 1.
constexpr int kDeepest = 16;

// Wraps inside in that many arrays: nested(2, "1") is [[1]].
std::string nested(int levels, std::string_view inside) {
  return std::string(static_cast<size_t>(levels), '[') + std::string(inside) +
         std::string(static_cast<size_t>(levels), ']');
}

TEST(Json, RefusesWhatIsNotJsonAndNumbersOutOfRangeAndNestsTooDeep) {
  const struct {
    std::string text;
    Fault fault;
  } cases[] = {
      {"{}", Fault::None},
      {" \t\r\n{\"a\":[1,-2.5e3,true,false,null,\"\\u00e9\\ud83d\\ude00\\/\"]} ", Fault::None},
      {"\xEF\xBB\xBF{}", Fault::None},  // a byte order mark
      {"{\"a\":1e-999}", Fault::None},  // too small for a double: zero
      {"", Fault::Syntax},
      {"{}x", Fault::Syntax},
      {"\xEF\xBB{}", Fault::Syntax},
      {"{\"a\":01}", Fault::Syntax},
      {"{\"a\":1.}", Fault::Syntax},
      {"{\"a\":.5}", Fault::Syntax},
      {"{\"a\":+1}", Fault::Syntax},
      {"{\"a\":1e}", Fault::Syntax},
      {"{\"a\":[1,]}", Fault::Syntax},
      {"{\"a\":1,}", Fault::Syntax},
      {"{'a':1}", Fault::Syntax},
      {"{\"a\":tru}", Fault::Syntax},
      {"{\"a\":\"\\ud800\"}", Fault::Syntax},           // a high surrogate alone
      {"{\"a\":\"\\udc00\"}", Fault::Syntax},           // a low one alone
      {"{\"a\":\"\x01\"}", Fault::Syntax},              // a control character
      {"{\"a\":\"\xC3\"}", Fault::Syntax},              // a character cut short
      {"{\"a\":\"\xE0\x80\x80\"}", Fault::Syntax},      // one written long
      {"{\"a\":\"\xED\xA0\x80\"}", Fault::Syntax},      // a surrogate in UTF-8
      {"{\"a\":\"\xF4\x90\x80\x80\"}", Fault::Syntax},  // beyond U+10FFFF
      {"{\"a\":1e999}", Fault::OutOfRange},
      {"{\"a\":-1" + std::string(400, '0') + "}", Fault::OutOfRange},  // whole, but beyond a double
      {"{\"a\":1e999,", Fault::OutOfRange},                            // the first fault met
      {"{\"a\":01,\"b\":1e999}", Fault::Syntax},
      {"{\"a\":" + nested(16, "") + "}", Fault::None},  // seventeen levels, the innermost empty
      {"{\"a\":" + nested(16, "1") + "}", Fault::TooDeep},
      {"{\"a\":" + nested(200000, "") + "}", Fault::TooDeep},
      {"{\"a\":" + nested(20, "") + ",}", Fault::Syntax},
  };
  // The rows also fix which fault wins. Between a syntax error and a number out of range it is the
  // first one met, but excess depth gives way to a syntax error even when that comes later, as in
  // the row with twenty arrays and a trailing comma. The message is cut to 80 characters because
  // one row is 400000 brackets long.
  for (const auto& c : cases) EXPECT_EQ(parse(c.text, kDeepest).fault, c.fault) << c.text.substr(0, 80);
}

// The JSON library's verdict: its parse error, out-of-range error, or a level deeper than kDeepest.
Fault libraryFault(const std::string& text, nlohmann::json& value) {
  // Kept as a flag because the callback cannot end the parse: the library reads on, and a later
  // error must still be able to win.
  bool tooDeep = false;
  try {
    value = nlohmann::json::parse(text, [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
      tooDeep = tooDeep || depth > kDeepest;
      // Returning false makes the library drop the value, so nothing deeper than the limit is
      // kept, though its text is still checked.
      return depth <= kDeepest;
    });
  } catch (const nlohmann::json::out_of_range&) {
    // This type derives from the library's general exception, so it has to be caught before it.
    return Fault::OutOfRange;
  } catch (const nlohmann::json::exception&) {
    return Fault::Syntax;
  }
  // Reached only when the whole text parsed, so depth counts only where there is no other fault.
  return tooDeep ? Fault::TooDeep : Fault::None;
}

TEST(Json, ReadsMutatedStatesAsTheJsonLibraryDoes) {
  pirunamo::Playfield field;
  const std::string state =
      pirunamo::dumpJson(field,
                         {pirunamo::SeamCall::draw(0.7055475), pirunamo::SeamCall::cue("ei.wav"),
                          pirunamo::SeamCall::scroll(-1, 2)},
                         0);
  // What an edit may insert: punctuation that breaks or regroups the text, escapes and bytes that
  // are valid only in the right company, and numbers at the edges. 18446744073709551616 is one
  // more than an unsigned 64-bit integer holds, and -9223372036854775809 one less than a signed
  // one does. There is also a key given twice, a key with a slash beside a nested pair of the same
  // path, and arrays that reach or pass the depth limit.
  const std::vector<std::string> pieces = {"\"",
                                           "\\",
                                           "{",
                                           "}",
                                           "[",
                                           "]",
                                           ",",
                                           ":",
                                           " ",
                                           "1e999",
                                           "-0",
                                           "01",
                                           "1.",
                                           "-",
                                           "true",
                                           "nul",
                                           "\\u0000",
                                           "\\ud800",
                                           "\\ud83d\\ude00",
                                           "\xC3\xA9",
                                           "\xC3",
                                           "\xED\xA0\x80",
                                           "\x01",
                                           "\x7F",
                                           "99999999999999999999",
                                           "-9223372036854775809",
                                           "18446744073709551616",
                                           "3015.0",
                                           "1E+2",
                                           "\"Left\":1,\"Left\":2",
                                           "\"a/b\":1,\"a\":{\"b\":2}",
                                           nested(18, "1"),
                                           nested(16, "")};
  const nlohmann::json original = nlohmann::json::parse(state);
  // The unedited state as each reader has it, the yardstick for the comparisons below.
  const pirunamo::json::Value ours = parse(state, kDeepest).value;
  // A fixed seed gives the same edits on every run, so a failure can be repeated.
  std::mt19937_64 random(3);
  for (int i = 0; i < 20000; ++i) {
    std::string text = state;
    for (int edits = 1 + static_cast<int>(random() % 2); edits > 0; --edits) {
      // May be the very end of the text, where an insertion appends and an erasure removes
      // nothing. Positions are bytes, so an edit can also split a character or an escape.
      const size_t at = random() % (text.size() + 1);
      if (random() % 2)
        text.insert(at, pieces[random() % pieces.size()]);
      else
        text.erase(at, 1 + random() % 3);
    }
    nlohmann::json theirs;
    const Fault fault = libraryFault(text, theirs);
    const pirunamo::json::Parsed read = parse(text, kDeepest);
    ASSERT_EQ(read.fault, fault) << text;
    // A refused text has no value to compare; agreeing on the fault is enough.
    if (fault != Fault::None) continue;
    // The two trees have different types, so each is compared with its own reading of the original
    // and only the verdicts must agree. An added space leaves both equal; a changed digit should
    // make both differ.
    ASSERT_EQ(same(read.value, ours), theirs == original) << text;
    // Catches a difference in the outermost members, such as a repeated key counted twice, that
    // the verdicts alone would miss when both are unequal.
    ASSERT_EQ(read.value.items.size(), theirs.size()) << text;
  }
}

TEST(Json, NumbersCompareByValueAndAreWrittenAsJsonWritesThem) {
  // Drops the fault, so the texts given to it must be valid JSON.
  const auto value = [](const std::string& t) { return parse(t, kDeepest).value; };
  EXPECT_TRUE(same(value("3015"), value("3015.0")));
  EXPECT_TRUE(same(value("-0"), value("0")));
  EXPECT_TRUE(same(value("1e2"), value("100")));
  EXPECT_FALSE(same(value("1"), value("true")));
  EXPECT_FALSE(same(value("\"1\""), value("1")));
  EXPECT_FALSE(same(value("[]"), value("{}")));
  const struct {
    const char* read;
    const char* written;
  } cases[] = {
      {"3015.0", "3015.0"},
      {"1E2", "100.0"},
      {"2222.50", "2222.5"},
      {"0.0001", "0.0001"},
      {"0.00001", "1e-05"},
      {"1e14", "100000000000000.0"},
      {"1e15", "1e+15"},
      {"-0.0", "-0.0"},
      {"1.5e300", "1.5e+300"},
      {"-12", "-12"},
      {"18446744073709551615", "18446744073709551615"},
      {"\"\\\"\\\\\\b\\f\\n\\r\\t\\u0001\\/\xC3\xA9\"", "\"\\\"\\\\\\b\\f\\n\\r\\t\\u0001/\xC3\xA9\""},
      {"{\"b\":[],\"a\":{}}", "{\"a\":{},\"b\":[]}"},
  };
  // A number read with a point or an exponent stays a floating one and is written so: 1E2 becomes
  // 100.0, while -12 stays whole. Exponents appear from 1e+15 upwards and at 1e-05, not yet at
  // 0.0001. In strings an escaped slash comes back plain and é as its own bytes, and an object's
  // keys come back sorted.
  for (const auto& c : cases) EXPECT_EQ(text(value(c.read)), c.written) << c.read;
}

TEST(Json, AnObjectKeepsTheLastValueOfEachKeyInTheOrderOfItsKeys) {
  // The key a is given twice with values of different kinds, so the number must replace the whole
  // object and not merge with it.
  const pirunamo::json::Value v = parse("{\"b\":1,\"a\":{\"x\":1},\"\xC3\xA9\":0,\"a\":2}", kDeepest).value;
  // Keys are ordered by their bytes: é starts with 0xC3 and so follows the ASCII letters, although
  // it was read before the second a.
  EXPECT_EQ(v.keys, (std::vector<std::string>{"a", "b", "\xC3\xA9"}));
  EXPECT_EQ(text(v), "{\"a\":2,\"b\":1,\"\xC3\xA9\":0}");
}

}  // namespace
