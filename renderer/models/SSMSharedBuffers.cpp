/*
 * Keeps counted entries, each owning one vertex and one index buffer for an object on a device
 * with a vertex colour. Acquire finds a matching entry and adds a user, Add wraps buffers the
 * caller has just made, and Release drops a user, freeing both buffers with the last one.
 */
#include "renderer/models/SSMSharedBuffers.h"

#include <algorithm>

#include "platform/graphics/GfxDevice.h"
#include "renderer/DeviceRelease.h"

SSMSharedBuffers::~SSMSharedBuffers() {
  for (auto& e : entries_) {
    ReleaseDeviceObject(&e->vertices);
    ReleaseDeviceObject(&e->indices);
  }
}

SSMSharedBuffers::Entry* SSMSharedBuffers::Acquire(platform::gfx::Device* device, const SSMObject* object,
                                                   uint32_t colour) {
  for (auto& e : entries_) {
    // All three must match: the same object filled with another colour has other vertex contents,
    // so it gets an entry of its own.
    if (e->device == device && e->object == object && e->colour == colour) {
      ++e->users;
      return e.get();
    }
  }
  return nullptr;
}

SSMSharedBuffers::Entry* SSMSharedBuffers::Add(platform::gfx::Device* device, const SSMObject* object,
                                               uint32_t colour, platform::gfx::VertexBuffer* vertices,
                                               platform::gfx::IndexBuffer* indices) {
  auto entry = std::make_unique<Entry>();
  entry->device = device;
  entry->object = object;
  entry->colour = colour;
  entry->vertices = vertices;
  entry->indices = indices;
  entry->users = 1;
  entries_.push_back(std::move(entry));
  return entries_.back().get();
}

void SSMSharedBuffers::Release(Entry* entry) {
  if (!entry) return;
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.get() == entry; });
  // A pointer that is not in the list is ignored, so nothing of it is released twice.
  if (it == entries_.end()) return;
  // The buffers go only when the count would fall from one to zero.
  if (entry->users > 1) {
    --entry->users;
    return;
  }
  ReleaseDeviceObject(&entry->vertices);
  ReleaseDeviceObject(&entry->indices);
  entries_.erase(it);
}
