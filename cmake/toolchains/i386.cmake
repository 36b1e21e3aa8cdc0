# i386 with the host's GCC in 32-bit mode (g++ -m32), on Debian with lib32stdc++-12-dev,
# libc6-dev-i386 and lib32gcc-12-dev (gcc-multilib conflicts with the other cross compilers).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT "-m32")
set(CMAKE_CXX_FLAGS_INIT "-m32")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")

# Without gcc-multilib there is no /usr/include/asm, which glibc's headers reach through
# <linux/errno.h>. The x86-64 kernel headers serve both word sizes, so a private include
# directory in the build tree links to them.
if(NOT EXISTS /usr/include/asm AND EXISTS /usr/include/x86_64-linux-gnu/asm)
  set(_bcd58_asm_dir "${CMAKE_BINARY_DIR}/i386-include")
  if(NOT EXISTS "${_bcd58_asm_dir}/asm")
    file(MAKE_DIRECTORY "${_bcd58_asm_dir}")
    file(CREATE_LINK /usr/include/x86_64-linux-gnu/asm "${_bcd58_asm_dir}/asm" SYMBOLIC)
  endif()
  string(APPEND CMAKE_C_FLAGS_INIT " -isystem ${_bcd58_asm_dir}")
  string(APPEND CMAKE_CXX_FLAGS_INIT " -isystem ${_bcd58_asm_dir}")
endif()

# Libraries of the host's word size must not be found: only 32-bit ones link.
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
list(APPEND CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu
  /usr/lib/x86_64-linux-gnu/cmake /usr/include/x86_64-linux-gnu)
# pkg-config likewise: only the 32-bit tree, which Debian's lib32 packages leave empty.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/i386-linux-gnu/pkgconfig:/usr/lib32/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
