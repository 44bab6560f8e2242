/*
 * Keeps the path graph and the requests it owns. Nodes live in banded slots and are found through
 * a cell grid and a doubly linked list. AddNode, LinkNodes and RemoveNode edit the graph and bump
 * a version shared by all finders, and RemoveNode repairs every request that used the removed
 * node. RequestPath queues requests for OnTime to start or continue; CancelRequest and DeleteAll
 * delete them, so a caller's pointer holds only until then.
 */
#include "simulation/PathFinder.h"

#include <algorithm>
#include <atomic>
#include <new>

#include "simulation/SimulationClock.h"

namespace {
// Shared by every finder so that no two graphs ever carry the same version.
std::atomic<uint64_t> g_lastGraphVersion{0};
}  // namespace

cPathFinder::~cPathFinder() { DeleteAll(); }

void cPathFinder::NoteGraphChange() { graphVersion_ = ++g_lastGraphVersion; }

void cPathFinder::DeleteAll() {
  // The version moves and the search is forgotten before any node is destroyed, since the search
  // holds node pointers; clearing requests_ deletes every request.
  NoteGraphChange();
  ResetSearch();
  queue_.clear();
  requests_.clear();
  for (cPathNode* node = head_; node;) {
    cPathNode* next = node->next;
    DestroyNode(node);
    node = next;
  }
  head_ = nullptr;
  grid_.clear();
  grid_.shrink_to_fit();
  bands_.clear();
  bands_.shrink_to_fit();
}

cPathNode* cPathFinder::ConstructNode(uint16_t x, uint16_t y, uint8_t kind) {
  // Bands hold 16 rows: y 35 lies in band 2, row 3, slot 3 x bandWidth_ + x. DestroyNode only runs
  // the destructor; the storage goes with its band.
  const size_t band = y / kBandRows;
  if (band >= bands_.size()) bands_.resize(band + 1);
  if (!bands_[band]) bands_[band] = std::make_unique<NodeSlot[]>(size_t{bandWidth_} * kBandRows);
  NodeSlot& slot = bands_[band][size_t{y % kBandRows} * bandWidth_ + x];
  return new (slot.bytes) cPathNode(x, y, kind);
}

int32_t cPathFinder::Start() {
  DeleteAll();
  grid_.assign(static_cast<size_t>(width) * height, nullptr);
  bandWidth_ = width;
  if (GetBlob()) RestoreNodes();
  // The clock is kept for Clear only when registration returns 0.
  if (clock && clock->RegisterTimeObject(this) == 0) registeredClock_ = clock;
  return 0;
}

void cPathFinder::Clear(cSimulation_Clock* from) {
  DeleteAll();
  cSimulation_Clock* leave = from ? from : registeredClock_;
  if (leave) leave->UnregisterTimeObject(this);
  registeredClock_ = nullptr;
}

int32_t cPathFinder::OnTime(uint32_t, uint32_t, uint32_t eventFlag, float) {
  if (eventFlag != kTimeEvent_Tick) return 0;
  // Each tick either advances the running search or starts the front request, never both.
  if (busy_) {
    ContinueSearch();
  } else if (!queue_.empty()) {
    StartRequest(queue_.front());
  }
  return 0;
}

bool cPathFinder::InGrid(const cPathNode* node) const {
  if (node->x >= width || node->y >= height) return false;
  // The cell must point back at this very node, so a removed node or one of another finder is
  // refused.
  return grid_[static_cast<size_t>(node->y) * width + node->x] == node;
}

cPathNode* cPathFinder::GetNodeAt(int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= width || y >= height || grid_.empty()) return nullptr;
  return grid_[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
}

cPathNode* cPathFinder::AddNode(uint16_t x, uint16_t y, uint8_t kind) {
  // A size changed since Start no longer matches the grid: nothing is added
  // until Start makes the grid again.
  if (x >= width || y >= height || grid_.empty() || width != bandWidth_ ||
      grid_.size() != static_cast<size_t>(width) * height)
    return nullptr;
  cPathNode*& cell = grid_[static_cast<size_t>(y) * width + x];
  if (cell) return nullptr;
  cPathNode* node = ConstructNode(x, y, kind);
  node->owner = this;
  node->next = head_;
  if (head_) head_->previous = node;
  head_ = node;
  cell = node;
  NoteGraphChange();
  return node;
}

