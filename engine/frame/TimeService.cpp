#include "engine/frame/TimeService.h"

#include <charconv>

#include "engine/entity/EntityBase.h"

namespace {

// "Timeline:<event>:<item>:<serial>", written into the caller's buffer: a
// name is made for every registration, and most are only looked up.
class GeneratedTimelineName {
 public:
  GeneratedTimelineName(int32_t eventId, int32_t itemId, int32_t serial) {
    constexpr std::string_view kPrefix = "Timeline:";
    char* at = text_ + kPrefix.copy(text_, kPrefix.size());
    at = std::to_chars(at, End(), eventId).ptr;
    *at++ = ':';
    at = std::to_chars(at, End(), itemId).ptr;
    *at++ = ':';
    at = std::to_chars(at, End(), serial).ptr;
    length_ = static_cast<size_t>(at - text_);
  }
  std::string_view View() const { return {text_, length_}; }

 private:
  char* End() { return text_ + sizeof text_; }
  // The prefix, three signed 32-bit numbers and two colons.
  char text_[9 + 3 * 11 + 2];
  size_t length_ = 0;
};

}  // namespace

TimeEvent* TimeBehavior::FindEvent(int32_t id) {
  for (TimeEvent& event : events) {
    if (event.id == id) return &event;
  }
  return nullptr;
}

// ---- TimeServiceItem ----

TimeServiceItem::~TimeServiceItem() { LeaveTimeService(); }

void TimeServiceItem::LeaveTimeService() {
  if (owner_) {
    for (const TimeBehavior& behavior : behaviors_) owner_->GetTimer().ReleaseTimeline(behavior.timelineIndex);
    owner_->RemoveItem(this);
  }
  behaviors_.clear();
}

void TimeServiceItem::OnTimeEvent(TimeEvent*) {}

TimeBehavior* TimeServiceItem::GetBehavior(int32_t i) {
  if (i < 0 || i >= GetBehaviorCount()) return nullptr;
  return &behaviors_[static_cast<size_t>(i)];
}

CoreStatus TimeServiceItem::MarkBehavior(int32_t i) {
  TimeBehavior* behavior = GetBehavior(i);
  if (!behavior) return status::Fail;
  behavior->removalMark = true;
  return status::Ok;
}

CoreStatus TimeServiceItem::RemoveBehavior(int32_t i) {
  TimeBehavior* behavior = GetBehavior(i);
  if (!behavior) return status::Fail;
  if (!behavior->removalMark) return status::Ok;
  behaviors_.erase(static_cast<size_t>(i));
  return status::Ok;
}

TimeBehavior* TimeServiceItem::AddBehavior(std::string_view name, int32_t timelineIndex) {
  return &behaviors_.emplace_back(name, timelineIndex);
}

TimeBehavior* TimeServiceItem::FindBehavior(const std::string& name) {
  for (TimeBehavior& behavior : behaviors_) {
    if (behavior.GetTimelineName() == name) return &behavior;
  }
  return nullptr;
}

// ---- TimeService ----

TimeService::TimeService(cEntity_Manager* creator) : cBaseService(creator) {
  SetServiceType(eServiceKind_Time);
  timer_.Init();
  ownTimeline_ = timer_.CreateTimeline(kOwnTimeline, true, Timer::kUnlimitedTime, Timer::kUnlimitedFrames);
  // Un-pausing restarts the measurement: the clock runs from here.
  timer_.SetPaused(ownTimeline_, false);
}

TimeService::~TimeService() {
  timer_.Release();
  for (TimeServiceItem* item : items_) item->owner_ = nullptr;
  items_.clear();
}

CoreStatus TimeService::AddItem(TimeServiceItem* item) {
  if (!item) return status::Fail;
  if (item->owner_) item->owner_->RemoveItem(item);
  item->itemId_ = nextItemId_++;
  item->madeTimelineUnderId_ = false;
  for (TimeBehavior& behavior : item->behaviors_) {
    int32_t index = timer_.FindTimeline(behavior.GetTimelineName());
    if (index == -1) return status::Fail;
    behavior.timelineIndex = index;
  }
  items_.push_back(item);
  item->owner_ = this;
  return status::Ok;
}

CoreStatus TimeService::RemoveItem(TimeServiceItem* item) {
  if (!item) return status::Fail;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i] != item) continue;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    if (visiting_ >= static_cast<int32_t>(i)) --visiting_;
    item->owner_ = nullptr;
    return status::Ok;
  }
  return status::Ok;
}

