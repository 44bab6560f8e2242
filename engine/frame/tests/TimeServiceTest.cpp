#include "engine/frame/TimeService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/config/ConfigManager.h"
#include "engine/config/ConfigParser.h"
#include "engine/frame/ServiceCommands.h"
#include "engine/frame/tests/FrameTestWorld.h"
#include "platform/Clock.h"

namespace {

class Ticker : public cEntity_Base, public TimeServiceItem {
 public:
  Ticker() : cEntity_Base(nullptr, kEntityType_Base) {}
  void OnTimeEvent(TimeEvent* event) override { ids.push_back(event->id); }
  std::vector<int32_t> ids;
};

TEST(TimeServiceTest, DetachedItemsRegisterNothingAndAPausedClockFiresNothing) {
  platform::TestClock clock;
  TimeService service(nullptr);
  Ticker ticker;
  EXPECT_EQ(TimeService_AddItemTimeline(&ticker, 1, TimeEvent::kByFrames, 1.0f, Timer::kUnlimitedTime, false),
            status::Fail);
  EXPECT_EQ(TimeService_RemoveItemTimeline(&ticker, 1, 0), status::Fail);
  EXPECT_EQ(TimeService_AddItemTimeline(nullptr, 1, 0, 1.0f, 1.0f, false), status::Fail);
  EXPECT_EQ(service.AddItem(nullptr), status::Fail);
  ASSERT_EQ(service.AddItem(&ticker), status::Ok);
  ASSERT_EQ(TimeService_AddItemTimeline(&ticker, 1, TimeEvent::kByFrames, 1.0f, Timer::kUnlimitedTime, false),
            status::Ok);
  // A duplicate id is allowed when asked for: a second timeline, serial 1.
  ASSERT_EQ(TimeService_AddItemTimeline(&ticker, 1, TimeEvent::kByTime, 0.0f, 2.0f, true), status::Ok);
  EXPECT_NE(ticker.FindBehavior("Timeline:1:0:1"), nullptr);
  EXPECT_EQ(TimeService_AddItemTimeline(&ticker, 2, 7, 1.0f, 5.0f, false), status::Fail);  // no such kind

  service.GetTimer().SetPaused(service.GetOwnTimeline(), true);
  clock.AdvanceSeconds(1.0);
  EXPECT_FLOAT_EQ(service.Update(), 0.0f);
  EXPECT_TRUE(ticker.ids.empty());
  service.GetTimer().SetPaused(service.GetOwnTimeline(), false);
  clock.AdvanceSeconds(0.1);
  EXPECT_FLOAT_EQ(service.Update(), 0.1f);
  EXPECT_EQ(ticker.ids, (std::vector<int32_t>{1, 1}));

  // Detaching stops the events; the item's destructor then has no owner.
  EXPECT_EQ(service.RemoveItem(&ticker), status::Ok);
  EXPECT_EQ(ticker.GetTimeOwner(), nullptr);
  EXPECT_EQ(service.RemoveItem(&ticker), status::Ok);
  clock.AdvanceSeconds(0.1);
  service.Update();
  EXPECT_EQ(ticker.ids.size(), 2u);
}

TEST(TimeServiceTest, TheFirstFrameSpansEverythingSinceConstruction) {
  platform::TestClock clock;
  TimeService service(nullptr);
  clock.AdvanceSeconds(30.0);  // a long load: the step is not clamped
  EXPECT_FLOAT_EQ(service.Update(), 30.0f);
  clock.AdvanceSeconds(0.02);
  EXPECT_FLOAT_EQ(service.Update(), 0.02f);
}

TEST(TimeServiceTest, AnItemDestroyedFirstLeavesTheServiceAndItsTimelines) {
  platform::TestClock clock;
  TimeService service(nullptr);
  const int32_t before = service.GetTimer().GetFreeCount();
  {
    Ticker ticker;
    service.AddItem(&ticker);
    TimeService_AddItemTimeline(&ticker, 4, TimeEvent::kByFrames, 1.0f, Timer::kUnlimitedTime, false);
    EXPECT_EQ(service.GetTimer().GetFreeCount(), before - 1);
  }
  EXPECT_EQ(service.GetItemCount(), 0);
  EXPECT_EQ(service.GetTimer().GetFreeCount(), before);
  clock.AdvanceSeconds(0.1);
  service.Update();
}

// The serial of a registration skips every name in use, whoever made it: a
// timeline of the script's, a timeline an item's removed behaviour left in
// use, the timeline an item still holds under an id it had before.
TEST(TimeServiceTest, ARegistrationSkipsEveryNameInUse) {
  platform::TestClock clock;
  TimeService service(nullptr);
  Timer& timer = service.GetTimer();
  std::vector<std::unique_ptr<Ticker>> crowd;
  for (int i = 0; i < 100; ++i) {
    crowd.push_back(std::make_unique<Ticker>());
    ASSERT_EQ(service.AddItem(crowd.back().get()), status::Ok);
    ASSERT_EQ(TimeService_AddItemTimeline(crowd.back().get(), 1, TimeEvent::kByFrames, 1.0f,
                                          Timer::kUnlimitedTime, false),
              status::Ok);
  }
  Ticker scripted;
  Ticker leftover;
  Ticker moved;
  ASSERT_EQ(service.AddItem(&scripted), status::Ok);
  ASSERT_EQ(service.AddItem(&leftover), status::Ok);
  ASSERT_EQ(service.AddItem(&moved), status::Ok);
  const auto name = [](int32_t event, const Ticker& item, int32_t serial) {
    return "Timeline:" + std::to_string(event) + ":" + std::to_string(item.GetTimeItemId()) + ":" +
           std::to_string(serial);
  };
  // A timeline made by name alone, before the item's first registration.
  ASSERT_NE(timer.CreateTimeline(name(2, scripted, 0), false, Timer::kUnlimitedTime, -1), -1);
  // Attached again: a new id, and its old timeline found by name.
  ASSERT_EQ(TimeService_AddItemTimeline(&moved, 2, TimeEvent::kByFrames, 1.0f, Timer::kUnlimitedTime, false),
            status::Ok);
  const std::string movedOld = name(2, moved, 0);
  ASSERT_EQ(service.AddItem(&moved), status::Ok);
  EXPECT_EQ(moved.GetBehavior(0)->timelineIndex, timer.FindTimeline(movedOld));
  // A behaviour removed without its timeline: the name stays in use.
  ASSERT_EQ(TimeService_AddItemTimeline(&leftover, 2, TimeEvent::kByFrames, 1.0f, Timer::kUnlimitedTime, false),
            status::Ok);
  const std::string leftName = name(2, leftover, 0);
  ASSERT_EQ(leftover.MarkBehavior(0), status::Ok);
  ASSERT_EQ(leftover.RemoveBehavior(0), status::Ok);
  ASSERT_EQ(leftover.GetBehaviorCount(), 0);

  struct Case {
    Ticker* item;
    int32_t serial;  // of the name the registration takes
  };
  const Case cases[] = {{&leftover, 1}, {&scripted, 1}, {&moved, 0}, {crowd[50].get(), 0}};
  for (const Case& c : cases) {
    const int32_t before = c.item->GetBehaviorCount();
    ASSERT_EQ(TimeService_AddItemTimeline(c.item, 2, TimeEvent::kByFrames, 1.0f, Timer::kUnlimitedTime, true),
              status::Ok);
    const std::string taken = name(2, *c.item, c.serial);
    EXPECT_EQ(c.item->GetBehaviorCount(), before + 1) << taken;
    TimeBehavior* behavior = c.item->GetBehavior(before);
    ASSERT_NE(behavior, nullptr) << taken;
    EXPECT_EQ(behavior->GetTimelineName(), taken);
    EXPECT_EQ(timer.FindTimeline(taken), behavior->timelineIndex) << taken;
  }
  EXPECT_NE(timer.FindTimeline(leftName), -1);
  EXPECT_NE(timer.FindTimeline(movedOld), -1);
  // Every registration's timeline is found under its own name.
  for (const auto& item : crowd) {
    EXPECT_EQ(timer.FindTimeline(name(1, *item, 0)), item->GetBehavior(0)->timelineIndex);
  }
  // Items that leave release their timelines, filed or not.
  const int32_t inUse = timer.GetCapacity() - timer.GetFreeCount();
  crowd.clear();
  EXPECT_EQ(timer.GetCapacity() - timer.GetFreeCount(), inUse - 101);
}

// An item whose event 7 fires every frame and, the first time, registers
// event 1 again (a duplicate allowed) in the frame its earlier event-1
// timeline ran out: the new registration takes the name, and the timer slot,
// the expired timeline has just given up.
class Reregisterer : public Ticker {
 public:
  void OnTimeEvent(TimeEvent* event) override {
    Ticker::OnTimeEvent(event);
    if (event->id != 7 || reregistered) return;
    reregistered = true;
    result = TimeService_AddItemTimeline(this, 1, TimeEvent::kByFrames, 1.0f, Timer::kUnlimitedTime, true);
  }
  bool reregistered = false;
  CoreStatus result = status::Fail;
};

TEST(TimeServiceTest, AnEventRegisteredAsItsExpiredTimelineGoesKeepsItsOwnTimeline) {
  platform::TestClock clock;
  TimeService service(nullptr);
  Reregisterer item;
  ASSERT_EQ(service.AddItem(&item), status::Ok);
  ASSERT_EQ(TimeService_AddItemTimeline(&item, 7, TimeEvent::kByFrames, 1.0f, Timer::kUnlimitedTime, false),
            status::Ok);
  // One frame of life: the first frame runs it out, before it ever fires.
  ASSERT_EQ(TimeService_AddItemTimeline(&item, 1, TimeEvent::kByFrames, 5.0f, 1.0f, false), status::Ok);
  clock.AdvanceSeconds(0.1);
  service.Update();
  ASSERT_TRUE(item.reregistered);
  EXPECT_EQ(item.result, status::Ok);

  // The new event has a behaviour of its own whose timeline is in use under
  // its name, and fires from the next frame on.
  const std::string name = "Timeline:1:" + std::to_string(item.GetTimeItemId()) + ":0";
  TimeBehavior* behavior = item.FindBehavior(name);
  ASSERT_NE(behavior, nullptr);
  ASSERT_NE(behavior->FindEvent(1), nullptr);
  EXPECT_NE(behavior->timelineIndex, -1);
  EXPECT_EQ(service.GetTimer().FindTimeline(name), behavior->timelineIndex);
  item.ids.clear();
  clock.AdvanceSeconds(0.1);
  service.Update();
  EXPECT_EQ(item.ids, (std::vector<int32_t>{7, 1}));
}

// An item whose by-time event, each time it fires, adds an event beside
// itself and registers another: the item's behaviours and the fired event's
// own behaviour grow under the callback (which moves the event), and the
// event that fired still starts counting again from zero.
class GrowingTicker : public Ticker {
 public:
  void OnTimeEvent(TimeEvent* event) override {
    Ticker::OnTimeEvent(event);
    firedAtFrame.push_back(frame);
    TimeEvent beside;
    beside.id = 8;
    GetBehavior(0)->AddEvent(beside);  // of a kind that never fires
    TimeService_AddItemTimeline(this, 9, TimeEvent::kByFrames, 1000.0f, Timer::kUnlimitedTime, true);
  }
  int frame = 0;
  std::vector<int> firedAtFrame;
};

TEST(TimeServiceTest, AnEventMovedByItsOwnCallbackKeepsItsSchedule) {
  platform::TestClock clock;
  TimeService service(nullptr);
  GrowingTicker item;
  ASSERT_EQ(service.AddItem(&item), status::Ok);
  ASSERT_EQ(TimeService_AddItemTimeline(&item, 3, TimeEvent::kByTime, 0.5f, Timer::kUnlimitedTime, false),
            status::Ok);
  service.Update();  // the first frame spans nothing
  for (item.frame = 1; item.frame <= 9; ++item.frame) {
    clock.AdvanceSeconds(0.25);
    service.Update();
  }
  // 0.25, 0.5 (not above 0.5), 0.75 fires; then again every third frame.
  EXPECT_EQ(item.firedAtFrame, (std::vector<int>{3, 6, 9}));
  EXPECT_EQ(item.GetBehaviorCount(), 4);
  EXPECT_EQ(item.GetBehavior(0)->GetEventCount(), 4u);
  EXPECT_EQ(item.ids, (std::vector<int32_t>{3, 3, 3}));
}

TEST(TimeServiceTest, TimelinePropertyStatements) {
  platform::SetDebugStderr(false);
  frametest::FrameWorld world;
  ConfigParser* parser = world.config.GetParser();
  parser->SetTarget(&world.table);
  cEntity_Base* entity = nullptr;
  SpawnTimeService spawn;
  ASSERT_EQ(world.table.entityManager->CreateEntity(&spawn, &entity), status::Ok);
  auto* service = dynamic_cast<TimeService*>(entity);
  parser->SetCurrentObject(static_cast<cEntity_Base*>(service));
  CStringArray open{"timeline", "Sky"};
  ASSERT_EQ(TimelineCommand(open, parser), status::Ok);
  Timer& timer = service->GetTimer();
  const int32_t sky = timer.FindTimeline("Sky");
  ASSERT_NE(sky, -1);
  struct Case {
    CStringArray tokens;
    CoreStatus result;
    bool paused;
  };
  const Case cases[] = {
      {{"property", "paused", "1"}, status::Ok, true},      {{"property", "PAUSED", "yes"}, status::Ok, false},
      {{"property", "paused", "TRUE"}, status::Ok, true},   {{"property", "paused", "0"}, status::Ok, false},
      {{"property", "framespan", "12"}, status::Ok, false}, {{"property", "timespan", "1.5"}, status::Ok, false},
      {{"property", "speed", "2"}, status::Fail, false},     {{"property", "paused"}, status::Fail, false},
  };
  for (const Case& c : cases) {
    CStringArray tokens = c.tokens;
    EXPECT_EQ(TimelinePropCommand(tokens, parser), c.result) << c.tokens[1];
    EXPECT_EQ(timer.IsPaused(sky), c.paused) << c.tokens[1];
  }
  EXPECT_EQ(timer.GetRemainingFrames(sky), 12);
  EXPECT_FLOAT_EQ(timer.GetRemainingTime(sky), 1500.0f);
  CStringArray close{"}"};
  EXPECT_EQ(TLEndLangCommand(close, parser), status::Ok);
  CStringArray late{"property", "paused", "1"};
  EXPECT_EQ(TimelinePropCommand(late, parser), status::Fail);  // no current timeline
  // An empty name makes no timeline.
  const int32_t free = timer.GetFreeCount();
  CStringArray unnamed{"timeline", ""};
  EXPECT_EQ(TimelineCommand(unnamed, parser), status::Ok);
  EXPECT_EQ(timer.GetFreeCount(), free);
  parser->SetCurrentObject(nullptr);
  platform::SetDebugStderr(true);
}

}  // namespace
