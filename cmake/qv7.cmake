# qv7_unity(TARGET [BATCH n]): compiles the target's sources QV7_UNITY_BATCH (or n) at a time in
# one translation unit, so that the headers and inline code they share are compiled once a batch
# instead of once a file: a clean build spends most of its time there. Every .cpp therefore keeps
# its file-local names its own. QV7_UNITY_SCAN puts each target in a single batch, which shows
# every clash of names at once whatever the batches later hold.
function(qv7_unity target)
  cmake_parse_arguments(arg "" "BATCH" "" ${ARGN})
  if(NOT QV7_UNITY)
    return()
  endif()
  set(batch ${QV7_UNITY_BATCH})
  if(arg_BATCH)
    set(batch ${arg_BATCH})
  endif()
  if(QV7_UNITY_SCAN)
    set(batch 0)
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
endfunction()

# qv7_unity_by_name(TARGET): orders the target's sources by file name, then by path, before they
# are batched. The game layer's files share batches by name, whatever subsystem folder holds
# them: a file moved to another folder keeps its batch, so its file-local names meet the same
# neighbours and no call in it resolves to another batch member's overload.
function(qv7_unity_by_name target)
  get_target_property(sources ${target} SOURCES)
  set(keyed)
  foreach(path IN LISTS sources)
    get_filename_component(name ${path} NAME)
    list(APPEND keyed "${name}|${path}")
  endforeach()
  list(SORT keyed)
  list(TRANSFORM keyed REPLACE "^[^|]*\\|" "")
  set_property(TARGET ${target} PROPERTY SOURCES ${keyed})
endfunction()

# qv7_layer(NAME DIRS DEPS...): one static library for a layer, made of every .cpp under its
# folders except the entry point. A layer with no sources yet is an interface library, so
# that the layers above can already name it.
function(qv7_layer name dirs)
  set(sources)
  foreach(dir IN LISTS dirs)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/app/main\\.cpp$")
  if(sources)
    add_library(${name} STATIC ${sources})
    qv7_unity(${name})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# qv7_test_code(TARGET [BODIES]): code that only tests run (test bodies, fixture writers) needs
# neither -O2 nor, in the sanitizer build, instrumentation of its own: the sanitizers are there for
# the libraries under test, which stay instrumented, and the runtime still checks every allocation.
# Instrumenting the large test bodies doubled the sanitizer build's time.
# The writers that build game files for the tests keep -O1, since they do real work at run time;
# test bodies (BODIES) mostly call into the libraries and are compiled without optimisation, which
# takes a half to a third of the time of -O1 and makes no measurable difference to the tests.
# Test bodies carry no debug information either (a tenth less time): a failed expectation names
# its file and line itself, and only a crash inside a body itself loses the line numbers of that
# body's frames in a backtrace or a sanitizer report (the libraries' frames keep theirs).
# QV7_SANITIZED tells such code that it runs in the sanitizer build (the compiler's own macros
# are off with the instrumentation), so that a long match can play a shorter prefix there.
function(qv7_test_code target)
  cmake_parse_arguments(arg "BODIES" "" "" ${ARGN})
  if(arg_BODIES)
    target_compile_options(${target} PRIVATE -O0 -g0)
  else()
    target_compile_options(${target} PRIVATE -O1)
  endif()
  if(QV7_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=all)
    target_compile_definitions(${target} PRIVATE QV7_SANITIZED=1)
  endif()
endfunction()

# qv7_import_test_code(TARGET): TARGET as the archive of test code of that name which the build in
# QV7_TEST_BODIES_FROM compiled (into its folder test_bodies/).
function(qv7_import_test_code target)
  set(archive ${QV7_TEST_BODIES_FROM}/test_bodies/lib${target}.a)
  if(NOT EXISTS ${archive})
    message(FATAL_ERROR "QV7_TEST_BODIES_FROM: ${archive} is missing: build the tests of that folder first")
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${archive})
endfunction()

# qv7_test_library(TARGET SOURCES files... LIBS libs...): a static library of test code (fixture
# writers, the synthetic folder's writers, stand-ins), compiled as qv7_test_code says. Such code is
# instrumented in no build, so with QV7_TEST_BODIES_FROM the sanitizer build links the plain
# build's archive of it, as it links that build's test bodies, instead of compiling it again.
function(qv7_test_library target)
  cmake_parse_arguments(arg "" "" "SOURCES;LIBS" ${ARGN})
  if(QV7_TEST_BODIES_FROM)
    qv7_import_test_code(${target})
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${arg_LIBS})
  else()
    add_library(${target} STATIC ${arg_SOURCES})
    set_target_properties(${target} PROPERTIES ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test_bodies)
    qv7_unity(${target})
    qv7_test_code(${target})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${arg_LIBS})
  endif()
endfunction()
