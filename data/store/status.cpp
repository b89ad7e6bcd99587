// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/store/status.h"

#include <cerrno>

#include "data/btrieve.h"

namespace ringwald::data::detail {

int StatusOfErrno(int error, Context context) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return kBtrDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
      return kBtrAccessDenied;
    case ENAMETOOLONG:
      return kBtrInvalidFileName;
    case ENOENT:
    case ENOTDIR:
      return context == Context::Open ? kBtrFileNotFound : kBtrCreateError;
    default:
      return context == Context::Create ? kBtrCreateError : kBtrIoError;
  }
}

int StatusOf(sqlite3* db, int rc, Context context) {
  if (rc == SQLITE_CANTOPEN_SYMLINK) return kBtrAccessDenied;  // not written through a link
  // The low byte is the primary code: 517, SQLITE_BUSY_SNAPSHOT, gives 5, SQLITE_BUSY. The link
  // code has to be tested before this, as it would be reduced to SQLITE_CANTOPEN.
  switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return kBtrOk;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      if (context == Context::Create) return kBtrCreateError;
      // Only a write reports a locked record; opening, reading and locking report the file.
      return context == Context::Write ? kBtrRecordLocked : kBtrFileLocked;
    case SQLITE_FULL:
      return kBtrDiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return kBtrAccessDenied;
    case SQLITE_CONSTRAINT:
      return (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
                 ? kBtrDuplicateKey
                 : kBtrIoError;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
    case SQLITE_ERROR:  // a statement that does not fit the file's tables
      return context == Context::Open
                 ? kBtrNotOurFile
                 : (context == Context::Create ? kBtrCreateError : kBtrIoError);
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN: {
      int error = db ? sqlite3_system_errno(db) : 0;
      if (error == 0) return context == Context::Create ? kBtrCreateError : kBtrIoError;
      return StatusOfErrno(error, context);
    }
    default:
      return context == Context::Create ? kBtrCreateError : kBtrIoError;
  }
}

}  // namespace ringwald::data::detail
