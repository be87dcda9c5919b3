# Builds the Windows program on Debian with the mingw-w64 cross compilers:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/windows-x64.cmake
#   cmake --build build-windows
# ctest then runs the Windows test programs through wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The POSIX thread model: std::thread and std::mutex exist (GCC 12's win32 model has none);
# its runtime is linked statically, with the C++ one (see the top CMakeLists.txt).
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# wine64 runs the 64-bit programs; the wine command (package wine) finds it.
find_program(QUADH_WINE wine)
if(QUADH_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${QUADH_WINE})
endif()
