// The game program: options, the window layer, the service table and the
// application; start, run, shut down.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/GlobalWrapper.h"
#include "game/ProgramOptions.h"
#include "game/ScriptedClickCheck.h"
#include "game/Skyvane.h"
#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/Random.h"
#include "platform/audio/AudioOutput.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "scene/KV9InputManager.h"
#include "screens/ScreenActions.h"

int main(int argc, char** argv) {
  ProgramOptions options;
  std::string error;
  if (!ParseProgramOptions(std::vector<std::string>(argv + 1, argv + argc), &options, &error)) {
    std::fprintf(stderr, "airport: %s\n%s", error.c_str(), ProgramUsage());
    return 2;
  }
  if (options.help) {
    std::fputs(ProgramUsage(), stdout);
    return 0;
  }
  if (options.headless) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Unpaced frames on the software rasteriser keep its worker threads
    // waiting on one another: a headless start-up took five times its wall
    // time in CPU time, for the same frames drawn on the main thread alone.
    // A value the user set stays.
    setenv("LP_NUM_THREADS", "0", 0);
    platform::SetAudioOutputKind(platform::AudioOutputKind::Null);
    // A headless run has no screen: its standard error is its log, where
    // scripted runs read what the player would have been shown.
    platform::SetDebugTraceStderr(true);
  }
  InstallScreenActions();
  // A fixed step: time is the test clock, advanced by the step each frame,
  // and the random draws start from the same seed (the noise source reads
  // its seed from the test clock's date).
  std::unique_ptr<platform::TestClock> clock;
  if (options.fixedStepMicros > 0) {
    clock = std::make_unique<platform::TestClock>();
    platform::SetFrameTimingsReal(true);
    platform::SRand(1);
  }
  platform::ScriptedInput script;
  if (!options.inputScript.empty() && status::Failed(script.Load(options.inputScript))) {
    std::fprintf(stderr, "airport: cannot use the input script %s\n", options.inputScript.c_str());
    return 2;
  }
  if (status::Failed(platform::InitWindowSystem(platform::WindowBackend::Sdl))) {
    std::fprintf(stderr, "airport: the window system did not start\n");
    return 1;
  }

  int exitCode = 1;
  {
    cKV9_GlobalWrapper table(cKV9_GlobalWrapper::InputManagerHooks{&cKV9_InputManager::Create,
                                                                   &cKV9_InputManager::Destroy});
    cSkyvane application(&table);
    table.application = &application;
    application.SetFrameLimit(options.frames);
    if (clock) {
      application.SetFrameHook([&clock, step = options.fixedStepMicros]() { clock->AdvanceMicroseconds(step); });
    }
    script.SetClickCheck(ScriptedClickCheck(&table));
    if (status::Succeeded(application.Init(nullptr))) {
      if (!options.inputScript.empty()) script.Start(application.GetWindow());
      exitCode = application.Run();
      if (!application.GetFailure().empty()) application.ShowFailure(application.GetFailure());
      if (!script.Failure().empty()) {
        std::fprintf(stderr, "airport: %s\n", script.Failure().c_str());
        exitCode = 1;
      }
    } else {
      application.ShowStartFailure();
      application.Shutdown();
      exitCode = 1;
    }
    script.Stop();
    table.application = nullptr;
  }
  platform::ShutdownWindowSystem();
  return exitCode == 0 ? 0 : 1;
}
