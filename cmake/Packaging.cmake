# Installing like a desktop game: the binary, its launcher entry, icons, AppStream metainfo and man
# page under GNUInstallDirs, and a Debian package through CPack (`cpack -G DEB` in the build folder).
include(GNUInstallDirs)

set(PB_DESKTOP_ID "com.pulpblade.game" CACHE STRING "Desktop entry, icon and AppStream id (reverse DNS)")
set(PB_HOMEPAGE "https://pulpblade.example" CACHE STRING "Home page named in the AppStream metainfo")
set(PB_SCREENSHOT_URL "${PB_HOMEPAGE}/docs" CACHE STRING "Where the README screenshots (docs/) are published")
set(PB_MAINTAINER "Pulp Blade developers <maintainers@pulpblade.example>" CACHE STRING "Debian package maintainer")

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
configure_file(dist/pulpblade.metainfo.xml.in ${CMAKE_BINARY_DIR}/dist/${PB_DESKTOP_ID}.metainfo.xml @ONLY)

# The man page is the game's own --help, so it never drifts from the binary.
find_program(HELP2MAN help2man)
find_program(GZIP gzip)
if(HELP2MAN AND GZIP)
  set(pb_man ${CMAKE_BINARY_DIR}/dist/pulpblade.6)
  add_custom_command(OUTPUT ${pb_man}.gz
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
      ${HELP2MAN} --no-info --section=6 --name "fruit-slicing arcade game" --output=${pb_man} $<TARGET_FILE:pulpblade>
    COMMAND ${GZIP} -9nf ${pb_man}
    DEPENDS pulpblade
    COMMENT "Making the man page from --help")
  add_custom_target(pulpblade_man ALL DEPENDS ${pb_man}.gz)
  install(FILES ${pb_man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(STATUS "help2man or gzip not found: no man page (Debian: apt-get install help2man)")
endif()

install(TARGETS pulpblade RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/dist/${PB_DESKTOP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/dist/${PB_DESKTOP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${PB_ICON_SIZES})
  install(FILES ${pb_icon_dir}/${size}x${size}/apps/${PB_DESKTOP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

set(CPACK_PACKAGE_NAME pulpblade)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fruit-slicing arcade game")
set(CPACK_PACKAGE_DESCRIPTION "Fruit, bombs and power-up bananas are thrown into view and you swipe the mouse or a \
finger to cut them, in three modes (Classic, Arcade, Relax), with combos, power-ups, blade and theme shops, a local \
leaderboard and achievements.")
set(CPACK_PACKAGE_CONTACT "${PB_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PB_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not a linked library, so shlibdeps cannot see it: the text needs a font that fontconfig finds.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core | fonts-dejavu")
include(CPack)

if(PB_TESTS)
  if(HELP2MAN AND GZIP)
    set(pb_check_man ON)
  endif()
  add_test(NAME install.tree COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
    -DPREFIX=${CMAKE_BINARY_DIR}/install-check -DID=${PB_DESKTOP_ID} "-DSIZES=${PB_ICON_SIZES}" -DMAN=${pb_check_man}
    -P ${CMAKE_CURRENT_LIST_DIR}/CheckInstall.cmake)
  if(PB_SANITIZE)
    set_tests_properties(install.tree PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
endif()
