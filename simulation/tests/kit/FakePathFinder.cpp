/*
 * Runs the fake path finder over a width by height grid. cells_ points each cell at no more than
 * one node, nodes_ owns the nodes, and requests_ owns every route handed out. RequestPath fills
 * its route by running Search before returning it. The two requeue calls search every kept route
 * again against the current links, and OnTime does no work. Clear drops all nodes and routes, so
 * pointers obtained before it no longer refer to anything.
 */
#include "simulation/tests/kit/FakePathFinder.h"

#include <algorithm>
#include <iterator>

#include "simulation/SimulationClock.h"

namespace simkit {

FakePathFinder::FakePathFinder(uint16_t gridWidth, uint16_t gridHeight) {
  width = gridWidth;
  height = gridHeight;
  // One entry per cell, all null until AddNode; the index is y * width + x.
  cells_.assign(static_cast<size_t>(width) * height, nullptr);
}

FakePathFinder::~FakePathFinder() = default;

void FakePathFinder::Clear(cSimulation_Clock* clock) {
  // A null clock skips unregistering but still clears everything.
  if (clock) clock->UnregisterTimeObject(this);
  requests_.clear();
  nodes_.clear();
  std::fill(cells_.begin(), cells_.end(), nullptr);
  NoteGraphChange();
}

cPathNode* FakePathFinder::GetNodeAt(int32_t x, int32_t y) {
  // Bounds are checked as signed values, so a negative neighbour coordinate answers null.
  if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
  return cells_[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
}

cPathNode* FakePathFinder::AddNode(uint16_t x, uint16_t y, uint8_t kind) {
  // Out-of-grid cells get no node. On an occupied cell the new node takes over the cell, while the
  // old one stays owned by nodes_.
  if (x >= width || y >= height) return nullptr;
  nodes_.push_back(std::make_unique<cPathNode>(x, y, kind));
  nodes_.back()->owner = this;
  cells_[static_cast<size_t>(y) * width + x] = nodes_.back().get();
  NoteGraphChange();
  return nodes_.back().get();
}

void FakePathFinder::RemoveNode(cPathNode* node) {
  if (!node) return;
  NoteGraphChange();
  for (int d = 0; d < 4; ++d) {
    // Index (d + 2) % 4 is the opposite side, so each neighbour forgets its link back before the
    // node is destroyed.
    if (cPathNode* other = node->neighbours[d]) other->neighbours[(d + 2) % 4] = nullptr;
  }
  cells_[static_cast<size_t>(node->y) * width + node->x] = nullptr;
  std::erase_if(nodes_, [&](const std::unique_ptr<cPathNode>& n) { return n.get() == node; });
}

void FakePathFinder::LinkNodes(cPathNode* a, cPathNode* b) {
  if (!a || !b || a == b) return;
  int direction = -1;
  // Direction 0 means b has the smaller y and 2 the larger; 1 means b has the larger x and 3 the
  // smaller. Any two nodes on one row or column are linked, not only adjacent ones, while diagonal
  // pairs are not linked at all.
  if (a->x == b->x) direction = b->y < a->y ? 0 : 2;
  if (a->y == b->y) direction = b->x > a->x ? 1 : 3;
  if (direction < 0) return;
  a->neighbours[direction] = b;
  b->neighbours[(direction + 2) % 4] = a;
  NoteGraphChange();
}

Route* FakePathFinder::RequestPath(cPathNode* start, cPathNode* target, uint8_t mode, uint8_t clearance,
                                   uint8_t flag) {
  // Without both ends, nothing is stored and null is returned.
  if (!start || !target) return nullptr;
  auto route = std::make_unique<Route>();
  route->start = start;
  route->target = target;
  route->mode = mode;
  route->clearance = clearance;
  route->flag = flag;
  Search(route.get());
  requests_.push_back(std::move(route));
  return requests_.back().get();
}

void FakePathFinder::Search(Route* route) {
  ++searches;
  route->route.clear();
  // Per-cell arrays stamped with the search's number stand for the visited
  // set, so a search costs only the nodes it reaches.
  if (++searchStamp_ == 0) {
    // After the stamp wraps to 0, the value every untouched cell holds, the array is cleared and
    // numbering restarts at 1.
    std::fill(visited_.begin(), visited_.end(), 0u);
    searchStamp_ = 1;
  }
  // Sized after the wrap check; later growth starts at 0, which matches no live stamp.
  visited_.resize(cells_.size(), 0u);
  cameFrom_.resize(cells_.size(), nullptr);
  const auto cellOf = [this](const cPathNode* node) { return static_cast<size_t>(node->y) * width + node->x; };
  const auto visit = [&](cPathNode* node, cPathNode* from) {
    visited_[cellOf(node)] = searchStamp_;
    cameFrom_[cellOf(node)] = from;
  };
  const auto seen = [&](const cPathNode* node) { return visited_[cellOf(node)] == searchStamp_; };
  open_.clear();
  open_.push_back(route->start);
  visit(route->start, nullptr);
  // open_ serves as a FIFO queue through the head index, which gives breadth-first order and so a
  // route with the fewest links.
  for (size_t head = 0; head < open_.size(); ++head) {
    cPathNode* node = open_[head];
    if (node == route->target) break;
    for (cPathNode* next : node->neighbours) {
      if (next && !seen(next)) {
        visit(next, node);
        open_.push_back(next);
      }
    }
  }
  // secondStatus is 1 only when the target was reached. Start equal to target gives a one-node
  // route.
  route->secondStatus = seen(route->target) ? 1 : 0;
  if (route->secondStatus) {
    // Follows cameFrom_ back to the start, whose entry is null, then reverses so the route runs
    // from start to target.
    for (cPathNode* node = route->target; node; node = cameFrom_[cellOf(node)]) route->route.push_back(node);
    std::reverse(route->route.begin(), route->route.end());
  }
  // status is set to 1 whether or not a route was found.
  route->status = 1;
}

void FakePathFinder::CancelRequest(Route* route) {
  // Looked for from the back: most requests are cancelled soon after they
  // are made, while the long-lived ones stand at the front.
  auto it = std::find_if(requests_.rbegin(), requests_.rend(),
                         [&](const std::unique_ptr<Route>& r) { return r.get() == route; });
  // std::next(it).base() is the forward iterator to the same element it points at.
  if (it != requests_.rend()) requests_.erase(std::next(it).base());
}

void FakePathFinder::RequeueFinishedRequests() {
  // Search resets route and secondStatus itself, so this and RequeueAllFinishedRequests leave
  // routes in the same state.
  for (auto& route : requests_) Search(route.get());
}

void FakePathFinder::RequeueAllFinishedRequests() {
  for (auto& route : requests_) {
    route->secondStatus = 0;
    Search(route.get());
  }
}

}  // namespace simkit
