# A Linux target with Debian's cross compiler for the triplet BCD58_CROSS_TRIPLET
# (g++-aarch64-linux-gnu, g++-s390x-linux-gnu, ...): libraries and headers only from the
# target's tree under /usr/<triplet>, and the programs run under qemu-user with that tree.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${BCD58_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${BCD58_CROSS_TRIPLET}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${BCD58_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${CMAKE_SYSTEM_PROCESSOR} -L /usr/${BCD58_CROSS_TRIPLET})
set(ENV{PKG_CONFIG_LIBDIR}
  /usr/lib/${BCD58_CROSS_TRIPLET}/pkgconfig:/usr/${BCD58_CROSS_TRIPLET}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
