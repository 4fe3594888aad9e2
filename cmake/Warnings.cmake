# Warnings for every target of the project; third-party headers come in as system includes.
add_library(farm_warnings INTERFACE)
target_compile_options(farm_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual
  -Wimplicit-fallthrough -Wformat=2
)
# g++ 12 reports -Wrestrict on std::string concatenation at -O3 where no overlap can happen
# (GCC bugs 105329 and 105651); the warning is noise there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(farm_warnings INTERFACE -Wno-restrict)
endif()
if(FARM_WERROR)
  target_compile_options(farm_warnings INTERFACE -Werror)
endif()

if(FARM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
