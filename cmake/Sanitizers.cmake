# VORVEL_SANITIZE=address,undefined (or thread) builds everything with those
# sanitizers, in a build folder of its own (scripts/test-sanitized.sh).
# Undefined behaviour fails the test that reaches it instead of printing a
# line in a log nobody reads; the frame pointers give whole stack traces.
set(VORVEL_SANITIZE "" CACHE STRING "Sanitizers to build with, as -fsanitize= takes them (address,undefined; thread)")
if(VORVEL_SANITIZE)
  set(vorvel_sanitize_flags -fsanitize=${VORVEL_SANITIZE} -fno-omit-frame-pointer)
  if(VORVEL_SANITIZE MATCHES "undefined")
    list(APPEND vorvel_sanitize_flags -fno-sanitize-recover=undefined)
  endif()
  add_compile_options(${vorvel_sanitize_flags})
  add_link_options(${vorvel_sanitize_flags})
  message(STATUS "Sanitizers: ${VORVEL_SANITIZE}")
endif()
