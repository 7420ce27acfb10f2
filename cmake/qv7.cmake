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
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# qv7_test_code(TARGET): code that only tests run (test bodies, fixture writers) needs neither
# -O2 nor, in the sanitizer build, instrumentation of its own: the sanitizers are there for the
# libraries under test, which stay instrumented, and the runtime still checks every allocation.
# Instrumenting the large test bodies doubled the sanitizer build's time.
function(qv7_test_code target)
  target_compile_options(${target} PRIVATE -O1)
  if(QV7_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=all)
  endif()
endfunction()
