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
