// The text rules of the contract and information screens that need no
// game: requirement lines wrapped at 24 characters, dollars to cents.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "screens/ActionAirportInfoScreen.h"
#include "screens/ActionContractMenu.h"
#include "simulation/MoneyText.h"

namespace {

std::string WithBlanks(size_t length, std::initializer_list<size_t> blanks) {
  std::string text(length, 'x');
  for (size_t at : blanks) text[at] = ' ';
  return text;
}

// In the first case the blanks before column 24 are at 8, 10 and 17, so the blank at 17 becomes
// the newline, and the 17 characters after it fit on one line.
TEST(ContractText, RequirementLinesBreakAtTheLastBlankBefore24) {
  const std::string sixty = "aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee ffffffffff";
  // Sixty characters need two breaks, giving lines of 19, 19 and 20 characters.
  ASSERT_EQ(sixty.size(), 60u);
  struct Case {
    std::string text;
    std::string wrapped;
  } cases[] = {
      {WithBlanks(35, {8, 10, 17, 26}), WithBlanks(35, {8, 10, 17, 26}).substr(0, 17) + "\n" +
                                            WithBlanks(35, {8, 10, 17, 26}).substr(18)},
      {std::string(30, 'x'), std::string(30, 'x')},                  // no blank
      {WithBlanks(24, {5, 12}), WithBlanks(24, {5, 12})},           // exactly 24
      {WithBlanks(30, {24}), WithBlanks(30, {24})},                 // first blank at 24
      {sixty, "aaaaaaaaa bbbbbbbbb\nccccccccc ddddddddd\neeeeeeeee ffffffffff"},
      {"", ""},
      {WithBlanks(25, {0}), "\n" + std::string(24, 'x')},           // a leading blank
  };
  for (const Case& c : cases) {
    // WrapRequirementText rewrites its argument in place, so each case works on a copy and keeps
    // the original for the failure message.
    std::string text = c.text;
    WrapRequirementText(text);
    EXPECT_EQ(text, c.wrapped) << c.text;
  }
}

// The cases expect 0.005 to round up to one cent and -0.004 to round to zero. Values beyond
// int64_t, including infinity, clamp to its limits, and NaN gives zero.
TEST(ContractText, DollarsToCentsRoundsAndClamps) {
  struct Case {
    double dollars;
    int64_t cents;
  } cases[] = {
      {12999999.99, 1299999999},
      {-12345678.0, -1234567800},
      {0.005, 1},
      {-0.004, 0},
      {1e300, std::numeric_limits<int64_t>::max()},
      {-1e300, std::numeric_limits<int64_t>::min()},
      {std::numeric_limits<double>::infinity(), std::numeric_limits<int64_t>::max()},
      {std::nan(""), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DollarsToCents(c.dollars), c.cents) << c.dollars;
}

}  // namespace
