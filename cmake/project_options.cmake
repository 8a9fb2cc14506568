# Warnings, sanitizers and repository-relative file names for every target of
# ours. Third-party headers come in as SYSTEM includes so their warnings stay out.

add_library(tlvn_warnings INTERFACE)
target_compile_options(tlvn_warnings INTERFACE -Wall -Wextra)

# __FILE__ and std::source_location report paths relative to the repository.
add_compile_options("-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=")

set(TLVN_SANITIZE "" CACHE STRING "Sanitizers: empty, 'address' (ASan+UBSan) or 'thread'")
if(TLVN_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(TLVN_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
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

  add_link_options(-static -static-libgcc -static-libstdc++)
  # Executables and DLLs side by side, so that the programs find SimConnect.dll.
  set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
else()
  find_package(Boost 1.81 REQUIRED)
endif()
