# ctest: installs the build into a scratch prefix and checks what a desktop expects to find there,
# validating the launcher entry and the AppStream metainfo with Debian's own tools.
# cmake -DBUILD_DIR=... -DPREFIX=... -DID=... -DSIZES=... -DGAMESDIR=... -DDOCDIR=... -P CheckInstall.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()

set(expected ${GAMESDIR}/pulpblade share/applications/${ID}.desktop share/metainfo/${ID}.metainfo.xml
  share/man/man6/pulpblade.6.gz ${DOCDIR}/copyright ${DOCDIR}/changelog.Debian.gz)
foreach(size ${SIZES})
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${ID}.png)
endforeach()
foreach(f ${expected})
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

foreach(size ${SIZES})
  # A PNG's width and height sit at bytes 16..23 of its header.
  file(READ ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${ID}.png head LIMIT 24 HEX)
  string(SUBSTRING "${head}" 32 16 dims)
  math(EXPR w "0x${dims}" OUTPUT_FORMAT DECIMAL)  # both fields read as one number
  math(EXPR want "(${size} << 32) + ${size}")
  if(NOT w EQUAL want)
    message(FATAL_ERROR "the ${size}x${size} icon has another size (${dims})")
  endif()
endforeach()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${PREFIX}/share/applications/${ID}.desktop
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${out}")
  endif()
else()
  message(WARNING "desktop-file-validate not found (Debian: desktop-file-utils); entry not validated")
endif()
file(READ ${PREFIX}/share/applications/${ID}.desktop entry)
if(NOT entry MATCHES "\nCategories=Game;ArcadeGame;\n")
  message(FATAL_ERROR "the launcher entry is not in Game;ArcadeGame;")
endif()

find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net --pedantic ${PREFIX}/share/metainfo/${ID}.metainfo.xml
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate: ${out}")
  endif()
else()
  message(WARNING "appstreamcli not found (Debian: appstream); metainfo not validated")
endif()

execute_process(COMMAND ${PREFIX}/${GAMESDIR}/pulpblade --version RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^pulpblade ")
  message(FATAL_ERROR "the installed binary does not start: ${out}")
endif()
file(REMOVE_RECURSE ${PREFIX})
