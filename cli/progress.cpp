// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/progress.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>

namespace ringwald::cli {
namespace {

constexpr int kBarWidth = 30;
constexpr long long kRedrawMs = 100;
constexpr long long kPaceAfterMs = 1000;

// A handler may interrupt the program at any point, so it only writes this type, which the
// language allows there.
volatile std::sig_atomic_t g_stopRequested = 0;
// There is one saved action per signal, so only one StopOnInterrupt may live at a time.
struct sigaction g_previousInt {};
struct sigaction g_previousTerm {};

void RequestStop(int signal) { g_stopRequested = signal; }

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

std::string Grouped(std::uint64_t n) {
  std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: 49995000 gets one with 6 and
    // with 3 left, giving 49,995,000.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

ProgressBar::ProgressBar(std::string label, std::string what, std::uint64_t total)
    : m_label(std::move(label)),
      m_what(std::move(what)),
      m_total(total),
      m_active(::isatty(STDERR_FILENO) == 1),
      m_startMs(NowMs()) {}

ProgressBar::~ProgressBar() { finish(); }

void ProgressBar::update(std::uint64_t done) {
  if (!m_active) return;
  const long long now = NowMs();
  if (done < m_total && m_lastDrawMs >= 0 && now - m_lastDrawMs < kRedrawMs) return;
  m_lastDrawMs = now;
  const double share = m_total ? static_cast<double>(done) / static_cast<double>(m_total) : 1.0;
  const int filled = static_cast<int>(share * kBarWidth);
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.resize(kBarWidth, '.');
  // The time left at the pace so far, once there is a pace to go by.
  std::string left;
  const long long elapsed = now - m_startMs;
  if (done > 0 && done < m_total && elapsed >= kPaceAfterMs) {
    const double rest = static_cast<double>(elapsed) * static_cast<double>(m_total - done) /
                        static_cast<double>(done) / 1000.0;
    left = ", about " + ShownDuration(static_cast<long long>(rest + 0.5)) + " left";
  }
  // \033[K clears what a longer line before it left at the end.
  std::fprintf(stderr, "\r%s [%s] %3d%% %s of %s %s%s\033[K", m_label.c_str(), bar.c_str(),
               static_cast<int>(share * 100.0), Grouped(done).c_str(), Grouped(m_total).c_str(),
               m_what.c_str(), left.c_str());
  std::fflush(stderr);
  m_drawn = true;
}

void ProgressBar::finish() {
  // Clearing m_drawn makes a second call, such as the destructor's, print nothing.
  if (m_drawn) std::fputc('\n', stderr);
  m_drawn = false;
}

void ProgressBar::clear() {
  if (m_drawn) std::fputs("\r\033[K", stderr);
  m_drawn = false;
  m_lastDrawMs = -1;
}

std::string ShownDuration(long long seconds) {
  const long long h = seconds / 3600;
  const long long m = seconds / 60 % 60;
  const long long s = seconds % 60;
  char text[32];
  if (h > 0) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", h, m, s);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", m, s);
  }
  return text;
}

StopOnInterrupt::StopOnInterrupt() {
  // A stop requested under an earlier object must not end this one's work.
  g_stopRequested = 0;
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &g_previousInt);
  sigaction(SIGTERM, &action, &g_previousTerm);
}

StopOnInterrupt::~StopOnInterrupt() {
  sigaction(SIGINT, &g_previousInt, nullptr);
  sigaction(SIGTERM, &g_previousTerm, nullptr);
}

bool StopOnInterrupt::StopRequested() { return g_stopRequested != 0; }

int StopOnInterrupt::ExitStatus() { return 128 + static_cast<int>(g_stopRequested); }

}  // namespace ringwald::cli
