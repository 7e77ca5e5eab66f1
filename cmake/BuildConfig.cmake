# Build settings the code reads, in one generated header instead of compile definitions:
# pb_build_config(TARGET) writes <build>/generated/pb_config.h from pb_config.h.in and gives TARGET,
# and whatever links it, that folder.

# Links that leave the game: build configuration, not code.
set(PB_STORE_HOST "play.google.com" CACHE STRING "Host of the app store's details page")
set(PB_APP_ID "com.pulpblade.game" CACHE STRING "Application identifier in the store link")
set(PB_PRODUCT_NAME "Pulp Blade" CACHE STRING "Product name in the share text")
set(PB_PRIVACY_URL "" CACHE STRING "Address of the privacy page (empty: the game explains it in its settings)")

set(PB_BUILD_CONFIG_TEMPLATE "${CMAKE_CURRENT_LIST_DIR}/pb_config.h.in")

function(pb_build_config target)
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/generated")
  configure_file("${PB_BUILD_CONFIG_TEMPLATE}" "${dir}/pb_config.h" @ONLY)
  target_include_directories(${target} PUBLIC "${dir}")
endfunction()