void cPathFinder::RemoveNode(cPathNode* node) {
  if (!node || grid_.empty() || !InGrid(node)) return;
  // The callback runs first, while the node and its links are still whole.
  if (onNodeRemoved) onNodeRemoved(node);
  NoteGraphChange();
  // A search cut off by the budget may hold the node in its open list: it
  // starts again from scratch on the next tick.
  if (busy_) ResetSearch();
  for (auto& owned : requests_) {
    Route* route = owned.get();
    const bool lostEnd = route->start == node || route->target == node;
    const bool lostStep = std::find(route->route.begin(), route->route.end(), node) != route->route.end();
    // Requests not touching the node are left alone. One losing its start or target is dequeued
    // and ends done but not found; one whose route only crossed the node is cleared and queued
    // again.
    if (!lostEnd && !lostStep) continue;
    // Reservations are released while the old route still lists its nodes.
    if (route->flag) ReleaseReservations(route);
    route->route.clear();
    route->secondStatus = 0;
    if (lostEnd) {
      if (route->start == node) route->start = nullptr;
      if (route->target == node) route->target = nullptr;
      Dequeue(route);
      route->status = 1;
    } else {
      route->status = 0;
      if (!IsQueued(route)) queue_.push_back(route);
    }
  }
  if (node->previous) node->previous->next = node->next;
  if (node->next) node->next->previous = node->previous;
  if (head_ == node) head_ = node->next;
  for (uint8_t d = 0; d < 4; ++d) node->UnlinkNeighbour(d, true);
  // A one-sided link (as a saved graph may hold, or a one-sided unlink
  // leaves) would outlive the node. Links join nodes in a straight line and
  // may pass over other nodes, so every node in the node's row and column
  // drops a link that points back at it.
  static constexpr int kStepX[4] = {0, 1, 0, -1};
  static constexpr int kStepY[4] = {-1, 0, 1, 0};
  for (uint8_t d = 0; d < 4; ++d) {
    const uint8_t back = OppositeDirection(d);
    int32_t x = node->x + kStepX[d];
    int32_t y = node->y + kStepY[d];
    // For a node at (5, 5) and d = 1, cells x = 6 to width - 1 of row 5 are checked for a
    // direction-3 link back at it.
    for (; x >= 0 && y >= 0 && x < width && y < height; x += kStepX[d], y += kStepY[d]) {
      cPathNode* beside = GetNodeAt(x, y);
      if (beside && beside->neighbours[back] == node) beside->neighbours[back] = nullptr;
    }
  }
  grid_[static_cast<size_t>(node->y) * width + node->x] = nullptr;
  DestroyNode(node);
}

void cPathFinder::LinkNodes(cPathNode* a, cPathNode* b) {
  if (!a || !b || a == b) return;
  // Road nodes link only with road nodes; the taxiway, access and apron kinds may mix.
  if (a->kind != b->kind && (a->kind == kPathNode_Road || b->kind == kPathNode_Road)) return;
  uint8_t d;
  if (a->x == b->x) {
    // Equal x means a vertical pair: b at the larger y lies at direction 2, else 0; otherwise it
    // is 1 or 3 by x.
    d = a->y < b->y ? 2 : 0;
  } else {
    d = a->x < b->x ? 1 : 3;
  }
  a->LinkNeighbour(b, d, true);
}

std::vector<bool> cPathFinder::CellsLinkedFrom(const std::vector<const cPathNode*>& starts,
                                               const std::vector<bool>& closed) const {
  const size_t cells = static_cast<size_t>(width) * height;
  std::vector<bool> reached(cells, false);
  const auto cellOf = [&](const cPathNode* node) { return static_cast<size_t>(node->y) * width + node->x; };
  const auto open = [&](const cPathNode* node) {
    if (!node || node->x >= width || node->y >= height) return false;
    const size_t cell = cellOf(node);
    // A closed field of the wrong size is ignored; cells are marked when pushed, so each is pushed
    // at most once on the explicit depth-first stack.
    return !reached[cell] && (closed.size() != cells || !closed[cell]);
  };
  std::vector<const cPathNode*> pending;
  for (const cPathNode* start : starts) {
    if (!open(start)) continue;
    reached[cellOf(start)] = true;
    pending.push_back(start);
  }
  while (!pending.empty()) {
    const cPathNode* node = pending.back();
    pending.pop_back();
    for (const cPathNode* next : node->neighbours) {
      if (!open(next)) continue;
      reached[cellOf(next)] = true;
      pending.push_back(next);
    }
  }
  return reached;
}

Route* cPathFinder::RequestPath(cPathNode* start, cPathNode* target, uint8_t mode, uint8_t clearance,
                                uint8_t flag) {
  auto owned = std::make_unique<Route>();
  Route* route = owned.get();
  route->start = start;
  route->target = target;
  route->mode = mode;
  route->clearance = clearance;
  route->flag = flag;
  route->owner = this;
  requests_.push_back(std::move(owned));
  queue_.push_back(route);
  // When the finder is idle the search begins at once instead of on the next tick.
  if (!busy_) StartRequest(route);
  return route;
}

bool cPathFinder::IsRequest(const Route* route) const {
  return std::any_of(requests_.begin(), requests_.end(), [&](const auto& r) { return r.get() == route; });
}

bool cPathFinder::IsQueued(const Route* route) const {
  return std::find(queue_.begin(), queue_.end(), route) != queue_.end();
}

void cPathFinder::Dequeue(const Route* route) {
  // Resetting first keeps the running search from going on for a request that is leaving the
  // queue.
  if (route == active_) ResetSearch();
  std::erase(queue_, route);
}

void cPathFinder::ReleaseReservations(Route* route) {
  for (cPathNode* node : route->route) node->reservation = 0;
}

void cPathFinder::CancelRequest(Route* route) {
  if (!route || !IsRequest(route)) return;
  Dequeue(route);
  if (route->flag) ReleaseReservations(route);
  // Erasing the owner deletes the request; it was dequeued first, so no search still points at it.
  std::erase_if(requests_, [&](const auto& r) { return r.get() == route; });
}

void cPathFinder::RequeueFinishedRequests() {
  for (auto& route : requests_) {
    if (!route->status) continue;
    route->status = 0;
    queue_.push_back(route.get());
  }
}

void cPathFinder::RequeueAllFinishedRequests() {
  for (auto& route : requests_) {
    if (!route->status) continue;
    route->status = 0;
    route->secondStatus = 0;
    queue_.push_back(route.get());
  }
}
