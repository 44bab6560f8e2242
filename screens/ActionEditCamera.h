#pragma once
// The camera buttons ("EditCamera"): held buttons start and stop continuous
// motions of the main game camera (turn, tilt, pan, zoom), "toggleview"
// flips the fixed view, and "purchaseview" and "playview" switch between the
// land-purchase overview and the playing view over the road entrance.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/entity/ActionBase.h"
#include "engine/entity/Singleton.h"
#include "screens/CommandTable.h"

class cCore_GlobalWrapper;
class cEntity_GameCamera;
class cKV9_GlobalWrapper;
class HandleBase;

class ActionEditCamera final : public cAction_Base, public Singleton<ActionEditCamera> {
 public:
  enum Channel : int { kZoom = 0, kTurn = 1, kTilt = 2, kPanSideways = 3, kPanForward = 4, kChannelCount = 5 };
  // Where "playview" looks without a road entrance: the plot's centre.
  static constexpr float kNoEntranceHeading = -180.0f;

  // A zoom button held this long moves on at its speed; before that its
  // press has taken one step, so a click, however short, is one step (a
  // held scroll-bar arrow repeats after the same wait).
  static constexpr float kZoomHoldDelay = 0.5f;

  // One held button: the camera by its place in the entity manager (an
  // entry whose camera has gone is dropped, never touched) and its speed;
  // a zoom entry also the seconds it still waits before it moves.
  struct Entry {
    const HandleBase* item = nullptr;
    int32_t handle = -1;
    float speed = 0.0f;
    float wait = 0.0f;
    // A turn or tilt entry: the heading or pitch at the press.
    float startAngle = 0.0f;
  };

  // A click on a turn or tilt button, however short, turns the view at
  // least this many degrees: a press let go within a frame or two would
  // otherwise barely move it.
  static constexpr float kClickTurn = 10.0f;

  using EventRow = screens::EventRow<ActionEditCamera>;

  explicit ActionEditCamera(cCore_GlobalWrapper* table);
  // Every event word the camera editor takes, each with its handler.
  static std::span<const EventRow> Events();

  // 0 when handled (a stop whose camera is not in its channel included),
  // 0x80150003 otherwise.
  CoreStatus Execute(cEntity_Base* target, uintptr_t source, const std::string& params) override;
  // Every channel emptied.
  void Reset() override;
  // Re-asserts each held motion on its camera; nothing without a main game
  // camera.
  void Update(float seconds) override;

  const std::vector<Entry>& GetChannel(Channel channel) const { return channels_[channel]; }

 private:
  // The handler of motion Index's word.
  template <int Index>
  static CoreStatus MotionWord(ActionEditCamera& editor, const screens::ScreenEvent& event);
  CoreStatus RunMotion(int index, std::string_view rest);
  cEntity_GameCamera* MainCamera() const;
  // The entry's camera while the entity manager still holds it, else null.
  cEntity_GameCamera* Live(const Entry& entry) const;
  void DropGone();
  // Sets the camera's zoom (within its limits) and the plot's grid band for
  // it, the band read from the main camera's range.
  // At a turn or tilt button's release: tops the turn since its press up to
  // kClickTurn.
  void FinishClickTurn(cEntity_GameCamera* camera, Channel channel, const Entry& entry);
  void ZoomTo(cEntity_GameCamera* camera, cEntity_GameCamera* main, float zoom);
  CoreStatus PurchaseView(cEntity_GameCamera* camera);
  CoreStatus PlayView(cEntity_GameCamera* camera);

  cKV9_GlobalWrapper* table_ = nullptr;
  std::vector<Entry> channels_[kChannelCount];
};
