# The browser build, configured by `make web` with emcmake and the libraries web/build-libs.sh made
# (TAPFALL_WEB_LIBS, their prefix). No threads, exceptions on.
set(TAPFALL_WEB_LIBS "" CACHE PATH "The prefix web/build-libs.sh built the browser's libraries into")
if(NOT TAPFALL_WEB_LIBS OR NOT EXISTS "${TAPFALL_WEB_LIBS}/lib/cmake/SDL2")
  message(FATAL_ERROR "TAPFALL_WEB_LIBS must name the prefix of web/build-libs.sh (make web sets it)")
endif()
list(PREPEND CMAKE_PREFIX_PATH "${TAPFALL_WEB_LIBS}")
list(PREPEND CMAKE_FIND_ROOT_PATH "${TAPFALL_WEB_LIBS}")

add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# libc++ 13 keeps coroutines under std::experimental: web/include brings them into std.
include_directories(BEFORE SYSTEM "${CMAKE_CURRENT_LIST_DIR}/include")
add_compile_options(-Wno-deprecated-experimental-coroutine)

# JSON is headers only: the machine's copy, alone (its folder would bring the host's C headers).
find_file(TAPFALL_JSON_HEADER nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
get_filename_component(tapfall_json_dir "${TAPFALL_JSON_HEADER}" DIRECTORY)
file(COPY "${tapfall_json_dir}" DESTINATION "${CMAKE_BINARY_DIR}/json-include")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${CMAKE_BINARY_DIR}/json-include")

# SDL2_image's config asks for libpng, which its bundled loaders make unneeded: a stand-in.
add_library(PNG::PNG INTERFACE IMPORTED)

# The libraries are static only; the game links them by their plain names.
find_package(SDL2 CONFIG REQUIRED)
foreach(lib SDL2_image SDL2_ttf)
  find_package(${lib} CONFIG REQUIRED)
endforeach()
foreach(lib SDL2 SDL2_image SDL2_ttf)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()

# The two fonts the game looks for, at the paths it looks for them.
set(TAPFALL_WEB_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)

function(tapfall_web_targets)
  set(web "${CMAKE_SOURCE_DIR}/web")
  set(common -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0)

  # The page: tapfall.html with its .js, .wasm and .data (the levels, the art and the fonts).
  add_executable(tapfall src/app/main.cpp src/app/Cli.cpp src/app/Play.cpp)
  target_link_libraries(tapfall PRIVATE tapfall_sdl idbfs.js)
  # SHELL: keeps each pair whole (CMake folds repeated options into one).
  set(preload "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
  foreach(font ${TAPFALL_WEB_FONTS})
    list(APPEND preload "SHELL:--preload-file ${font}@${font}")
  endforeach()
  target_link_options(tapfall PRIVATE ${common} ${preload}
    "SHELL:-s ENVIRONMENT=web"
    # What -sUSE_SDL=2 would have added, from a file: a "$" does not pass through make unharmed.
    "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library-funcs.json"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','ccall','UTF8ToString']"
    "SHELL:-s EXPORTED_FUNCTIONS=['_main','_tapfall_page_hidden','_tapfall_back','_tapfall_find','_tapfall_describe']"
    # emcc 3.1.6's HTML minifier fails at -O2 and above.
    -sMINIFY_HTML=0
    --shell-file "${web}/shell.html" --pre-js "${web}/page.js")
  set_target_properties(tapfall PROPERTIES SUFFIX ".html"
    LINK_DEPENDS "${web}/shell.html;${web}/page.js")
  # The page's companions beside it: manifest, icons, the script that registers nothing else.
  add_custom_command(TARGET tapfall POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy "${web}/manifest.webmanifest" "${CMAKE_BINARY_DIR}/"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/packaging/tapfall.svg" "${CMAKE_BINARY_DIR}/icon.svg"
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${web}/icons" "${CMAKE_BINARY_DIR}/icons"
    VERBATIM)

  # The simulator for node, on the machine's own files.
  add_executable(tapfall-sim src/app/SimMain.cpp)
  target_link_libraries(tapfall-sim PRIVATE tapfall_core)
  target_link_options(tapfall-sim PRIVATE ${common} "SHELL:-s ENVIRONMENT=node" -sNODERAWFS=1
    --pre-js "${web}/node-env.js")
  set_target_properties(tapfall-sim PROPERTIES SUFFIX ".js" LINK_DEPENDS "${web}/node-env.js")
endfunction()
