// The search: best first over the node links with the open list ordered by
// (f ascending, insertion descending). A node gets its cost once, when it is
// first reached, and is never reconsidered.
#include <algorithm>
#include <cstdlib>

#include "simulation/PathFinder.h"
#include "engine/math/Noise.h"

namespace {

bool HasAllLinks(const cPathNode* node) {
  return node->neighbours[0] && node->neighbours[1] && node->neighbours[2] && node->neighbours[3];
}

// Of the nodes linked to `node` (any may be missing), whether one is reserved.
bool AnyLinkReserved(const cPathNode* node) {
  for (const cPathNode* around : node->neighbours) {
    if (around && around->reservation) return true;
  }
  return false;
}

bool IsBeside(const cPathNode* node, const cPathNode* other) {
  return node->neighbours[0] == other || node->neighbours[1] == other || node->neighbours[2] == other ||
         node->neighbours[3] == other;
}

}  // namespace

void cPathFinder::StartRequest(Route* route) {
  active_ = route;
  busy_ = true;
  // A request searched again must not meet the reservations of its own
  // earlier path, and a found flag from that earlier run means nothing now.
  if (route->flag) ReleaseReservations(route);
  route->route.clear();
  route->secondStatus = 0;
  if (!route->start || !route->target) {
    Finish();
    return;
  }
  cPathNode* start = route->start;
  start->g = 0;
  start->f = 0;
  // The first step of a route counts as going straight on.
  start->entryDirection = kNoDirection;
  open_.Push(start, 0);
  ContinueSearch();
}

void cPathFinder::ContinueSearch() {
  uint32_t expansions = 0;
  for (;;) {
    if (open_.Empty()) {
      Finish();
      return;
    }
    cPathNode* node = open_.Pop();
    if (node == active_->target) {
      active_->secondStatus = 1;
      for (cPathNode* step = node; step; step = step->parent) active_->route.push_back(step);
      std::reverse(active_->route.begin(), active_->route.end());
      if (active_->flag) {
        for (cPathNode* step : active_->route) step->reservation = 1;
      }
      Finish();
      return;
    }
    Expand(node);
    if (++expansions == budget) return;
  }
}

// The room a mover needs is room to pass through. It stops on its target,
// which is often a narrow end (a gate at the tip of a pier, on the edge of
// the pavement): the target is entered whatever its links, and a node beside
// it, where the mover turns in to stop, needs no more than its own four links.
// Reservations around them are honoured all the same.
bool cPathFinder::HasClearance(const cPathNode* node) const {
  const cPathNode* target = active_->target;
  const bool reserve = active_->flag != 0;
  if (node == target) return !(reserve && AnyLinkReserved(node));
  if (!HasAllLinks(node)) return false;
  if (reserve && AnyLinkReserved(node)) return false;
  if (active_->clearance != 2 || IsBeside(node, target)) return true;
  for (const cPathNode* around : node->neighbours) {
    if (!HasAllLinks(around)) return false;
    if (reserve && AnyLinkReserved(around)) return false;
  }
  return true;
}

void cPathFinder::Expand(cPathNode* node) {
  // The request's settings and the node's own cost in locals: the byte
  // stores to the neighbours below could otherwise alias them and make the
  // compiler read them again at every direction.
  const Route& request = *active_;
  const int32_t targetX = request.target->x;
  const int32_t targetY = request.target->y;
  const bool reserve = request.flag != 0;
  const bool clearance = request.clearance != 0;
  const bool turns = request.mode != 0;
  const uint32_t g0 = node->g;
  const uint8_t entry = node->entryDirection;
  for (uint8_t d = 0; d < 4; ++d) {
    cPathNode* next = node->neighbours[d];
    if (!next || next->searchState) continue;
    if (reserve && next->reservation) continue;
    if (clearance && !HasClearance(next)) continue;
    uint32_t g;
    if (turns) {
      const bool straight = d == entry || entry == kNoDirection;
      g = g0 + (straight ? 1u : 4u);
    } else {
      g = g0 + 1u + static_cast<uint32_t>(Noise_RandomIntInRange(0, 20));
    }
    const uint32_t f = g + static_cast<uint32_t>(std::abs(targetX - int32_t{next->x}) +
                                                 std::abs(targetY - int32_t{next->y}));
    next->g = g;
    next->f = f;
    next->entryDirection = d;
    next->parent = node;
    next->searchState = 1;
    // The node just pushed is most often the next one taken; its own
    // neighbours, which that expansion reads, are fetched meanwhile.
    for (const cPathNode* around : next->neighbours) __builtin_prefetch(around);
    open_.Push(next, f);
  }
  node->searchState = 2;
}

void cPathFinder::Finish() {
  Route* route = active_;
  route->status = 1;
  ResetSearch();
  std::erase(queue_, route);
}

void cPathFinder::ResetSearch() {
  open_.ForEachPushed([](cPathNode* node) {
    node->searchState = 0;
    node->parent = nullptr;
  });
  open_.Clear();
  active_ = nullptr;
  busy_ = false;
}
