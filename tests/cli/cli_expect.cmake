# SPDX-License-Identifier: GPL-3.0-or-later
# Runs ringwald-cli once and checks what it did.
#   -DCLI=<program> -DARGS=<arguments separated by |> -DCODE=<exit status>
#   [-DSTDERR=<regex>]   stderr must match and be one line
#   [-DGOLDEN=<file>]    stdout must equal the file without its first (comment) line
#   [-DSTDOUT=<regex>]   stdout must match
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${CLI} ${args} RESULT_VARIABLE code OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT code STREQUAL "${CODE}")
  message(FATAL_ERROR "exit status ${code}, expected ${CODE}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(DEFINED STDERR)
  if(NOT err MATCHES "${STDERR}")
    message(FATAL_ERROR "stderr does not match '${STDERR}':\n${err}")
  endif()
  string(REGEX MATCHALL "\n" breaks "${err}")
  list(LENGTH breaks lines)
  if(NOT lines EQUAL 1)
    message(FATAL_ERROR "stderr should be one line:\n${err}")
  endif()
endif()
if(DEFINED GOLDEN)
  file(READ ${GOLDEN} want)
  string(FIND "${want}" "\n" firstBreak)
  math(EXPR bodyStart "${firstBreak} + 1")
  string(SUBSTRING "${want}" ${bodyStart} -1 want)
  if(NOT out STREQUAL want)
    message(FATAL_ERROR "stdout differs from ${GOLDEN}:\n${out}")
  endif()
endif()
if(DEFINED STDOUT AND NOT out MATCHES "${STDOUT}")
  message(FATAL_ERROR "stdout does not match '${STDOUT}':\n${out}")
endif()
