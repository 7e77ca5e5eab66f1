# Build settings the code reads, in one generated header instead of compile definitions:
# pb_build_config(TARGET) writes <build>/generated/pb_config.h from pb_config.h.in and gives TARGET,
# and whatever links it, that folder.

# Links that leave the game: build configuration, not code.
set(PB_PRODUCT_NAME "Pulp Blade" CACHE STRING "Product name in the share text")
set(PB_PRIVACY_URL "" CACHE STRING "Address of the privacy page (empty: the game explains it in its settings)")

# The game's home page, for Share and Rate: the web address of the checkout's origin when it has one
# on a public forge, else none (Share then sends the text alone and Rate is not offered). No address
# is made up: a link that leads nowhere is worse than none.
set(pb_default_home "")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C "${CMAKE_CURRENT_LIST_DIR}/.." remote get-url origin
    OUTPUT_VARIABLE pb_origin OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE pb_origin_status)
  # https://host/owner/name(.git) or git@host:owner/name(.git), on a host that serves web pages.
  if(pb_origin_status EQUAL 0 AND pb_origin MATCHES "^(https://|git@)(github\\.com|gitlab\\.com|codeberg\\.org)[:/]([A-Za-z0-9_.-]+/[A-Za-z0-9_.-]+)$")
    set(pb_default_home "https://${CMAKE_MATCH_2}/${CMAKE_MATCH_3}")
    string(REGEX REPLACE "\\.git$" "" pb_default_home "${pb_default_home}")
  endif()
endif()
set(PB_SHARE_URL "${pb_default_home}" CACHE STRING "Address that Share sends (https; empty: the text alone)")
set(PB_RATE_URL "${pb_default_home}" CACHE STRING "Address that Rate opens (https; empty: no Rate button)")
foreach(url PB_SHARE_URL PB_RATE_URL)
  if(NOT ${url} STREQUAL "" AND NOT ${url} MATCHES "^https://[^\" \\]+$")
    message(FATAL_ERROR "${url} must be an https address without spaces or quotes: ${${url}}")
  endif()
endforeach()
# The browser build (web/CMakeLists.txt) sets this to 1 before including this file.
if(NOT DEFINED PB_IN_BROWSER)
  set(PB_IN_BROWSER 0)
endif()

set(PB_BUILD_CONFIG_TEMPLATE "${CMAKE_CURRENT_LIST_DIR}/pb_config.h.in")

function(pb_build_config target)
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/generated")
  configure_file("${PB_BUILD_CONFIG_TEMPLATE}" "${dir}/pb_config.h" @ONLY)
  target_include_directories(${target} PUBLIC "${dir}")
endfunction()
