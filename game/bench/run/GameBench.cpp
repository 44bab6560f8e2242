// The game benchmark: the real program started in this process on a scratch
// copy of its run tree, headless, a saved game loaded as the load menu loads
// it, then n game days at the fastest speed on a fixed 60 Hz step, the frames
// run as fast as the machine allows. It prints a line per game year (date,
// cash, the ledger, resident memory), the simulated days per second, the
// frame times with the share spent drawing, the flights paid for at their
// gates (passengers, ticket sales) and the cash ledger. Exit 0; 1
// when the save does not load, the run stops or the ledger is off; 2 on a
// bad option.
//
//   airport_bench [--days <n>] [--minutes <m>] [--backend record|gl] [--scratch <folder>] [<save>]
//
// --minutes ends the run early, at the first frame past that much wall time
// (a soak's budget); the figures and the ledger then cover the days run.
// <save> is "bench-large.kv9" by default: a name is looked for in the
// program's "bench" folder, then in its save folder; a path is taken as is.
// The scratch copy goes under the system's temporary folder and is removed
// afterwards, or into <folder>, kept (its saves in <folder>/data/Save/Normal).
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/services/GlobalWrapper.h"
#include "game/GameKV9.h"
#include "game/KV9GameManager.h"
#include "game/RunTreeProgram.h"
#include "game/Skyvane.h"
#include "game/bench/run/FrameTimes.h"
#include "game/bench/run/ScratchRunTree.h"
#include "game/world/KV9GameScenario.h"
#include "game/world/TerrainManager.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/audio/AudioOutput.h"
#include "platform/graphics/GfxFactory.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "screens/ScreenActions.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationServices.h"
#include "simulation/StatLedger.h"
#include "simulation/StatManager.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: airport_bench [--days <n>] [--minutes <m>] [--backend record|gl] [--scratch <folder>] [<save>]\n"
    "  <save>      a saved game: a name in the program's bench or save folder, or a path\n"
    "              (default bench-large.kv9)\n"
    "  --days      game days to run at the fastest speed (default 30)\n"
    "  --minutes   stop after that much wall time, whatever days are left\n"
    "  --backend   the renderer's backend: gl (default) or record\n"
    "  --scratch   keep the run tree's copy in that folder (default: a temporary one)\n";
constexpr int64_t kStepMicroseconds = 16667;  // 60 Hz
constexpr uint16_t kFastest = cSimulation_Clock::kMaxSpeed;
constexpr uint32_t kSecondsPerDay = 86400;
// Frames without a game second passing before the run counts as stopped.
constexpr int kStalledFrames = 6000;

struct Options {
  std::string save = "bench-large.kv9";
  uint32_t days = 30;
  double minutes = 0.0;  // no limit
  bool gl = true;
  std::string scratch;
  bool help = false;
};

bool ParseOptions(int argc, char** argv, Options* options, std::string* why) {
  bool saveSeen = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      options->help = true;
      return true;
    }
    const bool hasValue = i + 1 < argc;
    if (arg == "--days" && hasValue) {
      char* end = nullptr;
      const unsigned long days = std::strtoul(argv[++i], &end, 10);
      if (!end || *end || days == 0 || days > 1000000 || argv[i][0] == '-') {
        *why = std::string("bad day count \"") + argv[i] + "\"";
        return false;
      }
      options->days = static_cast<uint32_t>(days);
    } else if (arg == "--minutes" && hasValue) {
      char* end = nullptr;
      const double minutes = std::strtod(argv[++i], &end);
      if (!end || *end || !(minutes > 0.0) || minutes > 1e6) {
        *why = std::string("bad minute count \"") + argv[i] + "\"";
        return false;
      }
      options->minutes = minutes;
    } else if (arg == "--backend" && hasValue) {
      const std::string backend = argv[++i];
      if (backend != "gl" && backend != "record") {
        *why = "unknown backend \"" + backend + "\"";
        return false;
      }
      options->gl = backend == "gl";
    } else if (arg == "--scratch" && hasValue) {
      options->scratch = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && !saveSeen) {
      options->save = arg;
      saveSeen = true;
    } else {
      *why = "bad option \"" + arg + "\"";
      return false;
    }
  }
  return true;
}

