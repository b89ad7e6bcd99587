// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reporting operations every layer uses: a message of the message table by string id, an
// internal error naming the module and source line, a spooler error code; and the one global
// pane-overflow flag. Boxes are shown through a replaceable presenter, so the terminal program
// prints them, the desktop program shows message boxes and tests record them.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ringwald::resources {

enum class MessageIcon { Exclamation, Hand };

// Message ids of the message table.
inline constexpr int kMsgCaption = 265;
inline constexpr int kMsgInternalError = 266;
inline constexpr int kMsgBtrieveError = 324;
inline constexpr int kMsgLeagueFolder = 325;
inline constexpr int kMsgPaneFull = 329;
inline constexpr int kMsgInternalErrorDetail = 332;
inline constexpr int kMsgNoHeap = 348;
inline constexpr int kMsgSpoolGeneral = 361;
inline constexpr int kMsgSpoolDisk = 362;
inline constexpr int kMsgSpoolMemory = 363;
inline constexpr int kMsgTooManyChildren = 434;
// The League popup's refusals.
inline constexpr int kMsgOddsNeedTwoBoxers = 2230;
inline constexpr int kMsgSeasonNeedsTwoBoxers = 2231;
inline constexpr int kMsgNoSeasonTitleBout = 2234;
inline constexpr int kMsgSeasonPastCalendar = 2236;
// The bout log's refusals.
inline constexpr int kMsgNotReplayable = 2273;
inline constexpr int kMsgUndoneAlready = 2275;
inline constexpr int kMsgNothingToUndo = 2276;
// Bouts the league set aside (one, several): the list follows as the explanation.
inline constexpr int kMsgBoutSetAside = 2320;
inline constexpr int kMsgBoutsSetAside = 2321;

// What one box shows; `text` is already cut to 159 characters. `explanation`, shown below it,
// names the file and says in plain words what is wrong and what to do (empty when there is
// nothing to add); it is cut at kMaxExplanation. `details` holds a list too long for the
// explanation, whole, for the user to open (empty when there is none).
inline constexpr std::size_t kMaxExplanation = 600;
struct MessageBox {
  int id = 0;
  std::string text;
  std::string explanation;
  std::string caption;
  MessageIcon icon = MessageIcon::Exclamation;
  std::string details;
};

class MessagePresenter {
 public:
  virtual ~MessagePresenter() = default;
  // Shows the box and returns when the user has closed it.
  virtual void present(const MessageBox& box) = 0;
};

// Installs the presenter used from now on (not owned; nullptr restores the default, which writes
// "caption: text" to stderr). Returns the previous one.
MessagePresenter* SetMessagePresenter(MessagePresenter* presenter);

// The box of message `id`, or nullopt when the id is not in the message table.
std::optional<MessageBox> ComposeMessage(int id, std::optional<std::string_view> detail);

// Shows message `id` with an optional detail ("%s   (%s)      ") and explanation; ids outside the
// table show nothing.
void ShowMessage(int id, std::optional<std::string_view> detail = std::nullopt,
                 std::string_view explanation = {});

// Shows a box outside the message table (printing's and printer setup's own boxes, with their
// own caption) through the current presenter; the text is cut to 159 characters.
void PresentMessage(const MessageBox& box);

// Holds back every box shown on this thread while it lives (ShowMessage, PresentMessage and the
// reports built on them), and shows them, in their order, when it ends, unless they were dropped:
// for failures on the way to an outcome that the caller then says in words of its own, such as
// a bout set aside, whose note names why. Holders nest; an inner one hands its boxes to the
// outer one.
class HeldMessages {
 public:
  HeldMessages();
  ~HeldMessages();
  HeldMessages(const HeldMessages&) = delete;
  HeldMessages& operator=(const HeldMessages&) = delete;

  // The boxes held so far are never shown, nor any held from now on.
  void drop();
  void hold(MessageBox box);

 private:
  HeldMessages* m_outer;
  std::vector<MessageBox> m_held;
  bool m_dropped = false;
};

// Shows message 266 with " File: %s  Line: %d" as detail.
void ReportInternalError(std::string_view module, int line);

// Maps a spooler code (-1, -4, -5) to its message; other codes show nothing.
void ReportSpoolError(int code);

// The pane-overflow flag, shared by every pane, bout and fill: set when a pane ran out of room,
// which stops the bout or fill writing into it. Thread-safe.
// Read inline: every bout reads it as each round begins.
void SetPaneOverflow(bool overflowed);
extern std::atomic<bool> g_paneOverflow;
[[nodiscard]] inline bool IsPaneOverflow() { return g_paneOverflow.load(); }

}  // namespace ringwald::resources
