# Installing like a desktop game: the binary, its launcher entry, icons, AppStream metainfo, man
# page and licence notices under GNUInstallDirs, and a Debian package through CPack
# (scripts/make-package.sh builds it with Debian's hardening flags).
include(GNUInstallDirs)

# Older build folders kept invented pulpblade.example addresses in their caches: drop them for the
# defaults below.
foreach(var PB_HOMEPAGE PB_SCREENSHOT_URL PB_MAINTAINER)
  if("${${var}}" MATCHES "pulpblade\\.example")
    unset(${var} CACHE)
  endif()
endforeach()
set(PB_DESKTOP_ID "com.pulpblade.game" CACHE STRING "Desktop entry, icon and AppStream id (reverse DNS)")
# The game has no public home yet: with no address nothing is named, rather than an invented one.
set(PB_HOMEPAGE "" CACHE STRING "Home page for the package and the AppStream metainfo (empty: none is named)")
set(PB_SCREENSHOT_URL "" CACHE STRING
  "https address where docs/*.jpg are published, for the AppStream metainfo (empty: no screenshots listed)")
# Debian's tools (dch, dh_make) take the maintainer from DEBFULLNAME/DEBEMAIL, else from the login and
# host name: for a package built here, that is the person who built it.
if(DEFINED ENV{DEBEMAIL} AND "$ENV{DEBEMAIL}" MATCHES "<.*>")
  set(pb_default_maintainer "$ENV{DEBEMAIL}")
