#pragma once
// A virtual X display for tests that need a window system's double-buffered
// windows: an Xvfb server of its own, which picks a free display number and
// tells it through a pipe, stopped when the display goes. Unavailable (and
// `name()` empty) where Xvfb is not installed or does not start.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace gltest {

class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    // The write end is the one descriptor the server keeps.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char program[] = "Xvfb", fd[] = "-displayfd", three[] = "3", screen[] = "-screen", zero[] = "0",
         geometry[] = "320x240x24", nolisten[] = "-nolisten", tcp[] = "tcp";
    char* argv[] = {program, fd, three, screen, zero, geometry, nolisten, tcp, nullptr};
    const bool spawned = posix_spawnp(&pid_, program, &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (!spawned) {
      pid_ = -1;
      close(fds[0]);
      return;
    }
    // The server writes its display number and a newline once it accepts
    // clients; it exits instead when it cannot start.
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&ready, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (c == '\n' && !number.empty()) name_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

}  // namespace gltest
