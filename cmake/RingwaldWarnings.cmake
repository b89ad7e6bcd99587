# SPDX-License-Identifier: GPL-3.0-or-later
# One interface target carries the warning set; every project target links it. With
# RINGWALD_WERROR (as the CI builds) a warning fails the build; headers of other projects are
# included as system headers, so only our own code is held to it. GCC 12 reports a potential null
# dereference inside the standard library's inlined string and stream code where there is none;
# that one warning stays a warning.
option(RINGWALD_WERROR "Treat compiler warnings as errors" OFF)

add_library(ringwald_warnings INTERFACE)
target_compile_options(ringwald_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Wunused -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough
  "$<$<BOOL:${RINGWALD_WERROR}>:-Werror;-Wno-error=null-dereference>")
