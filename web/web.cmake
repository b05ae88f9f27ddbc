# The web build (emcmake, configured by scripts/web): the same game and layer
# compiled to WebAssembly, with the web host, and laid out as a static site in
# ${CMAKE_BINARY_DIR}/site.

# FreeType from the source that scripts/web unpacks: the very version of the
# desktop build, so that text comes out the same pixel for pixel.
set(QUINTROCE_FREETYPE_SOURCE "" CACHE PATH "Unpacked FreeType source tree for the web build")
if(NOT EXISTS "${QUINTROCE_FREETYPE_SOURCE}/CMakeLists.txt")
  message(FATAL_ERROR "QUINTROCE_FREETYPE_SOURCE must name a FreeType source tree (scripts/web fetches one)")
endif()
foreach(dependency ZLIB BZIP2 PNG HARFBUZZ BROTLI)
  set(FT_DISABLE_${dependency} ON CACHE BOOL "" FORCE)
endforeach()
set(SKIP_INSTALL_ALL ON)
add_subdirectory(${QUINTROCE_FREETYPE_SOURCE} ${CMAKE_BINARY_DIR}/freetype EXCLUDE_FROM_ALL)
target_compile_options(freetype PRIVATE -w)
target_compile_definitions(freetype PRIVATE "FT_CONFIG_MODULES_H=<freetype_modules.h>")
target_include_directories(freetype PRIVATE ${CMAKE_CURRENT_LIST_DIR})
add_library(Freetype::Freetype ALIAS freetype)

# WebAssembly's vector instructions (every browser of the last years has
# them): the advisor's solver is written for the compiler to vectorise.
add_compile_options(-msimd128)

set(QUINTROCE_SITE_DIR ${CMAKE_BINARY_DIR}/site)
find_program(QUINTROCE_NODE node REQUIRED)

