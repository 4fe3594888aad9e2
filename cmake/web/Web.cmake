# The browser build (tools/web): emscripten, with the third-party libraries compiled from
# Debian's sources into the prefix tools/web names as CMAKE_FIND_ROOT_PATH. The game only:
# the simulation's experiment tools stay on the desktop.
set(FARM_TESTS OFF CACHE BOOL "" FORCE)
set(FARM_BENCH OFF CACHE BOOL "" FORCE)
set(FARM_WEB ON)

# The game catches the exceptions of its JSON reader (damaged preferences, save records in
# JSON); emscripten leaves catching off unless asked. Only the sources that catch are
# compiled for it (farm_library, cmake/Targets.cmake).
add_link_options(-fexceptions)

# Emscripten 3.1.6 ships libc++ 13: the C++20 pieces of it the game uses and that release
# lacks (<coroutine>, floating-point charconv) come from cmake/web, for the browser build only.
add_library(farm_web_compat STATIC ${CMAKE_CURRENT_LIST_DIR}/libcxx_compat.cpp)
target_include_directories(farm_web_compat SYSTEM PUBLIC ${CMAKE_CURRENT_LIST_DIR})
add_compile_options("SHELL:-isystem ${CMAKE_CURRENT_LIST_DIR}" "SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/libcxx_compat.h")
link_libraries(farm_web_compat)
# The compiler names the experimental templates it takes for std's.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Bullet's package names its libraries without their folder.
link_directories(${FARM_WEB_PREFIX}/lib)
