#pragma once
// The game's input-socket manager ("KV9 Input Manager"): the input plug-in's
// receiver. Before offering a key packet to its key sockets it notes whether
// a shift or a control key is held, for the screens that read it. Mouse
// packets go first to the screens' socket (the GUI's); the sockets behind
// it are the world's, and a click belongs to where it was pressed: the world
// sees a button's hold and release only when it saw that button's press, so
// a press on a screen never ends as a click on the land behind it, even when
// the screen went away before the button was let go. While a screen covers
// the world, the world sees no press and no wheel at all.
#include <cstdint>

#include "engine/entity/InputSocketManager.h"
#include "engine/services/InputPackets.h"

class cKV9_InputManager : public cCore_Base_InputMGR {
 public:
  static constexpr const char* kName = "KV9 Input Manager";

  // True while a screen covers the world; `context` as given with it.
  using CoveredTest = bool (*)(void* context);

  cKV9_InputManager();

  // Sets the two flags from the packet's modifier byte, then offers the
  // packet to the key sockets front to back as the base does.
  CoreStatus OnKeyPacket(KeyboardPacket* packet) override;
  // Without a screens' socket, as the base does. With one: a captured
  // socket gets the packet alone; otherwise the screens' socket gets it as
  // it came, and the world's sockets, when the screens leave it, get it
  // with the presses, holds and releases that are not the world's taken out.
  CoreStatus OnMousePacket(MousePacket* packet) override;

  // The screens' socket; null ends the sorting of clicks.
  void SetScreensSocket(cCore_Base_InputSocket* socket) { screens_ = socket; }
  // Asked for each packet that the screens leave to the world.
  void SetCoveredTest(CoveredTest covered, void* context) {
    covered_ = covered;
    coveredContext_ = context;
  }

  // The table's hooks that make and destroy this manager.
  static cKV9_InputManager* Create();
  static void Destroy(cKV9_InputManager* manager);

  uint8_t shiftHeld = 0;    // modifier bits 0x4 or 0x8
  uint8_t controlHeld = 0;  // modifier bits 0x1 or 0x2

 private:
  // The packet as the world's sockets see it; notes the world's presses.
  MousePacket WorldPacket(const MousePacket& packet);

  cCore_Base_InputSocket* screens_ = nullptr;
  CoveredTest covered_ = nullptr;
  void* coveredContext_ = nullptr;
  // Bit n: the world saw button n go down and it has not come up since.
  uint8_t worldButtons_ = 0;
};
