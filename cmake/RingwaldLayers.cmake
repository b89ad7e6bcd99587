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
