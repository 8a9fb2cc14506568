# The demo's one-off build compiles each library as a few large files
# (CMAKE_UNITY_BUILD), so that the standard, Boost and product headers are
# parsed once per batch rather than once per file. The sanitizer and Windows
# presets, which ./run.sh test builds from scratch, batch up to 16 files
# (CMakePresets.json), so that nearly every target is one batch; the debug and release presets leave it off, so
# that there every file still has to compile on its own.
if(CMAKE_UNITY_BUILD)
  # Each file of a batch is an included file there, and GCC warns about every
  # type of it that holds a type from its anonymous namespace.
  add_compile_options($<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU>>:-Wno-subobject-linkage>)
endif()

# Takes files out of target's batches; each is compiled on its own. A target
# this build does not define (tests off, Linux only) is passed over.
function(tlvn_build_alone target)
  if(NOT TARGET ${target})
    return()
  endif()
  list(TRANSFORM ARGN PREPEND "${PROJECT_SOURCE_DIR}/" OUTPUT_VARIABLE files)
  set_source_files_properties(${files} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# Called once every target is defined. The files named define a file-local
# name that another file of their library defines too, or (the public headers
# test) look at what was included before them.
function(tlvn_unity_build_exceptions)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  tlvn_build_alone(tlvn_base base/src/stdout_lines.cpp)
  tlvn_build_alone(tlvn_sim_types tlvn_link/src/sim_types/ai_craft_data.cpp)
  tlvn_build_alone(tlvn_base_tests tests/base/stdout_lines_test.cpp)
  tlvn_build_alone(flightwire_sdk_tests tests/flightwire-sdk/public_headers_test.cpp)
endfunction()
