# One interface target carries the warning set; every project target links it.
add_library(ringwald_warnings INTERFACE)
target_compile_options(ringwald_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Wunused -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough)