# Called once the targets exist: the build-time tools run under node with
# the real file system, and the game becomes quintroce.js and quintroce.wasm
# beside the page.
function(quintroce_web_site)
  foreach(tool rescomp wavgen artconv)
    set_target_properties(${tool} PROPERTIES CROSSCOMPILING_EMULATOR ${QUINTROCE_NODE})
    target_link_options(${tool} PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
      -sWASM_ASYNC_COMPILATION=0)
  endforeach()

  set(web ${CMAKE_SOURCE_DIR}/web)
  # The page's key map, from the layer's key table.
  set(win_src ${CMAKE_SOURCE_DIR}/win/src)
  set(page_keys ${CMAKE_BINARY_DIR}/page_keys.js)
  add_custom_command(OUTPUT ${page_keys}
    COMMAND ${CMAKE_COMMAND} -DKEY_TABLE=${win_src}/user/key_names.def
      -DVK_HEADER=${CMAKE_SOURCE_DIR}/win/include/winuser.h -DOUTPUT=${page_keys}
      -P ${win_src}/host/web/page_keys.cmake
    DEPENDS ${win_src}/user/key_names.def ${CMAKE_SOURCE_DIR}/win/include/winuser.h
      ${win_src}/host/web/page_keys.cmake)
  add_custom_target(page_keys DEPENDS ${page_keys})
  add_dependencies(quintroce page_keys)
  set_target_properties(quintroce PROPERTIES
    SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${QUINTROCE_SITE_DIR}
    LINK_DEPENDS "${win_src}/host/web/page_host.js;${win_src}/host/web/page_mirror.js;${page_keys};${web}/advisor_table.js")
  target_link_options(quintroce PRIVATE
    # Every wait of the program (for a message, in Sleep, for a sound)
    # unwinds to the browser and resumes where it was.
    -sASYNCIFY=1 "-sASYNCIFY_IMPORTS=['win_page_wait','win_page_sleep']" -sASYNCIFY_STACK_SIZE=65536
    # The page runs the program; the advisor's worker (advisor_worker.js)
    # an instance of its own, for the table alone. IDBFS keeps the
    # program's per-user data and the advisor's table in IndexedDB.
    -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web,worker -sEXIT_RUNTIME=1 -lidbfs.js
    # Nothing in the first 64 KiB, as on Win32: resource names (pointers)
    # must not pass for resource numbers (the web host checks at start).
    -sGLOBAL_BASE=65536
    -sEXPORTED_FUNCTIONS=['_main','_win_page_dump','_win_page_screen','_win_page_take_frame','_free','_quintroce_advisor_worker_table','_quintroce_advisor_incoming','_quintroce_advisor_adopt','_quintroce_advisor_no_worker','_quintroce_advisor_adopt_means','_malloc']
    -sEXPORTED_RUNTIME_METHODS=['FS','ENV','UTF8ToString','HEAPU8','addRunDependency','removeRunDependency']
    # SHELL: keeps each flag with its file (CMake merges repeated flags).
    "SHELL:--js-library ${page_keys}" "SHELL:--js-library ${win_src}/host/web/page_host.js"
    "SHELL:--js-library ${win_src}/host/web/page_mirror.js" "SHELL:--js-library ${web}/advisor_table.js")

  set(copied)
  foreach(file index.html page.js page.css manifest.webmanifest advisor_worker.js)
    add_custom_command(OUTPUT ${QUINTROCE_SITE_DIR}/${file}
      COMMAND ${CMAKE_COMMAND} -E copy ${web}/${file} ${QUINTROCE_SITE_DIR}/${file}
      DEPENDS ${web}/${file})
    list(APPEND copied ${QUINTROCE_SITE_DIR}/${file})
  endforeach()

  # The installed page's icons, from the program's 32-pixel icon art as the
  # desktop's are; the maskable one keeps the art inside the circle that a
  # launcher may crop it to (80% of its width), on the window's white.
  add_executable(icon_png ${CMAKE_SOURCE_DIR}/packaging/icon_png.cpp ${web}/node_png_writer.cpp
    ${CMAKE_SOURCE_DIR}/tools/rescomp/xpm_reader.cpp
    ${CMAKE_SOURCE_DIR}/tools/rescomp/colour_names.cpp
    ${CMAKE_SOURCE_DIR}/tools/rescomp/image.cpp)
  target_include_directories(icon_png PRIVATE ${CMAKE_SOURCE_DIR}/tools/rescomp ${CMAKE_SOURCE_DIR}/win/src)
  set_target_properties(icon_png PROPERTIES CROSSCOMPILING_EMULATOR ${QUINTROCE_NODE})
  target_link_options(icon_png PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
    -sWASM_ASYNC_COMPILATION=0)
  set(art ${CMAKE_SOURCE_DIR}/resources/art/appicon-32-8.xpm)
  foreach(entry icon-192:6 icon-512:16 icon-maskable-512:9:512:FFFFFF)
    string(REPLACE ":" ";" parts ${entry})
    list(POP_FRONT parts name factor)
    add_custom_command(OUTPUT ${QUINTROCE_SITE_DIR}/${name}.png
      COMMAND icon_png ${art} ${factor} ${QUINTROCE_SITE_DIR}/${name}.png ${parts}
      DEPENDS icon_png ${art}
      COMMENT "Web icon ${name}")
    list(APPEND copied ${QUINTROCE_SITE_DIR}/${name}.png)
  endforeach()

  # The service worker last: its cache's name sums up all the other files.
  add_custom_command(OUTPUT ${QUINTROCE_SITE_DIR}/sw.js
    COMMAND ${QUINTROCE_NODE} ${web}/write_service_worker.mjs ${QUINTROCE_SITE_DIR} ${web}/service_worker.js
    DEPENDS quintroce ${copied} ${web}/write_service_worker.mjs ${web}/service_worker.js
    COMMENT "Service worker")
  add_custom_target(site ALL DEPENDS ${copied} ${QUINTROCE_SITE_DIR}/sw.js)
endfunction()