float TimeService::Update() {
  timer_.TickTimeline(ownTimeline_);
  const float frameMs = timer_.GetTimelineValue(ownTimeline_);

  for (int32_t index = 0; index < timer_.GetCapacity(); ++index) {
    if (index == ownTimeline_ || !timer_.IsInUse(index)) continue;
    timer_.TickTimeline(index);
    const bool outOfTime = timer_.GetRemainingTime(index) <= 0.0f;
    const bool outOfFrames = static_cast<uint32_t>(timer_.GetRemainingFrames(index)) == 0;
    if (!outOfTime && !outOfFrames) continue;
    timer_.ReleaseTimeline(index);
    // The behaviours let go of the slot with the timeline: a callback below
    // may take it for a new timeline before they are deleted, and their
    // deletion must not release that one.
    for (TimeServiceItem* item : items_) {
      for (TimeBehavior& behavior : item->behaviors_) {
        if (behavior.timelineIndex != index) continue;
        behavior.removalMark = true;
        behavior.timelineIndex = -1;
      }
    }
  }

  const float dt = frameMs * 0.001f;

  // Walked by position: callbacks may add behaviours or events (which moves
  // them) or detach items.
  for (visiting_ = 0; visiting_ < static_cast<int32_t>(items_.size()); ++visiting_) {
    TimeServiceItem* item = items_[static_cast<size_t>(visiting_)];
    const int32_t itemPosition = visiting_;
    InlineVector<TimeBehavior, 1>& behaviors = item->behaviors_;
    for (size_t b = 0; b < behaviors.size();) {
      if (behaviors[b].removalMark) {
        timer_.ReleaseTimeline(behaviors[b].timelineIndex);
        behaviors.erase(b);
        continue;
      }
      for (size_t e = 0; b < behaviors.size() && e < behaviors[b].events.size(); ++e) {
        TimeEvent* event = &behaviors[b].events[e];
        event->accumulated += dt;
        if (frameMs > 0.0f) ++event->frameCount;
        bool fire = false;
        if (event->kind == TimeEvent::kByTime) {
          fire = event->accumulated > event->threshold;
        } else if (event->kind == TimeEvent::kByFrames) {
          fire = static_cast<float>(event->frameCount) >= event->threshold;
        }
        if (!fire) continue;
        item->OnTimeEvent(event);
        // The excess over the threshold is dropped. The event is found again
        // by position: the callback may have moved it.
        if (b < behaviors.size() && e < behaviors[b].events.size()) {
          behaviors[b].events[e].accumulated = 0.0f;
          behaviors[b].events[e].frameCount = 0;
        }
        if (visiting_ != itemPosition) break;  // the item detached itself
      }
      if (visiting_ != itemPosition) break;
      ++b;
    }
  }
  visiting_ = -1;
  return dt;
}

// ---- free operations ----

CoreStatus TimeService_AddItemTimeline(cEntity_Base* entity, int32_t eventId, uint8_t kind, float threshold,
                                       float duration, bool allowDuplicate) {
  auto* item = dynamic_cast<TimeServiceItem*>(entity);
  if (!item || !item->GetTimeOwner()) return status::Fail;
  if (!allowDuplicate) {
    for (int32_t i = 0; i < item->GetBehaviorCount(); ++i) {
      if (item->GetBehavior(i)->FindEvent(eventId)) return status::Fail;
    }
  }
  Timer& timer = item->GetTimeOwner()->GetTimer();
  float remainingMs = Timer::kUnlimitedTime;
  int32_t remainingFrames = Timer::kUnlimitedFrames;
  if (duration != Timer::kUnlimitedTime) {
    if (kind == TimeEvent::kByFrames) {
      remainingFrames = static_cast<int32_t>(duration);
    } else if (kind == TimeEvent::kByTime) {
      remainingMs = duration * 1000.0f;
    } else {
      return status::Fail;  // a limit of no known kind makes no timeline
    }
  }
  // The first serial whose name no timeline has: trying to make it answers
  // whether the name is taken, so each serial costs one look-up. Item ids
  // are never given twice by a service, so before the item's first timeline
  // under its id, the timelines made here for other items (whose names hold
  // their own ids) cannot have the name: they are left out of the look-up
  // and filed only when a look-up by name needs them.
  const bool firstUnderId = !item->madeTimelineUnderId_;
  int32_t index = -1;
  for (int32_t n = 0;; ++n) {
    const GeneratedTimelineName name(eventId, item->GetTimeItemId(), n);
    const bool made = firstUnderId
                          ? timer.CreateNewTimelineFiledLater(name.View(), false, remainingMs, remainingFrames, &index)
                          : timer.CreateNewTimeline(name.View(), false, remainingMs, remainingFrames, &index);
    if (!made) continue;
    if (index == -1) return status::Fail;
    item->madeTimelineUnderId_ = true;
    TimeEvent event;
    event.id = eventId;
    event.kind = kind;
    event.threshold = threshold;
    // The event goes to the behaviour just made: an older one of the same
    // name (its timeline ran out this frame, and it is not yet deleted)
    // would take the event with it.
    item->AddBehavior(name.View(), index)->AddEvent(event);
    return status::Ok;
  }
}

CoreStatus TimeService_RemoveItemTimeline(cEntity_Base* entity, int32_t eventId, int32_t serial) {
  auto* item = dynamic_cast<TimeServiceItem*>(entity);
  if (!item || !item->GetTimeOwner()) return status::Fail;
  const GeneratedTimelineName timeline(eventId, item->GetTimeItemId(), serial);
  const std::string_view name = timeline.View();
  for (int32_t i = 0; i < item->GetBehaviorCount(); ++i) {
    TimeBehavior* behavior = item->GetBehavior(i);
    if (behavior->GetTimelineName() == name && behavior->FindEvent(eventId)) {
      behavior->removalMark = true;
      return status::Ok;
    }
  }
  return status::Fail;
}
