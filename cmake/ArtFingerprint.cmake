# A fingerprint of the art code, made at build time: the on-disk art cache is keyed by it (with the
# version), so a build whose painting code changed never shows art an older build painted.
#
# Included from a CMakeLists: pb_art_fingerprint(TARGET) gives TARGET the generated header
# "ArtFingerprint.h" (PB_ART_FINGERPRINT), remade whenever a file under src/assets changes.
# Run as a script (cmake -DSRC=… -DOUT=… -P): writes that header, touching it only when it changes.

if(CMAKE_SCRIPT_MODE_FILE)
  file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*.cpp" "${SRC}/*.h")
  list(SORT files)
  set(all "")
  foreach(f IN LISTS files)
    file(SHA256 "${SRC}/${f}" h)
    string(APPEND all "${f} ${h}\n")
  endforeach()
  string(SHA256 fingerprint "${all}")
  string(SUBSTRING "${fingerprint}" 0 16 fingerprint)
  set(content "#pragma once\n// Made by cmake/ArtFingerprint.cmake from the art code.\n#define PB_ART_FINGERPRINT \"${fingerprint}\"\n")
  set(old "")
  if(EXISTS "${OUT}")
    file(READ "${OUT}" old)
  endif()
  if(NOT old STREQUAL content)
    file(WRITE "${OUT}" "${content}")
  endif()
  return()
endif()

set(PB_ART_FINGERPRINT_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

function(pb_art_fingerprint target source_root)
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/generated")
  set(header "${dir}/ArtFingerprint.h")
  file(GLOB_RECURSE art_code CONFIGURE_DEPENDS "${source_root}/src/assets/*.cpp" "${source_root}/src/assets/*.h")
  add_custom_command(OUTPUT "${header}"
    COMMAND ${CMAKE_COMMAND} -DSRC=${source_root}/src/assets -DOUT=${header} -P ${PB_ART_FINGERPRINT_SCRIPT}
    DEPENDS ${art_code} ${PB_ART_FINGERPRINT_SCRIPT}
    COMMENT "Fingerprinting the art code" VERBATIM)
  target_sources(${target} PRIVATE "${header}")
  target_include_directories(${target} PRIVATE "${dir}")
endfunction()
