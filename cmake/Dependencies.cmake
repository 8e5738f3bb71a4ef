# Every third-party library comes from the distribution's packages (scripts/setup installs them).
# The browser build makes the same targets from libraries built for it (cmake/Web.cmake).
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/Web.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)

# The packaged Bullet CONFIG file points at missing targets; module mode works.
find_package(Bullet MODULE REQUIRED)
add_library(trapline_bullet INTERFACE)
target_include_directories(trapline_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(trapline_bullet INTERFACE ${BULLET_LIBRARIES})

# Recast/Detour ship no CMake or pkg-config files.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(trapline_recast INTERFACE)
target_include_directories(trapline_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(trapline_recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

if(TRAPLINE_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TRAPLINE_BENCH)
  find_package(benchmark REQUIRED)
endif()
