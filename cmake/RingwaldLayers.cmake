# SPDX-License-Identifier: GPL-3.0-or-later
# The layers' include folders. A target's headers are reached as "<folder>/<file>.h" through a
# folder of the build tree that holds nothing but a link to the target's source folder, so a
# target sees the headers of the targets it links and no others: the compiler refuses an
# include that the layering forbids (tests/arch/include_rules.py says the same in words).

# ringwald_include_folder(<target> <PUBLIC|PRIVATE|INTERFACE> [<folder>])
# Gives <target> the include folder of <folder> (default: the current source folder).
function(ringwald_include_folder target scope)
  set(source ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARGC GREATER 2)
    set(source ${ARGV2})
  endif()
  get_filename_component(name ${source} NAME)
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${source} ${root}/${name} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()

# ringwald_qt_target(<target>)
# Runs moc over a target that uses Qt; the other targets never wait for it.
function(ringwald_qt_target target)
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
endfunction()

# ringwald_write_target_graph(<file> <folder>...)
# Writes a first line "# folders: <folder>;..." and then every target made in those folders as one
# line "target<TAB>folder<TAB>sources<TAB>links", sources relative to the tree and links as CMake
# names them, both ';'-separated.
# tests/arch/target_graph.py checks from it that each target compiles only its own folder's
# files and links only the layers below it, and that the links form no cycle.
function(ringwald_write_target_graph file)
  string(JOIN ";" folders ${ARGN})
  set(lines "# folders: ${folders}\n")
  foreach(folder ${ARGN})
    get_property(targets DIRECTORY ${PROJECT_SOURCE_DIR}/${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "UTILITY")
        continue()  # copying steps, no code
      endif()
      get_target_property(sourceDir ${target} SOURCE_DIR)
      get_target_property(sources ${target} SOURCES)
      set(relative "")
      if(sources)
        foreach(source ${sources})
          cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${sourceDir} NORMALIZE)
          cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
          list(APPEND relative ${source})
        endforeach()
      endif()
      set(links "")
      foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        get_target_property(linked ${target} ${property})
        if(linked)
          list(APPEND links ${linked})
        endif()
      endforeach()
      list(REMOVE_DUPLICATES links)
      string(APPEND lines "${target}\t${folder}\t${relative}\t${links}\n")
    endforeach()
  endforeach()
  file(WRITE ${file} "${lines}")
endfunction()
