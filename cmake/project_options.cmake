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
  # Cross build: header-only libraries come from a folder of links to the
  # Debian headers (see cmake/mingw-w64.cmake); the runtime is linked in
  # statically so that the binaries need no mingw DLLs beside them.
  set(TLVN_WINDOWS_HEADERS "${CMAKE_BINARY_DIR}/windows-headers")
  add_link_options(-static -static-libgcc -static-libstdc++)
else()
  find_package(Boost 1.81 REQUIRED)
endif()
