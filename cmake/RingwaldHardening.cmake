# SPDX-License-Identifier: GPL-3.0-or-later
# The optimised builds hardened as a distribution hardens its packages: C library calls checked
# against the sizes the compiler knows (fortification needs the optimiser), the stack guarded,
# the relocations read-only and bound at start-up, and position-independent executables. A
# sanitizer build keeps none of it: fortified calls hide what the sanitizers look for.
include(CheckPIESupported)
if(NOT RINGWALD_SANITIZE)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(
    "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>"
    -fstack-protector-strong)
  add_link_options(-Wl,-z,relro,-z,now)
endif()
