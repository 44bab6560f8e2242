// The real program where no sound device can be opened (SDL asked for an
// audio driver it does not have, as on a machine without a sound card): one
// log line says so with what failed, once; where a display is in use one
// notice says so too; the game plays on without sound.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/services/GlobalWrapper.h"
#include "game/Skyvane.h"
#include "platform/DebugOutput.h"
#include "platform/MessageBox.h"
#include "screens/tests/ProgramRig.h"

namespace frontend {
namespace {

size_t Count(const std::string& text, const std::string& needle) {
  size_t count = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
  return count;
}

// The whole log line that starts with `start`, or empty.
std::string LineStarting(const std::string& text, const std::string& start) {
  const size_t at = text.find(start);
  return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
}

TEST(ProgramWithoutSoundDevice, ItIsSaidOnceWithWhatFailedAndTheGamePlaysSilent) {
  struct Case {
    const char* name;
    bool display;    // a message box handler stands for the display
    bool playGame;   // a new game is started after the main menu
  } cases[] = {
      {"headless", false, true},
      {"a display", true, false},
  };
  const std::string said = "[cSkyvane] no sound device (cannot open the output device: ";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setenv("SDL_AUDIODRIVER", "no-such-output", 1);
    struct Box {
      std::string text;
      unsigned flags;
    };
    std::vector<Box> boxes;
    const platform::MessageBoxHandler previous = platform::SetMessageBoxHandler(
        c.display ? platform::MessageBoxHandler([&](const std::string& text, const std::string&, unsigned flags) {
          boxes.push_back({text, flags});
          return platform::IDOK;
        })
                  : platform::MessageBoxHandler());
    {
      platform::ScopedDebugCapture debug;
      ProgramRig program;
      program.UseAudioOutput(platform::AudioOutputKind::Sdl);
      ASSERT_TRUE(program.StartAtMainMenu()) << program.Failure();
      EXPECT_EQ(program.GameTable()->sound, nullptr);
      if (c.playGame) ASSERT_TRUE(program.StartNewGame("btnNAmerica")) << program.Failure();
      ASSERT_TRUE(program.RunFrames(30));
      EXPECT_EQ(program.QuitCode(), -1);

      EXPECT_EQ(Count(debug.Text(), "the game runs without sound"), 1u) << debug.Text();
      EXPECT_EQ(Count(debug.Text(), said), 1u) << debug.Text();
      const std::string line = LineStarting(debug.Text(), said);
      EXPECT_NE(line.find("'no-such-output'"), std::string::npos) << line;
      const std::string end = "): the game runs without sound";
      EXPECT_TRUE(line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0) << line;
      if (c.display) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, cSkyvane::kNoSoundDeviceNotice);
        EXPECT_EQ(boxes[0].flags & 0xF0u, unsigned(platform::MB_ICONWARNING));
      } else {
        EXPECT_TRUE(boxes.empty());
      }
    }
    platform::SetMessageBoxHandler(previous);
    unsetenv("SDL_AUDIODRIVER");
  }
}

}  // namespace
}  // namespace frontend
