# The hardening a distribution builds its games with: fortified libc calls, a stack
# protector, relocations read-only and bound at start, a position-independent executable.
# dpkg-buildflags gives Debian's own flags (with every hardening feature asked for); where it
# is missing the same flags are set here.

find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(DPKG_BUILDFLAGS)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    # Run from the source tree, so that its path maps to "." in the debug information.
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE debian_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE)
  endforeach()
  string(APPEND CMAKE_CXX_FLAGS " ${debian_CPPFLAGS} ${debian_CXXFLAGS}")
  string(APPEND CMAKE_EXE_LINKER_FLAGS " ${debian_LDFLAGS}")
else()
  string(APPEND CMAKE_CXX_FLAGS
         " -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat -Werror=format-security")
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -Wl,-z,relro -Wl,-z,now")
endif()

# Newer than some dpkg releases: stack clash protection and control-flow protection, where
# the compiler and the processor have them.
include(CheckCXXCompilerFlag)
foreach(flag -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "HAVE${flag}" have)
  check_cxx_compiler_flag(${flag} ${have})
  if(${have} AND NOT CMAKE_CXX_FLAGS MATCHES "${flag}")
    string(APPEND CMAKE_CXX_FLAGS " ${flag}")
  endif()
endforeach()

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
