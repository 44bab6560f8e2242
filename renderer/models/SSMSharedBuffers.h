#pragma once
// The device buffers that SSM models over one loaded object share: the
// vertices of the object's first key frame (what a model that is not
// animating shows) and one index list of every group, the groups one after
// another. Models made from the same file then draw from the same two
// buffers, so the pass binds them once for all of them.
//
// Entries are counted: each model holding one is a user, and the last
// user to let go releases the buffers. Both live in the managed pool, so a
// device reset keeps them; a new device gets entries of its own.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::gfx {
class Device;
class IndexBuffer;
class VertexBuffer;
}  // namespace platform::gfx
class SSMObject;

class SSMSharedBuffers {
 public:
  struct Entry {
    platform::gfx::Device* device = nullptr;
    const SSMObject* object = nullptr;
    uint32_t colour = 0;  // the vertex colour the vertices were filled with
    platform::gfx::VertexBuffer* vertices = nullptr;  // null for an object without corners
    platform::gfx::IndexBuffer* indices = nullptr;    // null for an object without triangles
    uint32_t users = 0;
  };

  SSMSharedBuffers() = default;
  SSMSharedBuffers(const SSMSharedBuffers&) = delete;
  SSMSharedBuffers& operator=(const SSMSharedBuffers&) = delete;
  // Releases what is left (users that outlive the list hold dangling entries).
  ~SSMSharedBuffers();

  // The entry for the object on the device with that vertex colour, one
  // user added; null when there is none yet.
  Entry* Acquire(platform::gfx::Device* device, const SSMObject* object, uint32_t colour);
  // A new entry over buffers the caller made and filled (the entry takes
  // over one reference on each), with one user.
  Entry* Add(platform::gfx::Device* device, const SSMObject* object, uint32_t colour,
             platform::gfx::VertexBuffer* vertices, platform::gfx::IndexBuffer* indices);
  // One user fewer; the last one releases the buffers and the entry. Null
  // is ignored.
  void Release(Entry* entry);

  size_t EntryCount() const { return entries_.size(); }

 private:
  std::vector<std::unique_ptr<Entry>> entries_;
};