else()
  set(pb_user "$ENV{LOGNAME}")
  if(NOT pb_user)
    set(pb_user "$ENV{USER}")
  endif()
  if(NOT pb_user)
    execute_process(COMMAND id -un OUTPUT_VARIABLE pb_user OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  set(pb_name "$ENV{DEBFULLNAME}")
  if(NOT pb_name)
    set(pb_name "${pb_user}")
  endif()
  set(pb_mail "$ENV{DEBEMAIL}")
  if(NOT pb_mail)
    cmake_host_system_information(RESULT pb_host QUERY FQDN)
    set(pb_mail "${pb_user}@${pb_host}")
  endif()
  set(pb_default_maintainer "${pb_name} <${pb_mail}>")
endif()
set(PB_MAINTAINER "${pb_default_maintainer}" CACHE STRING "Debian package maintainer, \"Name <address>\"")
set(PB_DEB_REVISION 1 CACHE STRING "Debian revision of the package (its version is <project version>-<revision>)")
set(PB_GAMESDIR games CACHE STRING "Where the binary goes under the prefix (Debian puts games in /usr/games)")
# This release, for the metainfo, the man page and the package's changelog.
set(PB_RELEASE_DATE 2026-12-24)
set(PB_RELEASE_DATE_RFC2822 "Thu, 24 Dec 2026 12:00:00 +0000")
set(PB_DEB_VERSION "${PROJECT_VERSION}-${PB_DEB_REVISION}")

# Launcher icons, painted at build time by the game's own art code.
set(PB_ICON_SIZES 48 64 128 256 512)
add_executable(pulpblade_icon src/tools/IconTool.cpp)
target_compile_options(pulpblade_icon PRIVATE ${PB_WARNINGS})
# It writes its PNGs with stb.
target_link_libraries(pulpblade_icon PRIVATE game ${STB_LIB})
set(pb_icon_dir ${CMAKE_BINARY_DIR}/icons/hicolor)
set(pb_icon_files)
foreach(size ${PB_ICON_SIZES})
  list(APPEND pb_icon_files ${pb_icon_dir}/${size}x${size}/apps/${PB_DESKTOP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${pb_icon_files}
  COMMAND pulpblade_icon ${pb_icon_dir} ${PB_DESKTOP_ID} ${PB_ICON_SIZES}
  DEPENDS pulpblade_icon
  COMMENT "Painting the launcher icons")
add_custom_target(pulpblade_icons ALL DEPENDS ${pb_icon_files})

configure_file(dist/pulpblade.desktop.in ${CMAKE_BINARY_DIR}/dist/${PB_DESKTOP_ID}.desktop @ONLY)
# The metainfo names a home page and screenshots only when there are addresses for them.
file(READ dist/pulpblade.metainfo.xml.in pb_metainfo)
if(NOT PB_HOMEPAGE)
  string(REGEX REPLACE "  <url type=\"homepage\">[^\n]*\n" "" pb_metainfo "${pb_metainfo}")
endif()
if(NOT PB_SCREENSHOT_URL)
  string(REGEX REPLACE "  <screenshots>.*</screenshots>\n" "" pb_metainfo "${pb_metainfo}")
endif()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/dist/${PB_DESKTOP_ID}.metainfo.xml CONTENT "${pb_metainfo}" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS dist/pulpblade.metainfo.xml.in)

# The man page is written by hand (dist/pulpblade.6.in); the man.options test keeps its options and
# --help's the same. Debian wants it and the changelog gzipped without a time stamp (-n).
find_program(GZIP gzip REQUIRED)
set(pb_man ${CMAKE_BINARY_DIR}/dist/pulpblade.6)
set(pb_changelog ${CMAKE_BINARY_DIR}/dist/changelog.Debian)
configure_file(dist/pulpblade.6.in ${pb_man} @ONLY)
configure_file(dist/changelog.Debian.in ${pb_changelog} @ONLY)
add_custom_command(OUTPUT ${pb_man}.gz ${pb_changelog}.gz
  COMMAND ${GZIP} -9nkf ${pb_man} ${pb_changelog}
  DEPENDS ${pb_man} ${pb_changelog}
  COMMENT "Compressing the man page and the changelog")
add_custom_target(pulpblade_docs ALL DEPENDS ${pb_man}.gz ${pb_changelog}.gz)

install(TARGETS pulpblade RUNTIME DESTINATION ${PB_GAMESDIR})
# `cmake --install --strip` and CPack strip the debug information; Debian also wants the .comment and
# .note sections gone, as dh_strip does.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${PB_GAMESDIR}/pulpblade\" COMMAND_ERROR_IS_FATAL ANY)
endif()")
install(FILES ${pb_man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES dist/copyright ${pb_changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES dist/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME pulpblade)
install(FILES ${CMAKE_BINARY_DIR}/dist/${PB_DESKTOP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/dist/${PB_DESKTOP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${PB_ICON_SIZES})
  install(FILES ${pb_icon_dir}/${size}x${size}/apps/${PB_DESKTOP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

set(CPACK_PACKAGE_NAME pulpblade)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${PB_DEB_REVISION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fruit-slicing arcade game")
# Lines of at most 79 columns: Debian's control file puts a space before each.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Fruit, bombs and power-up bananas are thrown into view, and you swipe the\n"
  "mouse or a finger across them to cut them. Three or more fruit cut at once\n"
  "score a combo bonus; a cut bomb costs points or ends the game.\n"
  "\n"
  "Three modes: Classic (three missed fruit and you are out), Arcade (60\n"
  "seconds with bombs and freeze, frenzy and double-score bananas) and Relax\n"
  "(90 seconds of fruit only). Blade and background shops, a local\n"
  "leaderboard and achievements; everything is kept on this computer.\n"
  "\n"
  "It plays with a mouse or a touch screen; a built-in player shows how.")
set(CPACK_PACKAGE_CONTACT "${PB_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
if(PB_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PB_HOMEPAGE}")
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not a linked library, so shlibdeps cannot see it: the text needs a font that fontconfig finds.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core | fonts-dejavu")
include(CPack)

if(PB_TESTS)
  add_test(NAME install.tree COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
    -DPREFIX=${CMAKE_BINARY_DIR}/install-check -DID=${PB_DESKTOP_ID} "-DSIZES=${PB_ICON_SIZES}"
    -DGAMESDIR=${PB_GAMESDIR} -DDOCDIR=${CMAKE_INSTALL_DOCDIR} -P ${CMAKE_CURRENT_LIST_DIR}/CheckInstall.cmake)
  # The man page lists every option of --help, reads without groff warnings and has its sections.
  find_program(GROFF groff)
  if(GROFF)
    add_test(NAME man.options COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-man-page.sh $<TARGET_FILE:pulpblade> ${pb_man})
  else()
    message(STATUS "groff not found: the man page is not checked (Debian: apt-get install groff-base)")
  endif()
  if(PB_SANITIZE)
    set_tests_properties(install.tree PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
    if(GROFF)
      set_tests_properties(man.options PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
    endif()
  endif()
endif()
