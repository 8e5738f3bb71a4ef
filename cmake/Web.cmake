# The browser build (emscripten, the `web` preset): the same targets as the desktop's dependencies,
# made from the libraries scripts/web builds from their Debian source packages into
# TRAPLINE_WEB_PREFIX, and from the header-only libraries as Debian installs them.
set(TRAPLINE_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build/web/prefix" CACHE PATH "Libraries built for the web")
set(web_prefix "${TRAPLINE_WEB_PREFIX}")
if(NOT EXISTS "${web_prefix}/lib/libSDL2.a")
  message(FATAL_ERROR "${web_prefix} has no libraries: scripts/web builds them")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${web_prefix}")
list(APPEND CMAKE_PREFIX_PATH "${web_prefix}")

# libc++ 13 keeps coroutines under std::experimental, and there is no epoxy: small stand-ins.
add_compile_options(-fexceptions -Wno-unknown-warning-option -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/cmake/web-include" "${web_prefix}/include/SDL2"
  "${web_prefix}/include")

function(trapline_web_interface name)
  cmake_parse_arguments(ARG "" "" "INCLUDE;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(ARG_INCLUDE)
    target_include_directories(${name} SYSTEM INTERFACE ${ARG_INCLUDE})
  endif()
  if(ARG_LIBS)
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  endif()
  if(ARG_DEFINES)
    target_compile_definitions(${name} INTERFACE ${ARG_DEFINES})
  endif()
endfunction()

trapline_web_interface(glm::glm)
trapline_web_interface(nlohmann_json::nlohmann_json)
trapline_web_interface(fmt::fmt DEFINES FMT_HEADER_ONLY)
trapline_web_interface(Threads::Threads)
trapline_web_interface(SDL2::SDL2 INCLUDE "${web_prefix}/include" LIBS "${web_prefix}/lib/libSDL2.a")
trapline_web_interface(SDL2_mixer::SDL2_mixer LIBS "${web_prefix}/lib/libSDL2_mixer.a" SDL2::SDL2)
trapline_web_interface(PkgConfig::EPOXY)
trapline_web_interface(PkgConfig::STB INCLUDE "${web_prefix}/include/stb")
trapline_web_interface(PkgConfig::IMGUI INCLUDE "${web_prefix}/include/imgui" LIBS "${web_prefix}/lib/libimgui.a")

add_library(trapline_bullet INTERFACE)
target_include_directories(trapline_bullet SYSTEM INTERFACE "${web_prefix}/include/bullet")
target_link_libraries(trapline_bullet INTERFACE "${web_prefix}/lib/libBulletDynamics.a"
  "${web_prefix}/lib/libBulletCollision.a" "${web_prefix}/lib/libLinearMath.a")
add_library(trapline_recast INTERFACE)
target_include_directories(trapline_recast SYSTEM INTERFACE "${web_prefix}/include/recastnavigation")
target_link_libraries(trapline_recast INTERFACE "${web_prefix}/lib/libDetourCrowd.a"
  "${web_prefix}/lib/libDetour.a" "${web_prefix}/lib/libRecast.a")

# How the program links for the page: WebGL 2 only, IndexedDB for the data folder, the assets and
# the font preloaded into the in-memory file system (only the bold face: the game draws with it,
# and the regular one would add 0.4 MB to the download), and what the page's script calls.
# SDL built from source calls these from its JavaScript; their names start with a dollar sign,
# which no shell quoting carries through the build tool, so they are read from a file.
set(web_library_funcs "${CMAKE_BINARY_DIR}/web_library_funcs.json")
file(CONFIGURE OUTPUT "${web_library_funcs}" CONTENT "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set(TRAPLINE_WEB_FONT_DIR /usr/share/fonts/truetype/dejavu)
set(TRAPLINE_WEB_LINK_OPTIONS
  -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -lidbfs.js -sEXIT_RUNTIME=0 -sINVOKE_RUN=1 -sMODULARIZE=0 -sENVIRONMENT=web,node
  "-sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,addRunDependency,removeRunDependency,UTF8ToString,ccall]"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_library_funcs}"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${TRAPLINE_WEB_FONT_DIR}/DejaVuSans-Bold.ttf@${TRAPLINE_WEB_FONT_DIR}/DejaVuSans-Bold.ttf")
