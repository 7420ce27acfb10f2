# Run at every build (cmake -P): writes the source revision into the header that the simulation
# version is computed from, so two engines built from different revisions refuse each other.
# Outside a git checkout the revision is forty zeros. The header is only rewritten when the
# revision changed, so an unchanged tree rebuilds nothing.
# Inputs: SRC (the source tree), OUT (the header to write), GIT (the git program, may be empty).
set(rev "")
if(GIT)
  execute_process(COMMAND ${GIT} rev-parse HEAD WORKING_DIRECTORY ${SRC}
                  OUTPUT_VARIABLE rev RESULT_VARIABLE rc ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    set(rev "")
  endif()
endif()
string(TOLOWER "${rev}" rev)
if(NOT rev MATCHES "^[0-9a-f]+$")
  set(rev "")
endif()
string(LENGTH "${rev}" len)
if(NOT len EQUAL 40)
  set(rev "0000000000000000000000000000000000000000")
endif()
set(text "// Written by the build from the source revision; do not edit.\n#pragma once\n#define QV7_SIM_BUILD_ID \"${rev}\"\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
