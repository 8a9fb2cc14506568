# tlvn_add_gtest(<name> [LINUX_ONLY] SOURCES <files...> LIBS <targets...>
#                [LABELS <labels...>])
# One GoogleTest executable, linked with the shared test support. On Linux
# its cases are listed to CTest one by one; in the Windows cross build the
# executable is one CTest test, run under wine through the toolchain's
# emulator. LINUX_ONLY leaves it out of the Windows build.
# LABELS go on every Linux case, and the executable joins the target
# tlvn_label_<label>, so that a labelled selection builds only what it runs.
include(GoogleTest)
set(TLVN_TEST_POSIX_ENV "${CMAKE_CURRENT_LIST_DIR}/windows/posix_env.hpp")
function(tlvn_add_gtest name)
  cmake_parse_arguments(ARG "LINUX_ONLY" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(ARG_LINUX_ONLY AND WIN32)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  foreach(label IN LISTS ARG_LABELS)
    if(NOT TARGET tlvn_label_${label})
      add_custom_target(tlvn_label_${label})
    endif()
    add_dependencies(tlvn_label_${label} ${name})
  endforeach()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tlvn_test_support tlvn_warnings GTest::gtest GTest::gtest_main)
  if(WIN32)
    # Test programs stay out of bin/, the folder a user installs; wine finds
    # the DLLs of bin/ through WINEPATH.
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin/tests")
    # The libraries under test keep the release flags; the test code itself
    # builds at -O1, which roughly halves its compile time.
    target_compile_options(${name} PRIVATE -O1 "SHELL:-include ${TLVN_TEST_POSIX_ENV}")
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "WINEPATH=Z:${CMAKE_BINARY_DIR}/bin")
  else()
    set(properties "")
    if(ARG_LABELS)
      set(properties PROPERTIES LABELS "${ARG_LABELS}")
    endif()
    # Parameter values stay out of the names: printed as bytes they run to
    # hundreds of columns, and differ from run to run.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30 NO_PRETTY_TYPES NO_PRETTY_VALUES
                         ${properties})
  endif()
endfunction()
