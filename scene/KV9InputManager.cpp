/*
 * Key packets set the two modifier flags before the base hands them on. Mouse packets go to a
 * captured socket, or to the screens' socket and then the world's sockets. worldButtons_ carries
 * from packet to packet the buttons whose press the world saw, and every later hold and release
 * shown to the world is masked with it.
 */
#include "scene/KV9InputManager.h"

#include <new>

#include "engine/entity/InputSocket.h"

cKV9_InputManager::cKV9_InputManager() = default;

CoreStatus cKV9_InputManager::OnKeyPacket(KeyboardPacket* packet) {
  if (packet) {
    controlHeld = (packet->modifiers & 0x3) != 0 ? 1 : 0;
    shiftHeld = (packet->modifiers & 0xC) != 0 ? 1 : 0;
  }
  return cCore_Base_InputMGR::OnKeyPacket(packet);
}

CoreStatus cKV9_InputManager::OnMousePacket(MousePacket* packet) {
  if (!packet || !screens_) return cCore_Base_InputMGR::OnMousePacket(packet);
  const uint8_t released = packet->released;
  CoreStatus result = status::Fail;
  if (cCore_Base_InputSocket* captured = GetCapturedSocket()) {
    // Only the world captures: the press that began its drag was its own.
    if (captured != screens_) worldButtons_ |= packet->pressed;
    result = captured->OnMouse(packet);
  } else {
    MousePacket world;
    bool worldMade = false;
    // By index, re-reading the size: a socket may leave the list while it
    // handles the packet.
    const auto& sockets = GetMouseList();
    for (size_t i = 0; i < sockets.size(); ++i) {
      cCore_Base_InputSocket* socket = sockets[i];
      if (socket == screens_) {
        result = socket->OnMouse(packet);
        // A press the screens took is removed from the world's buttons. If the screens decline,
        // the loop goes on to the world's sockets.
        if (status::Succeeded(result)) {
          worldButtons_ &= static_cast<uint8_t>(~packet->pressed);
          break;
        }
        continue;
      }
      // The filtered copy is built at most once per packet, only when a world socket is reached,
      // and every world socket gets the same copy.
      if (!worldMade) {
        world = WorldPacket(*packet);
        worldMade = true;
      }
      result = socket->OnMouse(&world);
      if (status::Succeeded(result)) break;
    }
  }
  // A release ends the button's claim whichever socket took it, so the next press is sorted
  // afresh.
  worldButtons_ &= static_cast<uint8_t>(~released);
  return result;
}

MousePacket cKV9_InputManager::WorldPacket(const MousePacket& packet) {
  MousePacket world = packet;
  if (covered_ && covered_(coveredContext_)) {
    world.pressed = 0;
    world.dz = 0;
  }
  // For example, worldButtons_ 0x0 and an uncovered press of 0x1 give 0x1, so later holds of 0x1
  // pass. If the same press comes while covered, the bit stays 0 and the world never sees that
  // button's hold or release.
  worldButtons_ = static_cast<uint8_t>((worldButtons_ & ~packet.pressed) | world.pressed);
  world.held &= worldButtons_;
  world.released &= worldButtons_;
  return world;
}

// Nothrow new, so Create returns null when allocation fails.
cKV9_InputManager* cKV9_InputManager::Create() { return new (std::nothrow) cKV9_InputManager(); }

void cKV9_InputManager::Destroy(cKV9_InputManager* manager) { delete manager; }
