# SPDX-License-Identifier: GPL-3.0-or-later
# The files made by running the built programs, kept in packaging/generated so that a build (a
# cross build too) installs them without running anything it built: the manual pages and the bash
# completion from the programs' help, and the icon files from the window's icon code.
#   MODE=write   makes them again into the tree (the ringwald_regenerate target)
#   MODE=check   makes them in WORK and fails when the tree's copies differ (a test)
# Other variables: PYTHON, DOCS (cli_docs.py), CLI, GUI and ICONS (empty without the desktop
# program), VERSION, DATE, SOURCE (packaging/), WORK.
set(tree ${SOURCE}/generated)
if(MODE STREQUAL "write")
  set(into ${tree})
else()
  set(into ${WORK})
  file(REMOVE_RECURSE ${WORK})
endif()
file(MAKE_DIRECTORY ${into})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}")
  endif()
endfunction()

set(made ringwald-cli.1 ringwald-cli.bash)
run(${PYTHON} ${DOCS} man ${CLI} ringwald-cli ${VERSION} ${DATE} ${SOURCE}/ringwald-cli.1.in
    ${into}/ringwald-cli.1)
run(${PYTHON} ${DOCS} completion ${CLI} ringwald-cli ${into}/ringwald-cli.bash)
if(GUI)
  list(APPEND made ringwald.1)
  run(${PYTHON} ${DOCS} man ${GUI} ringwald ${VERSION} ${DATE} ${SOURCE}/ringwald.1.in
      ${into}/ringwald.1)
  if(MODE STREQUAL "write")
    run(${ICONS} ${tree}/icons ringwald)
  else()
    # The drawings, compared pixel for pixel, so that another PNG encoder does not count.
    run(${ICONS} --check ${tree}/icons ringwald)
  endif()
endif()

if(MODE STREQUAL "write")
  message(STATUS "Wrote ${tree}: commit what changed")
  return()
endif()
set(stale "")
foreach(file ${made})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${tree}/${file} ${into}/${file}
                  RESULT_VARIABLE differs)
  if(differs)
    list(APPEND stale ${file})
  endif()
endforeach()
if(stale)
  message(FATAL_ERROR "packaging/generated: ${stale} differ from what the programs make now "
          "(diff them with ${WORK}); run `cmake --build build --target ringwald_regenerate` and "
          "commit packaging/generated")
endif()
