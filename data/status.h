// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a call on a league's files says about how it went: nothing when it went well, else the
// one account of what went wrong that the message boxes and the terminal program's messages are
// both built from. A record-manager failure keeps the operation and the status it returned;
// every failure keeps the file or folder it concerns, a plain reason and, where the user can do
// something about it, the remedy.

#include <optional>
#include <string>
#include <utility>

namespace ringwald::data {

class [[nodiscard]] Status {
 public:
  enum class Kind {
    Ok,
    RecordManager,  // a record-manager call failed: operation() and recordStatus() say which
    Failed,         // anything else: a folder, a source file, a refused request
    Stopped,        // a listing that the caller's function stopped: nothing went wrong
  };

  // Success.
  Status() = default;
  static Status Ok() { return Status(); }

  // The record manager's `status` for `operation` on `path`. `detail` says what went wrong when
  // the status alone does not (empty: the status's own meaning); the remedy is the status's.
  static Status RecordManager(std::string path, int operation, int status, std::string detail = {});

  // A failure about `path` (may be empty when the reason names what it concerns itself): what is
  // wrong, and what the user can do about it (may be empty).
  static Status Failed(std::string path, std::string reason, std::string remedy = {});

  // A failure said in one sentence that names what it concerns.
  static Status Failed(std::string sentence) { return Failed({}, std::move(sentence)); }

  // A listing that ended because the function it calls for each record said to stop.
  static Status Stopped();

  bool ok() const { return m_kind == Kind::Ok; }
  explicit operator bool() const { return ok(); }
  Kind kind() const { return m_kind; }
  bool isRecordManager() const { return m_kind == Kind::RecordManager; }
  // The record manager's operation and status (0 for a failure of another kind).
  int operation() const { return m_operation; }
  int recordStatus() const { return m_recordStatus; }
  const std::string& path() const { return m_path; }
  const std::string& reason() const { return m_reason; }
  const std::string& remedy() const { return m_remedy; }

  // Why the files disagree with the bout log, when that is what a posting, recovery or undo
  // met (a ratings line that matches neither side of the bout, a damaged log record).
  const std::string& problem() const { return m_problem; }
  Status& withProblem(std::string why) {
    m_problem = std::move(why);
    return *this;
  }

  // A listing's failure after its file was opened (a read, not the open, failed): what the
  // listing gave before it stands.
  bool cutShort() const;

  // What the caller was doing when it failed, said in its own words ("Heavyweight: the boxer file
  // cannot be read"), over the failure beneath it, which keeps its file and status.
  Status& within(std::string what) {
    m_context = std::move(what);
    return *this;
  }
  const std::string& context() const { return m_context; }

  // The failure in full for the user: "PATH: reason; remedy" (without the parts it lacks).
  std::string message() const;

  // The caller's words where it gave some (within), else the message.
  std::string summary() const { return m_context.empty() ? message() : m_context; }

  // The message, then in brackets why the files disagree with the bout log where that is known:
  // what a command says after its name when a league file failed it.
  std::string messageWithProblem() const;

 private:
  Kind m_kind = Kind::Ok;
  int m_operation = 0;
  int m_recordStatus = 0;
  std::string m_path;
  std::string m_reason;
  std::string m_remedy;
  std::string m_problem;
  std::string m_context;
};

// A value, or the Status that says why there is none.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : m_value(std::move(value)) {}            // NOLINT: a value is a result
  Result(Status failure) : m_status(std::move(failure)) {}  // NOLINT: so is a failure
  bool ok() const { return m_value.has_value(); }
  explicit operator bool() const { return ok(); }
  const Status& status() const { return m_status; }
  T& value() { return *m_value; }
  const T& value() const { return *m_value; }
  T& operator*() { return *m_value; }
  const T& operator*() const { return *m_value; }
  T* operator->() { return &*m_value; }
  const T* operator->() const { return &*m_value; }
  // A result is that value when it holds it (a failure equals no value).
  bool operator==(const T& other) const { return ok() && *m_value == other; }

 private:
  std::optional<T> m_value;
  Status m_status;
};

}  // namespace ringwald::data
