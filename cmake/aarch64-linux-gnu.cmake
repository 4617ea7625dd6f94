# Cross-builds for 64-bit ARM Linux with Debian's cross compiler (g++-aarch64-linux-gnu), and runs what the build
# and CTest execute under qemu-user, with the ARM system libraries that the cross compiler's packages install.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# KESTRILO_ARM64_SYSROOT in the environment names a whole arm64 system tree (with Qt) to build against and run in
# instead; the environment reaches CMake's test compilations as well.
if(DEFINED ENV{KESTRILO_ARM64_SYSROOT})
    set(CMAKE_SYSROOT $ENV{KESTRILO_ARM64_SYSROOT})
    set(CMAKE_FIND_ROOT_PATH $ENV{KESTRILO_ARM64_SYSROOT})
    set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L $ENV{KESTRILO_ARM64_SYSROOT})
else()
    set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
    set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

