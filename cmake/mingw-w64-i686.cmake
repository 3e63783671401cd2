# Cross-compiling for 32-bit Windows with Debian's mingw-w64 (i686).
#
# - The win32 thread model compiler is preferred: nothing here starts threads,
#   and it needs no winpthread run-time.
# - Everything links statically (-static, static libgcc and libstdc++, zlib's
#   static archive), so the executables import only DLLs that Windows itself
#   ships (KERNEL32, USER32, GDI32, WINMM, msvcrt).
# - Headers and libraries come from the mingw-w64 sysroot only; programs
#   (the compiler, python, Wine) from the host. The one exception is the
#   header-only libraries (CLI11, nlohmann-json): the build takes them from
#   the host's BRINO_HOST_INCLUDE_DIR through a directory of links to just
#   them (cmake/HeaderLibraries.cmake), never the whole host include tree.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(BRINO_MINGW_TRIPLE i686-w64-mingw32)
find_program(CMAKE_CXX_COMPILER NAMES ${BRINO_MINGW_TRIPLE}-g++-win32 ${BRINO_MINGW_TRIPLE}-g++
             REQUIRED)
# The C compiler builds the C libraries of brino-make (libspng, libimagequant).
find_program(CMAKE_C_COMPILER NAMES ${BRINO_MINGW_TRIPLE}-gcc-win32 ${BRINO_MINGW_TRIPLE}-gcc)
find_program(CMAKE_RC_COMPILER NAMES ${BRINO_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${BRINO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(BRINO_HOST_INCLUDE_DIR /usr/include)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# libz.a, never the import library of zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)
