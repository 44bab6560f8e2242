/*
 * Tests for InlineVector: elements sit in the vector's own storage up to the template count, then
 * all of them go to a heap block. Each test builds its vectors inside a scope. After the scope
 * ends, it checks that Counted::live is back to zero, so every element that was made was destroyed
 * exactly once.
 */
#include "engine/frame/InlineVector.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Counts the live copies of itself, so a test sees every element that was
// made also ended, whether it lay inside the vector or on the heap.
struct Counted {
  // Shared by every test and never reset, so each test must leave it at zero for the next to start
  // clean.
  static inline int live = 0;
  explicit Counted(std::string text) : text(std::move(text)) { ++live; }
  // A move makes a second live object, and the moved-from shell is destroyed later, so the count
  // still balances.
  Counted(Counted&& other) noexcept : text(std::move(other.text)) { ++live; }
  // Assignment creates no object, so the count is left alone.
  Counted& operator=(Counted&& other) noexcept {
    text = std::move(other.text);
    return *this;
  }
  ~Counted() { --live; }
  // Long enough to need a heap block of its own.
  std::string text;
};

// Puts a comma after every element, so an empty vector gives "" and elements "0","1" give "0,1,".
std::string Text(const InlineVector<Counted, 2>& v) {
  std::string joined;
  for (const Counted& c : v) joined += c.text + ",";
  return joined;
}

std::string Long(int i) { return "element number " + std::to_string(i) + " of the vector under test"; }

TEST(InlineVectorTest, ElementsMoveToTheHeapPastTheInlineCountAndKeepTheirOrder) {
  {
    InlineVector<Counted, 2> v;
    EXPECT_TRUE(v.empty());
    v.emplace_back("a");
    v.emplace_back("b");
    EXPECT_TRUE(v.IsInline());
    v.emplace_back("c");
    EXPECT_FALSE(v.IsInline());
    // Three elements so far plus twenty more gives the 23 checked below.
    for (int i = 0; i < 20; ++i) v.emplace_back(Long(i));
    ASSERT_EQ(v.size(), 23u);
    EXPECT_EQ(v[2].text, "c");
    EXPECT_EQ(v.back().text, Long(19));
    EXPECT_EQ(Counted::live, 23);
  }
  EXPECT_EQ(Counted::live, 0);
}

TEST(InlineVectorTest, EraseMovesTheLaterElementsDown) {
  struct Case {
    const char* name;
    int count;  // elements made: "0", "1", ...
    size_t erased;
    const char* left;
  } cases[] = {
      {"the only element", 1, 0, ""},
      {"the first of two inside", 2, 0, "1,"},
      {"the last of two inside", 2, 1, "0,"},
      {"the middle of five on the heap", 5, 2, "0,1,3,4,"},
      {"the last of five on the heap", 5, 4, "0,1,2,3,"},
  };
  for (const Case& c : cases) {
    {
      InlineVector<Counted, 2> v;
      for (int i = 0; i < c.count; ++i) v.emplace_back(std::to_string(i));
      v.erase(c.erased);
      EXPECT_EQ(Text(v), c.left) << c.name;
      // Erase destroys exactly one element. For example, erasing index 2 of five removes "2" and
      // shifts "3" and "4" down, leaving "0,1,3,4,".
      EXPECT_EQ(Counted::live, c.count - 1) << c.name;
    }
    EXPECT_EQ(Counted::live, 0) << c.name;
  }
}

TEST(InlineVectorTest, MovingTakesTheElementsWhereverTheyLie) {
  struct Case {
    const char* name;
    int count;
  } cases[] = {{"none", 0}, {"inside", 2}, {"on the heap", 7}};
  for (const Case& c : cases) {
    {
      InlineVector<Counted, 2> from;
      for (int i = 0; i < c.count; ++i) from.emplace_back(Long(i));
      const std::string before = Text(from);
      InlineVector<Counted, 2> to(std::move(from));
      EXPECT_EQ(Text(to), before) << c.name;
      EXPECT_TRUE(from.empty()) << c.name;
      // The source ends empty and back in its inline storage even when its elements were on the
      // heap, which is why it can take elements again below.
      EXPECT_TRUE(from.IsInline()) << c.name;

      InlineVector<Counted, 2> again;
      again.emplace_back("replaced");
      for (int i = 0; i < 3; ++i) again.emplace_back("replaced too");
      // again holds four elements on the heap; the live count below shows the assignment destroyed
      // them.
      again = std::move(to);
      EXPECT_EQ(Text(again), before) << c.name;
      EXPECT_TRUE(to.empty()) << c.name;
      EXPECT_EQ(Counted::live, c.count) << c.name;
      // A vector moved from takes elements again.
      to.emplace_back("after");
      EXPECT_EQ(Text(to), "after,") << c.name;
    }
    EXPECT_EQ(Counted::live, 0) << c.name;
  }
}

// An element added from one of the vector's own, as the vector grows: the
// copy is made before the elements move.
TEST(InlineVectorTest, AddingACopyOfItsOwnElementWhileGrowing) {
  InlineVector<std::string, 1> v;
  v.emplace_back(Long(0));
  // With inline room for one, this call outgrows that room while its argument refers into the old
  // storage.
  v.emplace_back(v[0]);
  v.emplace_back(v[1]);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[2], Long(0));
}

TEST(InlineVectorTest, CharactersFromATextStayInsideWhenShort) {
  const std::string shortText = "Timeline:1:12345:0";
  const std::string longText = "a timeline name far longer than the inline room";
  // shortText has 18 characters and fits in 24; longText has 47 and does not.
  InlineVector<char, 24> inside(shortText.data(), shortText.size());
  InlineVector<char, 24> outside(longText.data(), longText.size());
  EXPECT_TRUE(inside.IsInline());
  EXPECT_FALSE(outside.IsInline());
  EXPECT_EQ(std::string(inside.data(), inside.size()), shortText);
  EXPECT_EQ(std::string(outside.data(), outside.size()), longText);
}

}  // namespace
