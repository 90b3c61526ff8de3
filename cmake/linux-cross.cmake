# Cross-builds for another Linux with Debian's cross compilers. The toolchain
# file of a target sets CMAKE_SYSTEM_PROCESSOR, TRIPLET (the compilers'
# prefix) and QEMU (the qemu-user program for it), then includes this file.
# Programs are linked statically, so qemu-user runs them with no target
# libraries, and every test runs under qemu.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${TRIPLET}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# The dynamically linked qemu of Debian's qemu-user: faketime's preloaded
# library reaches a program under qemu only through qemu itself.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/${QEMU})
