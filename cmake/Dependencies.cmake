# Third-party libraries, all from Debian's packages (tools/setup installs them).
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(fmt REQUIRED)
find_package(CLI11 REQUIRED)

# GLM's defaults: radians everywhere, no experimental extensions unless asked for.
add_library(farm_glm INTERFACE)
target_link_libraries(farm_glm INTERFACE glm::glm)
target_compile_definitions(farm_glm INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

if(FARM_TESTS)
  find_package(GTest REQUIRED)
endif()
if(FARM_BENCH)
  find_package(benchmark REQUIRED)
endif()

# stb (images, fonts, PNG writing): Debian's libstb, with the implementations compiled in and
# the headers under stb/ ("#include <stb/stb_image.h>" or, with this target, <stb_image.h>).
find_path(FARM_STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
find_library(FARM_STB_LIBRARY stb REQUIRED)
add_library(farm_stb INTERFACE)
target_include_directories(farm_stb SYSTEM INTERFACE ${FARM_STB_INCLUDE_DIR})
target_link_libraries(farm_stb INTERFACE ${FARM_STB_LIBRARY})
