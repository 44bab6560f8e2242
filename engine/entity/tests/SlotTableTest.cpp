// Numbered slots: every object made is found by its number and stays where it
// is while the table grows, a released number is reused, and a constructor
// that throws gives its slot back.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/entity/SlotTable.h"

namespace {

// Counts the objects alive, so making and releasing can be checked.
struct Counted {
  explicit Counted(std::string text, int* alive, bool fail = false) : text(std::move(text)), alive(alive) {
    if (fail) throw std::runtime_error("refused");
    ++*alive;
  }
  ~Counted() { --*alive; }
  std::string text;
  int* alive;
};

// Small chunks, so a few dozen objects span several of them.
using SmallTable = SlotTable<Counted, 8, 16>;

TEST(SlotTable, ObjectsKeepTheirNumbersAndPlacesAcrossChunks) {
  int alive = 0;
  SmallTable table;
  std::vector<uint32_t> numbers;
  std::vector<const Counted*> places;
  for (int i = 0; i < 40; ++i) {
    numbers.push_back(table.Acquire("object " + std::to_string(i), &alive));
    places.push_back(&table[numbers.back()]);
  }
  EXPECT_EQ(alive, 40);
  EXPECT_EQ(table.NumbersMade(), 40u);
  EXPECT_EQ(std::set<uint32_t>(numbers.begin(), numbers.end()).size(), numbers.size());
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(&table[numbers[i]], places[i]) << i;
    EXPECT_EQ(table[numbers[i]].text, "object " + std::to_string(i)) << i;
  }
  for (uint32_t number : numbers) table.Release(number);
  EXPECT_EQ(alive, 0);
}

TEST(SlotTable, ReleasedNumbersAreReusedBeforeNewOnes) {
  int alive = 0;
  SmallTable table;
  std::vector<uint32_t> numbers;
  for (int i = 0; i < 10; ++i) numbers.push_back(table.Acquire("first", &alive));
  table.Release(numbers[3]);
  table.Release(numbers[7]);
  EXPECT_EQ(alive, 8);
  const uint32_t again1 = table.Acquire("again", &alive);
  const uint32_t again2 = table.Acquire("again", &alive);
  EXPECT_EQ(std::set<uint32_t>({again1, again2}), std::set<uint32_t>({numbers[3], numbers[7]}));
  EXPECT_EQ(table.NumbersMade(), 10u);
  // The objects around the reused slots were not touched.
  for (int i : {0, 2, 4, 6, 8, 9}) EXPECT_EQ(table[numbers[i]].text, "first") << i;
  EXPECT_EQ(table[again1].text, "again");
  numbers[3] = again1;
  numbers[7] = again2;
  for (uint32_t number : numbers) table.Release(number);
  EXPECT_EQ(alive, 0);
}

TEST(SlotTable, AConstructorThatThrowsGivesItsSlotBack) {
  int alive = 0;
  SmallTable table;
  const uint32_t kept = table.Acquire("kept", &alive);
  EXPECT_THROW(table.Acquire("refused", &alive, true), std::runtime_error);
  EXPECT_EQ(alive, 1);
  // The refused slot is the next one handed out.
  const uint32_t next = table.Acquire("next", &alive);
  EXPECT_EQ(table.NumbersMade(), 2u);
  EXPECT_NE(next, kept);
  table.Release(kept);
  table.Release(next);
  EXPECT_EQ(alive, 0);
}

TEST(SlotTable, AFullTableRefusesWithBadAlloc) {
  int alive = 0;
  SlotTable<Counted, 4, 2> table;
  std::vector<uint32_t> numbers;
  for (uint32_t i = 0; i < decltype(table)::kLimit; ++i) numbers.push_back(table.Acquire("x", &alive));
  EXPECT_THROW(table.Acquire("one too many", &alive), std::bad_alloc);
  EXPECT_EQ(alive, 8);
  // A released number makes room again.
  table.Release(numbers[5]);
  numbers[5] = table.Acquire("room", &alive);
  EXPECT_EQ(table[numbers[5]].text, "room");
  for (uint32_t number : numbers) table.Release(number);
  EXPECT_EQ(alive, 0);
}

}  // namespace
