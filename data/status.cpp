// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/status.h"

#include "data/btrieve.h"
#include "data/data_failure.h"

namespace ringwald::data {

Status Status::RecordManager(std::string path, int operation, int status, std::string detail) {
  Status s;
  s.m_kind = Kind::RecordManager;
  s.m_operation = operation;
  s.m_recordStatus = status;
  s.m_path = std::move(path);
  s.m_reason = detail.empty() ? std::string(StatusMeaning(status)) : std::move(detail);
  s.m_remedy = std::string(StatusRemedy(status));
  return s;
}

Status Status::Failed(std::string path, std::string reason, std::string remedy) {
  Status s;
  s.m_kind = Kind::Failed;
  s.m_path = std::move(path);
  s.m_reason = std::move(reason);
  s.m_remedy = std::move(remedy);
  return s;
}

bool Status::cutShort() const { return isRecordManager() && m_operation != kBtrOpen; }

Status Status::Stopped() {
  Status s;
  s.m_kind = Kind::Stopped;
  return s;
}

std::string Status::message() const {
  if (ok()) return {};
  std::string text = m_path.empty() ? m_reason : m_path + ": " + m_reason;
  if (!m_remedy.empty()) text += "; " + m_remedy;
  return text;
}

std::string Status::messageWithProblem() const {
  std::string text = message();
  if (!m_problem.empty()) text += " (" + m_problem + ")";
  return text;
}

}  // namespace ringwald::data
