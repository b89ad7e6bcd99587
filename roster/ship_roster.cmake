# SPDX-License-Identifier: GPL-3.0-or-later
# Generates the shipped roster from the roster sources, as the build does:
#   cmake -DCLI=<ringwald-cli> -DSOURCES=<folder of .toml> -DOUT=<share/ringwald/roster> -P ship_roster.cmake
# The division files are made in OUT.new and put in OUT's place, so that a program seeding a new
# league meanwhile copies the old roster or the new one. No league is read or written.
foreach(var CLI SOURCES OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ship_roster.cmake: -D${var}= is missing")
  endif()
endforeach()
file(REMOVE_RECURSE ${OUT}.new)
execute_process(COMMAND ${CLI} roster build ${SOURCES} ${OUT}.new
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  file(REMOVE_RECURSE ${OUT}.new)
  message(FATAL_ERROR "${err}")
endif()
file(REMOVE_RECURSE ${OUT})
file(RENAME ${OUT}.new ${OUT})
