// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs ringwald-cli as a user would and keeps what it printed.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace ringwald::cli::testing {

struct CliRun {
  int status = -1;  // exit status, or -signal
  std::string out;
  std::string err;
};

// Where the program's stdout goes: a pipe the test reads, a file (such as /dev/full), or a pipe
// whose reader has gone.
struct Stdout {
  std::string file;     // when not empty, stdout is this file, opened for writing
  bool closed = false;  // a pipe nobody reads
};

// With `alarmSeconds`, a program still running after that long is ended by SIGALRM (its status
// then -14), so that a program that hangs fails the test instead of holding it up.
inline CliRun RunCli(const std::vector<std::string>& args, const Stdout& to = {},
                     unsigned alarmSeconds = 0) {
  CliRun run;
  int outPipe[2];
  int errPipe[2];
  if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0) return run;
  if (to.closed) ::close(outPipe[0]);
  pid_t pid = ::fork();
  if (pid == 0) {
    if (!to.file.empty()) {
      int file = ::open(to.file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (file < 0) ::_exit(127);
      ::dup2(file, outPipe[1]);
    }
    ::dup2(outPipe[1], STDOUT_FILENO);
    ::dup2(errPipe[1], STDERR_FILENO);
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    if (alarmSeconds > 0) ::alarm(alarmSeconds);
    std::vector<char*> argv;
    std::string program = RINGWALD_CLI;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  if (to.closed) outPipe[0] = -1;
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  int open = to.closed ? 1 : 2;
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n <= 0) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      } else {
        (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(n));
      }
    }
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  return run;
}

inline CliRun RunCli(const std::vector<std::string>& args, unsigned alarmSeconds) {
  return RunCli(args, Stdout{}, alarmSeconds);
}

// Runs ringwald-cli with stdin, stdout and stderr on a pseudo-terminal, as in a terminal window;
// both outputs land in `out`, with the terminal's line endings ("\r\n"). `typed` is typed on
// the terminal, as the user answers a question (the terminal echoes it into `out`).
inline CliRun RunCliOnTerminal(const std::vector<std::string>& args,
                               const std::string& typed = "") {
  CliRun run;
  int terminal = -1;
  pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  if (pid < 0) return run;
  if (pid == 0) {
    std::vector<char*> argv;
    std::string program = RINGWALD_CLI;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  if (!typed.empty() && ::write(terminal, typed.data(), typed.size()) < 0) return run;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::read(terminal, buffer, sizeof buffer)) > 0) {
    run.out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(terminal);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  return run;
}

}  // namespace ringwald::cli::testing