// The folder this program lies in: the run tree it came with.
fs::path ProgramFolder(const char* argv0) {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) self = fs::absolute(argv0, error);
  return self.parent_path();
}

fs::path FindSave(const fs::path& runTree, const std::string& save) {
  if (save.find('/') != std::string::npos) return save;
  for (const fs::path& folder : {runTree / "bench", runTree / "data" / "Save" / "Normal"}) {
    std::error_code error;
    if (fs::is_regular_file(folder / save, error)) return folder / save;
  }
  return runTree / "bench" / save;
}

// Resident memory of this process, in megabytes.
double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  uint64_t size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0.0;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// CPU seconds this process has used (user and system): beside the wall
// time, a figure that a busy machine does not inflate.
double CpuSeconds() {
  rusage usage{};
  if (::getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::string LedgerText(const StatLedger& ledger) {
  if (ledger.holds) return "ledger ok";
  char text[128];
  std::snprintf(text, sizeof text, "ledger off by %.6f (allowed %.6f)", ledger.difference,
                StatLedger::kRelativeTolerance * ledger.turnover);
  return text;
}

class GameBench {
 public:
  explicit GameBench(Options options) : options_(std::move(options)) {}
  ~GameBench() {
    script_.Stop();
    program_.reset();
    std::error_code ignored;
    if (!previousDirectory_.empty()) fs::current_path(previousDirectory_, ignored);
  }

  int Run(const fs::path& runTree) {
    const fs::path save = FindSave(runTree, options_.save);
    std::string why;
    if (!scratch_.Make(runTree, options_.scratch, &why) || !scratch_.AddSave(save, &why)) return Fail(why);
    std::printf("save %s, %u days, %s backend, run tree %s\n", save.string().c_str(), options_.days,
                options_.gl ? "gl" : "record", scratch_.Root().string().c_str());
    if (!StartAtMainMenu()) return 1;
    if (!LoadSave(save.filename().string())) return 1;
    return Play();
  }

 private:
  int Fail(const std::string& why) {
    std::fprintf(stderr, "airport_bench: %s\n", why.c_str());
    return 1;
  }
  bool Refuse(const std::string& why) {
    Fail(why);
    return false;
  }

  cKV9_GlobalWrapper* Table() const { return program_ ? program_->Table() : nullptr; }

  // Dispatches the waiting window messages, then runs one frame; false once
  // the program asked to quit.
  bool Frame() {
    platform::MSG msg;
    while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE)) {
      if (msg.message == platform::WM_QUIT) return false;
      platform::TranslateMessage(&msg);
      platform::DispatchMessage(&msg);
    }
    application_->RunFrame();
    return true;
  }

  // As the program starts headless: the rating screen passed with the space
  // bar, frames until the main menu's first game frame.
  bool StartAtMainMenu() {
    if (options_.gl) {
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      // As the program does headless: the software rasteriser draws on this
      // thread alone.
      setenv("LP_NUM_THREADS", "0", 0);
    }
    platform::gfx::SetDefaultBackend(options_.gl ? platform::gfx::Backend::Gl : platform::gfx::Backend::Record);
    platform::SetAudioOutputKind(platform::AudioOutputKind::Null);
    InstallScreenActions();
    std::error_code error;
    previousDirectory_ = fs::current_path(error).string();
    // The program runs in its resource folder.
    fs::current_path(scratch_.Root() / "data", error);
    if (error) return Refuse("cannot enter " + (scratch_.Root() / "data").string());
    platform::ClearPathCache();
    // As under the program's fixed step: time is the test clock, the frame
    // timings stay real, every random draw starts from one seed.
    clock_ = std::make_unique<platform::TestClock>();
    platform::SetFrameTimingsReal(true);
    platform::SRand(1);
    program_ = std::make_unique<RunTreeProgram>(scratch_.Root().string());
    if (!program_->Start(options_.gl ? platform::WindowBackend::Sdl : platform::WindowBackend::Headless))
      return Refuse(program_->Failure());
    application_ = program_->Application();
    application_->SetFrameHook([clock = clock_.get()]() { clock->AdvanceMicroseconds(kStepMicroseconds); });
    application_->ShowRatingScreen(true);
    if (status::Failed(script_.Parse("0 key down SPACE\n0 key up SPACE\n"))) return Refuse("no start script");
    script_.Start(application_->GetWindow());
    for (int i = 0; i < 20000; ++i) {
      if (!Frame()) return Refuse("the program quit before its main menu");
      if (!application_->IsSplashShowing() && application_->GetGameFrames() > 0 && Table()->game) return true;
    }
    return Refuse("the main menu was never reached");
  }

  bool WorldBuilt() const {
    cKV9_GameManager* manager = Table() ? Table()->gameManager : nullptr;
    auto* terrain = manager ? dynamic_cast<cEntity_TerrainManager*>(manager->GetTerrainManagerEntity()) : nullptr;
    return terrain && terrain->IsWorldBuilt();
  }

  // As the load menu loads a saved game, then frames until the world is up.
  bool LoadSave(const std::string& name) {
    cKV9_GlobalWrapper* table = Table();
    if (auto* scenario = dynamic_cast<cKV9_GameScenario*>(table->scenario)) scenario->isScenarioFile = false;
    if (table->scenario) table->scenario->campaignGame = 0;
    const auto begin = std::chrono::steady_clock::now();
    if (status::Failed(table->game->LoadGame(name, false))) return Refuse(name + " did not load");
    for (int i = 0; i < 3000 && !WorldBuilt(); ++i)
      if (!Frame()) return Refuse("the program quit while loading " + name);
    if (!WorldBuilt() || !GameClockOf(table) || !table->statManager)
      return Refuse(name + " loaded, but no world, clock or statistics came up");
    // A few frames for the in-game interface to settle.
    for (int i = 0; i < 5; ++i)
      if (!Frame()) return Refuse("the program quit after loading " + name);
    std::printf("loaded in %.2f s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    return true;
  }

  // The flights paid for at their gates, as the statistics count them (this
  // year's and the years' before).
  struct FlightTotals {
    uint64_t landed = 0, passengers = 0;
    double ticketSales = 0.0;
    static FlightTotals Of(const StatBlock& s) {
      return {uint64_t{s.flights} + s.flightsEarlier, uint64_t{s.passengers} + s.passengersEarlier,
              s.ticketSales + s.ticketSalesEarlier};
    }
    FlightTotals Since(const FlightTotals& before) const {
      return {landed - before.landed, passengers - before.passengers, ticketSales - before.ticketSales};
    }
  };

  void YearLine(cSimulation_Clock* clock, const StatBlock& stats) {
    std::string date;
    clock->FormatDate(date);
    std::printf("year %u: %s, cash %.2f, %s, resident %.1f MB\n", clock->year, date.c_str(), stats.cash,
                LedgerText(CheckStatLedger(stats)).c_str(), ResidentMegabytes());
    std::fflush(stdout);
  }

  int Play() {
    cKV9_GlobalWrapper* table = Table();
    cSimulation_Clock* clock = GameClockOf(table);
    clock->SetSpeed(kFastest);
    const uint64_t start = clock->totalSeconds;
    const uint64_t end = start + uint64_t{options_.days} * kSecondsPerDay;
    YearLine(clock, table->statManager->block);
    const FlightTotals flightsBefore = FlightTotals::Of(table->statManager->block);
    uint16_t year = clock->year;
    bool ledgerHeld = CheckStatLedger(table->statManager->block).holds;
    uint32_t speedRestored = 0;
    uint64_t lastSeconds = clock->totalSeconds;
    int stalled = 0;
    FrameTimes frames;
    const double cpuBegin = CpuSeconds();
    const auto begin = std::chrono::steady_clock::now();
    const auto deadline = begin + std::chrono::duration<double>(options_.minutes * 60.0);
    while (clock->totalSeconds < end) {
      if (options_.minutes > 0.0 && std::chrono::steady_clock::now() >= deadline) {
        std::printf("stopped at the %.1f-minute limit\n", options_.minutes);
        break;
      }
      // The game slows or pauses itself on some events; the benchmark keeps
      // it at the fastest speed.
      if (clock->GetSpeed() != static_cast<float>(kFastest)) {
        clock->ReleaseAllPauses();
        clock->SetSpeed(kFastest);
        ++speedRestored;
      }
      const auto frameBegin = std::chrono::steady_clock::now();
      if (!Frame()) return Fail("the program quit during the run");
      frames.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - frameBegin).count(),
                 application_->GetLastRenderSeconds());
      clock = GameClockOf(table);
      if (!clock || !table->statManager) return Fail("the game ended during the run");
      if (clock->year != year) {
        year = clock->year;
        YearLine(clock, table->statManager->block);
        ledgerHeld = ledgerHeld && CheckStatLedger(table->statManager->block).holds;
      }
      stalled = clock->totalSeconds == lastSeconds ? stalled + 1 : 0;
      lastSeconds = clock->totalSeconds;
      if (stalled >= kStalledFrames) return Fail("the game clock stopped");
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const double cpu = CpuSeconds() - cpuBegin;
    const double days = static_cast<double>(clock->totalSeconds - start) / kSecondsPerDay;
    std::string date;
    clock->FormatDate(date);
    std::printf("ran %.2f game days to %s in %" PRIu64 " frames, %.2f s\n", days, date.c_str(), frames.Frames(),
                wall);
    if (speedRestored) std::printf("speed set back to %u %u times\n", kFastest, speedRestored);
    std::printf("simulated days per second: %.3f\n", wall > 0.0 ? days / wall : 0.0);
    std::printf("cpu time %.2f s: simulated days per cpu second: %.3f\n", cpu, cpu > 0.0 ? days / cpu : 0.0);
    std::printf("frame time: median %.3f ms, 99th percentile %.3f ms, drawing %.1f%% of frame time\n",
                frames.Quantile(0.5) * 1e3, frames.Quantile(0.99) * 1e3, frames.DrawingShare() * 100.0);
    const StatBlock& stats = table->statManager->block;
    const FlightTotals flights = FlightTotals::Of(stats).Since(flightsBefore);
    std::printf("flights landed %" PRIu64 ", passengers %" PRIu64 ", ticket sales %.2f\n", flights.landed,
                flights.passengers, flights.ticketSales);
    const StatLedger ledger = CheckStatLedger(stats);
    std::printf("cash %.2f against starting cash + income - expenses %.2f (income %.2f, expenses %.2f): %s\n",
                stats.cash, ledger.expectedCash, stats.income + stats.incomeEarlier, stats.expenses,
                LedgerText(ledger).c_str());
    std::fflush(stdout);
    if (!ledger.holds || !ledgerHeld) return Fail("the cash ledger does not hold");
    return 0;
  }

  Options options_;
  ScratchRunTree scratch_;
  std::unique_ptr<platform::TestClock> clock_;
  std::unique_ptr<RunTreeProgram> program_;
  cSkyvane* application_ = nullptr;
  platform::ScriptedInput script_;
  std::string previousDirectory_;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string why;
  if (!ParseOptions(argc, argv, &options, &why)) {
    std::fprintf(stderr, "airport_bench: %s\n%s", why.c_str(), kUsage);
    return 2;
  }
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  int code = 1;
  {
    GameBench bench(options);
    code = bench.Run(ProgramFolder(argv[0]));
  }
  return code;
}
