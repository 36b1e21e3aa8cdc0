# Install rules, the CMake package, pkg-config and the Debian package.
#
#   cmake --install build --prefix /usr/local
# installs include/bcd58/{bcd.h,decimal.hpp}, lib/libbcd58.a (or .so), bin/bcd58 and
# bin/bcd58-eval, their man pages, lib/cmake/bcd58/ (find_package(bcd58), target bcd58::bcd58)
# and lib/pkgconfig/bcd58.pc. Every installed path is relative to the prefix, so the tree may be
# moved as a whole.
include(CMakePackageConfigHelpers)

set(BCD58_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/bcd58)

install(TARGETS bcd58 EXPORT bcd58Targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The public C header is bcd/bcd.h in the source tree and bcd58/bcd.h once installed (in the
# tree, include/bcd58/bcd.h forwards to it, so users' code writes "bcd58/bcd.h" in both).
install(FILES ${PROJECT_SOURCE_DIR}/bcd/bcd.h ${PROJECT_SOURCE_DIR}/include/bcd58/decimal.hpp
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/bcd58)
install(TARGETS bcd58_calc bcd58_script RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/man/bcd58.1 ${PROJECT_SOURCE_DIR}/docs/man/bcd58-eval.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md
  ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/docs/reference.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

install(EXPORT bcd58Targets NAMESPACE bcd58:: DESTINATION ${BCD58_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/bcd58Config.cmake.in
  ${PROJECT_BINARY_DIR}/bcd58Config.cmake INSTALL_DESTINATION ${BCD58_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/bcd58ConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/bcd58Config.cmake ${PROJECT_BINARY_DIR}/bcd58ConfigVersion.cmake
  DESTINATION ${BCD58_CMAKE_DIR})

# pkg-config: the prefix is found from the .pc file's own place (${pcfiledir}), so the file is
# right wherever the tree lands. A static library needs the C++ runtime on a C program's link
# line; a shared one brings it itself.
set(BCD58_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH BCD58_PC_TO_PREFIX /prefix/${BCD58_PC_DIR} /prefix)
string(REGEX REPLACE "/$" "" BCD58_PC_TO_PREFIX "${BCD58_PC_TO_PREFIX}")
if(BUILD_SHARED_LIBS)
  set(BCD58_PC_LIBS "-lbcd58")
  set(BCD58_PC_LIBS_PRIVATE "-lstdc++ -lm")
else()
  set(BCD58_PC_LIBS "-lbcd58 -lstdc++ -lm")
  set(BCD58_PC_LIBS_PRIVATE "")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/bcd58.pc.in ${PROJECT_BINARY_DIR}/bcd58.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/bcd58.pc DESTINATION ${BCD58_PC_DIR})

# cpack in the build directory gives the Debian package bcd58-0.2.0-Linux.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_CONTACT "bcd58 developers <bcd58@example.invalid>")
include(CPack)
