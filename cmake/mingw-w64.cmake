# Cross build for 64-bit Windows with mingw-w64. The POSIX threads variant of
# the compilers is needed for std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TLVN_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TLVN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TLVN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TLVN_MINGW_TRIPLE}-windres)

# Libraries (zlib from libz-mingw-w64-dev) only from the mingw root; programs
# such as the build tools from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${TLVN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest runs the test programs under wine (scripts/windows-wine.sh picks the
# wine binary and the prefix).
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../scripts/windows-wine.sh")
