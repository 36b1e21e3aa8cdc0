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

# The man pages and the changelogs are installed compressed (gzip -9n: no name and no time
# stamp, so the files are the same in every build), as Debian's policy wants them.
find_program(BCD58_GZIP gzip)
if(NOT BCD58_GZIP)
  message(FATAL_ERROR "gzip is needed for the man pages and the changelogs")
endif()
set(bcd58_gzipped "")
function(bcd58_gzip source target)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${target}
    COMMAND ${BCD58_GZIP} -9n -c ${source} > ${PROJECT_BINARY_DIR}/${target}
    DEPENDS ${source} VERBATIM)
  set(bcd58_gzipped ${bcd58_gzipped} ${PROJECT_BINARY_DIR}/${target} PARENT_SCOPE)
endfunction()
bcd58_gzip(${PROJECT_SOURCE_DIR}/docs/man/bcd58.1 bcd58.1.gz)
bcd58_gzip(${PROJECT_SOURCE_DIR}/docs/man/bcd58-eval.1 bcd58-eval.1.gz)
bcd58_gzip(${PROJECT_SOURCE_DIR}/CHANGELOG.md changelog.gz)

# The Debian package: its maintainer, its revision and the copyright file, in the machine-readable
# form, with the license text of LICENSE.
set(BCD58_MAINTAINER "bcd58 maintainers <maintainers@users.noreply.c-seed-80c31819.example>")
set(BCD58_DEB_RELEASE 1)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE bcd58_license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" bcd58_copyright_line "${bcd58_license}")
set(BCD58_COPYRIGHT "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^.*Copyright [^\n]*\n\n" "" bcd58_license "${bcd58_license}")
string(STRIP "${bcd58_license}" bcd58_license)
string(REPLACE "\n\n" "\n.\n" bcd58_license "${bcd58_license}")
string(REPLACE "\n" "\n " BCD58_LICENSE_TEXT " ${bcd58_license}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in
  ${PROJECT_BINARY_DIR}/changelog.Debian @ONLY)
bcd58_gzip(${PROJECT_BINARY_DIR}/changelog.Debian changelog.Debian.gz)
add_custom_target(bcd58_gzipped ALL DEPENDS ${bcd58_gzipped})
# The files only a Debian package has go with the prefix /usr alone (make deb).
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  install(FILES ${PROJECT_BINARY_DIR}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME bcd58)
endif()

install(FILES ${PROJECT_BINARY_DIR}/bcd58.1.gz ${PROJECT_BINARY_DIR}/bcd58-eval.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/reference.md
  ${PROJECT_BINARY_DIR}/changelog.gz ${PROJECT_BINARY_DIR}/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Debian keeps the license in the copyright file alone.
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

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

# cpack in the build directory gives the Debian package bcd58_0.2.0-1_amd64.deb (Debian's
# name, version and architecture), with its Depends worked out by dpkg-shlibdeps (Debian:
# dpkg-dev) from the programs' shared libraries. `make deb` configures the build for it with
# the prefix /usr, so that the library and bcd58.pc land in Debian's multiarch directory
# (/usr/lib/x86_64-linux-gnu).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_CONTACT "${BCD58_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BCD58_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${BCD58_DEB_RELEASE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "decimal floating point with 58 digits, and a calculator")
# CPack puts the summary first and indents the lines below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "bcd58 is a decimal floating-point math library with 58
significant digits and a four-digit exponent, in 32-byte packed-BCD records:
arithmetic, roots, the circular, hyperbolic, logarithmic and exponential
functions and their inverses, and Gamma.

The package holds the C header and the C++ value type, the static library with
its CMake package and pkg-config file, and two calculators: bcd58, the
dialogue, and bcd58-eval, for scripts and everyday use at a terminal.")
set(CPACK_STRIP_FILES ON)
include(CPack)
