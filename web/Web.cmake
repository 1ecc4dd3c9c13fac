# The browser build with emscripten. scripts/web.sh builds SDL2, SDL2_ttf (with FreeType),
# SDL2_mixer, pugixml and cairo (with pixman, libpng and zlib) into a prefix and passes it as
# CMAKE_FIND_ROOT_PATH; this file makes the targets the desktop gets from pkg-config out of those libraries, and the
# runchase target: a .js script with its .wasm and its packed data, run by web/index.html.

set(RUNCHASE_WEB_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "Where DejaVu Sans is on this machine (packed into the page's data)")

# Built for size where that costs no frame time: -O2 rather than CMake's -O3 for a release (the page's
# frames take as long, and the download is 55 KB smaller compressed), and the layers a frame hardly
# runs (screens and flow, scenes, progression, the set-up) -Os (another 67 KB). -Os or -Oz for the
# engine, the match and the art makes each frame's own work longer.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")

# Exceptions are off in emscripten unless asked for; the preference store, the legacy import and the
# command line catch them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Its libc++ has only the Coroutines TS header (engine/sched/Coroutine.h), and EM_ASM's $0 is no
# identifier of ours.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension)

function(runchase_web_library target)
  add_library(${target} INTERFACE IMPORTED)
  foreach(lib ${ARGN})
    find_library(WEB_LIB_${lib} NAMES ${lib} REQUIRED)
    target_link_libraries(${target} INTERFACE ${WEB_LIB_${lib}})
  endforeach()
endfunction()

find_path(WEB_SDL2_INCLUDE SDL.h PATH_SUFFIXES SDL2 REQUIRED)
find_path(WEB_CAIRO_INCLUDE cairo.h PATH_SUFFIXES cairo REQUIRED)
find_path(WEB_HEADERS_INCLUDE nlohmann/json.hpp REQUIRED)

runchase_web_library(PkgConfig::SDL2 SDL2_ttf SDL2_mixer freetype SDL2)
# Screenshots need SDL2_image, which the browser build leaves out: web/include stands in for it.
target_include_directories(PkgConfig::SDL2 INTERFACE ${WEB_SDL2_INCLUDE} ${CMAKE_SOURCE_DIR}/web/include)
find_path(WEB_FREETYPE_INCLUDE ft2build.h PATH_SUFFIXES freetype2 REQUIRED)
runchase_web_library(PkgConfig::CAIRO cairo pixman-1 freetype png16 z)
target_include_directories(PkgConfig::CAIRO INTERFACE ${WEB_CAIRO_INCLUDE} ${WEB_FREETYPE_INCLUDE})
find_package(pugixml REQUIRED)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${WEB_HEADERS_INCLUDE})

function(runchase_web_page)
  foreach(layer runchase_app runchase_scenes runchase_progression runchase_main)
    target_compile_options(${layer} PRIVATE -Os)
  endforeach()
  add_executable(runchase web/WebMain.cpp web/NoScreenshots.cpp)
  target_link_libraries(runchase PRIVATE runchase_game)
  set_target_properties(runchase PROPERTIES SUFFIX ".js")
  set(font_dir ${RUNCHASE_WEB_FONT_DIR})
  target_link_options(runchase PRIVATE
    # cairo calls its path callbacks through cast function pointers.
    -sEMULATE_FUNCTION_POINTER_CASTS=1
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']"
    "-sEXPORTED_FUNCTIONS=['_main','_runchase_back']"
    # What SDL2's own JavaScript calls (emscripten's port of SDL2 would pull these in itself).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/runtime-functions.json
    # The packed data: sounds and tables where the game looks for them ($RUNCHASE_ROOT is /game), the
    # font where the desktop finds it.
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/game/assets"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/game/data"
    "SHELL:--preload-file ${font_dir}/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    "SHELL:--preload-file ${font_dir}/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
  # The packed data follows the files it packs.
  file(GLOB_RECURSE packed CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/* ${CMAKE_SOURCE_DIR}/data/*)
  set_property(TARGET runchase APPEND PROPERTY LINK_DEPENDS ${packed})

  # The app's icons for the page's manifest, drawn by the art code at build time: the icon tool
  # built for node, writing straight to this machine's files.
  add_executable(runchase_icon tools/make_icon.cpp)
  target_link_libraries(runchase_icon PRIVATE runchase_game)
  set_target_properties(runchase_icon PROPERTIES SUFFIX ".js")
  target_link_options(runchase_icon PRIVATE -sEMULATE_FUNCTION_POINTER_CASTS=1 -sALLOW_MEMORY_GROWTH=1
    -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1)
endfunction()
