// Feeds arbitrary text to the game manager as its start-up command script,
// with the engine's keyword languages and commands in place, then runs a
// frame: services, timelines, cameras and cursors made from any script must
// be safe to update and draw.
//
// Each input gets a new world (what a script makes reaches every service
// and registry); the script is written to one file in a memory-backed work
// folder kept for the whole run, so no input makes or removes a folder.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/frame/tests/FrameTestWorld.h"
#include "platform/DebugOutput.h"
#include "platform/tests/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    platform::SetDebugStderr(false);
    return true;
  }();
  (void)quiet;
  static const std::string script = FuzzFile("base.cfg");
  FuzzWriteFile(script, data, size);
  frametest::FrameWorld world;
  world.InitWithScriptFile(script);
  world.clock.AdvanceSeconds(0.1);
  world.manager->Update(false);
  world.renderer.RunFrame();
  return 0;
}
