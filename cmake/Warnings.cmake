# Warnings for every target of the project; third-party headers come in as system includes.
add_library(farm_warnings INTERFACE)
target_compile_options(farm_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual
  -Wimplicit-fallthrough -Wformat=2
)
if(FARM_WERROR)
  target_compile_options(farm_warnings INTERFACE -Werror)
endif()

if(FARM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
