# wasm32 with emscripten (Debian's is at /usr/share/emscripten; $EMSCRIPTEN names another).
# The programs are built to run under node: the wasm inside the one .js file, which node 20
# cannot fetch from beside it, the host's files reachable (the net reads its digest file), and
# the exit status of main passed on.
if(DEFINED ENV{EMSCRIPTEN})
  set(_bcd58_emscripten "$ENV{EMSCRIPTEN}")
else()
  set(_bcd58_emscripten /usr/share/emscripten)
endif()
include("${_bcd58_emscripten}/cmake/Modules/Platform/Emscripten.cmake")
# No library of the host is one of the target's: pkg-config looks only in the sysroot.
set(ENV{PKG_CONFIG_LIBDIR} "${EMSCRIPTEN_SYSROOT}/local/lib/pkgconfig:${EMSCRIPTEN_SYSROOT}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(CMAKE_EXE_LINKER_FLAGS_INIT
  "-sNODERAWFS=1 -sSINGLE_FILE=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1")
