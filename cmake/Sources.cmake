# What each library is built from, for the desktop build (CMakeLists.txt) and the browser build
# (web/CMakeLists.txt) alike, so a new source file is picked up by both without a second edit.
#
# The engine is a core and its back ends. Each back end owns one folder under src/engine and is a
# library of its own that links its third-party library privately: the core links none of them, and
# a build picks its back ends by which of these libraries it links.
#   bullet      physics/bullet  Bullet; the physics API (physics/*.h) is implemented there, since
#                               colliders and bodies are nothing but their Bullet side
#   gl          render/gl       OpenGL through libepoxy (WebGL2 in the browser)
#   openal      audio/openal    OpenAL Soft
#   sdl         platform/sdl    SDL2: window, events, clock, and the desktop calls (browser, clipboard)
#   ttf         ui/ttf          SDL2_ttf; the Text component rasterises through it
#   fontconfig  ui/fontconfig   fontconfig, finding the font files (the browser build has its own)
#   store       store           SQLite. The settings store is the only SQLite user and the game keeps
#                               its records through it; its own library keeps SQLite out of the core.
# stb has no engine user: the game (text sprites), the app (screenshots) and the tools link it.
get_filename_component(PB_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

set(PB_ENGINE_BACKENDS bullet gl openal sdl ttf fontconfig store)
set(PB_ENGINE_bullet_DIR physics/bullet)
set(PB_ENGINE_gl_DIR render/gl)
set(PB_ENGINE_openal_DIR audio/openal)
set(PB_ENGINE_sdl_DIR platform/sdl)
set(PB_ENGINE_ttf_DIR ui/ttf)
set(PB_ENGINE_fontconfig_DIR ui/fontconfig)
set(PB_ENGINE_store_DIR store)

file(GLOB_RECURSE PB_ENGINE_CORE_SOURCES CONFIGURE_DEPENDS ${PB_SOURCE_ROOT}/src/engine/*.cpp)
foreach(backend ${PB_ENGINE_BACKENDS})
  file(GLOB_RECURSE PB_ENGINE_${backend}_SOURCES CONFIGURE_DEPENDS
    ${PB_SOURCE_ROOT}/src/engine/${PB_ENGINE_${backend}_DIR}/*.cpp)
  list(REMOVE_ITEM PB_ENGINE_CORE_SOURCES ${PB_ENGINE_${backend}_SOURCES})
endforeach()

# The game: its components, scenes and procedural assets.
set(PB_GAME_DIRS gameplay slicing launching powerups menus customisation services platform scenes assets)
set(PB_GAME_SOURCES)
foreach(dir ${PB_GAME_DIRS})
  file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${PB_SOURCE_ROOT}/src/${dir}/*.cpp)
  list(APPEND PB_GAME_SOURCES ${dir_sources})
endforeach()

# Replay files: recording a round's frames, reading them back. Below the game, over zstd alone.
file(GLOB_RECURSE PB_REPLAY_SOURCES CONFIGURE_DEPENDS ${PB_SOURCE_ROOT}/src/replay/*.cpp)

# The app without the parts a build chooses: its main, the window platform and the build choices
# (threads, store, platform calls), which the browser build replaces in part.
set(PB_APP_MAIN ${PB_SOURCE_ROOT}/src/app/main.cpp)
set(PB_APP_WINDOW_SOURCES ${PB_SOURCE_ROOT}/src/app/WindowPlatform.cpp)
set(PB_APP_DESKTOP_SOURCES ${PB_SOURCE_ROOT}/src/app/BuildChoices.cpp)
file(GLOB_RECURSE PB_APP_SOURCES CONFIGURE_DEPENDS ${PB_SOURCE_ROOT}/src/app/*.cpp)
list(REMOVE_ITEM PB_APP_SOURCES ${PB_APP_MAIN} ${PB_APP_WINDOW_SOURCES} ${PB_APP_DESKTOP_SOURCES})

# engine_core: the engine without any back end, over the libraries given (glm).
function(pb_engine_core)
  add_library(engine_core STATIC ${PB_ENGINE_CORE_SOURCES})
  target_include_directories(engine_core PUBLIC ${PB_SOURCE_ROOT}/src)
  target_compile_options(engine_core PRIVATE ${PB_WARNINGS})
  target_compile_definitions(engine_core PUBLIC GLM_FORCE_CTOR_INIT GLM_ENABLE_EXPERIMENTAL)
  target_link_libraries(engine_core PUBLIC ${ARGN})
endfunction()

# engine_<name> from its folder, over the core, with its third-party libraries (the arguments) private.
function(pb_engine_backend name)
  add_library(engine_${name} STATIC ${PB_ENGINE_${name}_SOURCES})
  target_compile_options(engine_${name} PRIVATE ${PB_WARNINGS})
  target_link_libraries(engine_${name} PUBLIC engine_core PRIVATE ${ARGN})
endfunction()
