# Warnings, sanitizers and repository-relative file names for every target of
# ours. Third-party headers come in as SYSTEM includes so their warnings stay out.

add_library(tlvn_warnings INTERFACE)
target_compile_options(tlvn_warnings INTERFACE -Wall -Wextra)
# The build is warning-free; the test run keeps it so.
option(TLVN_WARNINGS_AS_ERRORS "Our own warnings fail the build" OFF)
if(TLVN_WARNINGS_AS_ERRORS)
  target_compile_options(tlvn_warnings INTERFACE -Werror)
endif()

# __FILE__ and std::source_location report paths relative to the repository,
# also where ccache (with its base_dir set) hands the compiler a source path
# relative to the build folder.
add_compile_options("-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=")
file(RELATIVE_PATH tlvn_source_from_build "${CMAKE_BINARY_DIR}" "${CMAKE_SOURCE_DIR}")
string(REGEX REPLACE "/$" "" tlvn_source_from_build "${tlvn_source_from_build}")
if(tlvn_source_from_build)
  add_compile_options("-fmacro-prefix-map=${tlvn_source_from_build}/=")
endif()

set(TLVN_SANITIZE "" CACHE STRING "Sanitizers: empty, 'address' (ASan+UBSan) or 'thread'")
# Sanitizer builds run the whole test suite: unoptimised, the coroutine and
# Beast units compile in little more than half the time they take at -O1; -g1 keeps line numbers in reports at a
# fraction of the debug info, and every report stops the process so that none
# is lost in a passing test.
set(tlvn_sanitize_common -O0 -g1 -fno-omit-frame-pointer)
# A sanitized test program starts once per test case; linked at a fixed
# address it has no million relocations to apply first, and starts in half
# the time. gold links these large programs in about half the time of ld.
if(NOT TLVN_SANITIZE STREQUAL "")
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie> -fuse-ld=gold)
endif()
if(TLVN_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all ${tlvn_sanitize_common})
  add_link_options(-fsanitize=address,undefined)
  # With both runtimes shared, GCC's UBSan ignores log_path and reports only
  # on standard error; linked into each program it writes the report file.
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-static-libubsan>)
elseif(TLVN_SANITIZE STREQUAL "thread")
  # Asio's handler calls use atomic_thread_fence, which TSan does not model;
  # GCC would say so at each of the hundreds of places it is inlined.
  add_compile_options(-fsanitize=thread -Wno-tsan ${tlvn_sanitize_common})
  add_link_options(-fsanitize=thread)
elseif(NOT TLVN_SANITIZE STREQUAL "")
  message(FATAL_ERROR "unknown TLVN_SANITIZE value '${TLVN_SANITIZE}'")
endif()

find_package(Threads REQUIRED)

if(WIN32)
  # Cross build: the header-only libraries come from a folder that holds only
  # links to the Debian headers, so that no other host header leaks in; the
  # runtime is linked in statically so that the binaries need no mingw DLLs.
  set(TLVN_WINDOWS_HEADERS "${CMAKE_BINARY_DIR}/windows-headers")
  file(MAKE_DIRECTORY "${TLVN_WINDOWS_HEADERS}")
  foreach(dir boost spdlog fmt nlohmann)
    if(NOT EXISTS "/usr/include/${dir}")
      message(FATAL_ERROR "/usr/include/${dir} is missing; install its Debian package")
    endif()
    file(CREATE_LINK "/usr/include/${dir}" "${TLVN_WINDOWS_HEADERS}/${dir}" SYMBOLIC)
  endforeach()

  add_library(tlvn_windows_headers INTERFACE)
  target_include_directories(tlvn_windows_headers SYSTEM INTERFACE "${TLVN_WINDOWS_HEADERS}")
  target_compile_definitions(tlvn_windows_headers INTERFACE
    SPDLOG_HEADER_ONLY FMT_HEADER_ONLY _WIN32_WINNT=0x0A00 WIN32_LEAN_AND_MEAN NOMINMAX)
  target_link_libraries(tlvn_windows_headers INTERFACE ws2_32 mswsock)

  # The same target names as the Linux packages give, so that the component
  # files need no Windows case: Boost and nlohmann-json are header-only, and
  # find_package of nlohmann_json is answered from the build folder instead
  # of the host's package files, which the toolchain's find root hides.
  add_library(Boost::headers ALIAS tlvn_windows_headers)
  add_library(tlvn_windows_nlohmann_json INTERFACE)
  target_include_directories(tlvn_windows_nlohmann_json SYSTEM INTERFACE "${TLVN_WINDOWS_HEADERS}")
  add_library(nlohmann_json::nlohmann_json ALIAS tlvn_windows_nlohmann_json)
  set(CMAKE_FIND_PACKAGE_REDIRECTS_DIR "${CMAKE_BINARY_DIR}/windows-packages")
  file(WRITE "${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/nlohmann_json-config.cmake"
    "# nlohmann_json::nlohmann_json is defined by cmake/project_options.cmake.\n")
  file(STRINGS /usr/include/nlohmann/detail/abi_macros.hpp nlohmann_version_lines
    REGEX "^#define NLOHMANN_JSON_VERSION_(MAJOR|MINOR|PATCH) ")
  set(nlohmann_version "")
  foreach(line IN LISTS nlohmann_version_lines)
    string(REGEX MATCH "[0-9]+" part "${line}")
    list(APPEND nlohmann_version "${part}")
  endforeach()
  list(JOIN nlohmann_version "." nlohmann_version)
  file(WRITE "${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/nlohmann_json-config-version.cmake"
    "set(PACKAGE_VERSION ${nlohmann_version})\n"
    "if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)\n"
    "  set(PACKAGE_VERSION_COMPATIBLE FALSE)\n"
    "else()\n"
    "  set(PACKAGE_VERSION_COMPATIBLE TRUE)\n"
    "endif()\n")

  # zlib too, so that no zlib1.dll has to travel with the programs.
  set(ZLIB_USE_STATIC_LIBS ON)
  add_link_options(-static -static-libgcc -static-libstdc++)
  # Executables and DLLs side by side, so that the programs find SimConnect.dll.
  set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
else()
  find_package(Boost 1.81 REQUIRED)
endif()
