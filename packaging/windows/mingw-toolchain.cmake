# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (GCC 12, the
# posix thread model: std::thread and std::mutex need it).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TOBBELWERK_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TOBBELWERK_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOBBELWERK_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TOBBELWERK_MINGW}-windres)
# Libraries and headers come from mingw-w64's own tree and from the folder
# the build script installs Qt and libzip into; programs run on the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${TOBBELWERK_MINGW} $ENV{TOBBELWERK_WIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
