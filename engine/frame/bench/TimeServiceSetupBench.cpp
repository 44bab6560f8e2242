// Setting up a world whose entities each own a timeline: every entity joins
// the time service and registers one time event. The cost per entity should
// stay flat as the world grows, so the two sizes are measured side by side;
// the world's teardown after each set-up is not timed.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/entity/EntityBase.h"
#include "engine/frame/TimeService.h"
#include "platform/Clock.h"
#include "platform/DebugOutput.h"

namespace {

class TimedEntity : public cEntity_Base, public TimeServiceItem {
 public:
  TimedEntity() : cEntity_Base(nullptr, kEntityType_Base) {}
};

void BM_TimeServiceSetUp(benchmark::State& state) {
  platform::SetDebugStderr(false);
  platform::TestClock clock;
  const auto count = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    auto service = std::make_unique<TimeService>(nullptr);
    std::vector<std::unique_ptr<TimedEntity>> entities;
    entities.reserve(count);
    for (size_t i = 0; i < count; ++i) {
      entities.push_back(std::make_unique<TimedEntity>());
      service->AddItem(entities.back().get());
      TimeService_AddItemTimeline(entities.back().get(), 1, TimeEvent::kByFrames, 1.0f, Timer::kUnlimitedTime, false);
    }
    benchmark::DoNotOptimize(service->GetTimer().GetFreeCount());
    // Only the set-up is timed. The service goes first so the entities leave
    // without looking for it.
    state.PauseTiming();
    service.reset();
    entities.clear();
    state.ResumeTiming();
  }
  state.counters["entities"] = static_cast<double>(count);
  platform::SetDebugStderr(true);
}
BENCHMARK(BM_TimeServiceSetUp)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
