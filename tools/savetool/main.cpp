// savetool: writes prepared saved games into a run tree. It starts the game
// on the run tree without a display, drawing on the gl renderer through
// SDL's offscreen driver so that each save's preview is a picture of its
// game; builds a new game on each location named and saves it into the run
// tree's "data/Save/Normal" folder, or, after "--into <folder>", into that
// folder (the campaign's scenarios).
// The game's screens are installed as the program installs them, so that
// after "--messages" the saves hold posted PDA notices. A pair after
// "--furnished" is saved with its airport furnished (buildings, a terminal
// with its pieces, airlines), into the save folder; a pair after
// "--contracts" is saved furnished and working, with contracts of every
// kind on offer and signed and awards won, for the contract screens' tour;
// a pair after "--large <folder>" is saved as a large working airport for
// the game benchmark, into that folder, and what it holds is printed when
// run at a terminal. The game's log is printed only when a save fails.
//
//   savetool <run tree> <save name> <location> [<save name> <location> ...]
//            [--messages <save name> <location> ...]
//            [--furnished <save name> <location>]
//            [--contracts <save name> <location>]
//            [--into <folder> <save name> <location> ...]
//            [--large <folder> <save name> <location>]
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/Random.h"
#include "screens/ScreenActions.h"
#include "tools/savetool/PreparedSaves.h"

int main(int argc, char** argv) {
  static const char* const kUsage =
      "usage: savetool <run tree> <save name> <location> [<save name> <location> ...]\n"
      "                [--messages <save name> <location> ...]\n"
      "                [--furnished <save name> <location>]\n"
      "                [--contracts <save name> <location>]\n"
      "                [--into <folder> <save name> <location> ...]\n"
      "                [--large <folder> <save name> <location>]\n";
  struct Job {
    std::string save, location, folder;
    bool messages = false;
    bool furnished = false;
    bool contracts = false;
    bool large = false;
  };
  std::vector<Job> jobs;
  std::string folder;
  bool messages = false;
  for (int i = 2; i < argc; i += 2) {
    if (std::string(argv[i]) == "--messages") {
      messages = true;
      --i;
      continue;
    }
    const bool furnished = std::string(argv[i]) == "--furnished";
    if (furnished || std::string(argv[i]) == "--contracts") {
      if (i + 2 >= argc) {
        jobs.clear();
        break;
      }
      jobs.push_back({argv[i + 1], argv[i + 2], "", false, furnished, !furnished});
      ++i;
      continue;
    }
    if (std::string(argv[i]) == "--large") {
      if (i + 3 >= argc) {
        jobs.clear();
        break;
      }
      Job job{argv[i + 2], argv[i + 3], argv[i + 1]};
      job.large = true;
      jobs.push_back(job);
      i += 2;
      continue;
    }
    if (std::string(argv[i]) == "--into") {
      if (i + 1 >= argc) break;
      folder = argv[i + 1];
      messages = false;
      continue;
    }
    if (i + 1 >= argc) {
      jobs.clear();
      break;
    }
    jobs.push_back({argv[i], argv[i + 1], folder, messages, false, false});
  }
  if (argc < 4 || jobs.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // The game's log (loading steps, PDA notices, tech levels) is kept, not
  // printed: a build step says nothing unless it fails, and then the log
  // comes out with the reason.
  std::string log;
  platform::SetDebugStderr(false);
  platform::SetDebugSink([&log](std::string_view text) { log.append(text); });
  auto fail = [&log](const std::string& why) {
    std::fputs(log.c_str(), stderr);
    std::fprintf(stderr, "savetool: %s\n", why.c_str());
    return 1;
  };
  InstallScreenActions();
  // Time stands on the test clock and the random draws start from one seed,
  // as under the program's fixed step: every build writes the same bytes.
  platform::TestClock clock;
  platform::SRand(1);
  PreparedSaves saves(argv[1]);
  if (!saves.Start(true)) return fail(saves.Failure());
  for (const Job& job : jobs) {
    const bool saved = job.large            ? saves.SaveLargeAirportInto(job.location, job.save, job.folder)
                       : job.contracts      ? saves.SaveContractsGame(job.location, job.save)
                       : job.furnished      ? saves.SaveFurnishedGame(job.location, job.save)
                       : job.folder.empty() ? saves.SaveNewGame(job.location, job.save, job.messages)
                                            : saves.SaveNewGameInto(job.location, job.save, job.folder);
    if (!saved) return fail(saves.Failure());
    // What the large airport holds is for a person at a terminal; the
    // build's step stays one line.
    if (job.large && isatty(STDOUT_FILENO))
      std::printf("savetool: %s: %s\n", job.save.c_str(), saves.Summary().c_str());
  }
  return 0;
}
