# Embeds the layer's font files into the layer's core (`win_core`): finds them on the
# build machine, writes an assembler file that .incbin's them, and rebuilds
# it whenever a font file changes. Fonts are never read at run time.
set(WIN_FONT_DIRS
  /usr/share/fonts/truetype/dejavu
  /usr/share/fonts/truetype/liberation)

# symbol, file name, Debian package that provides it
set(WIN_FONTS
  win_font_condensed_regular DejaVuSansCondensed.ttf fonts-dejavu-extra
  win_font_condensed_bold DejaVuSansCondensed-Bold.ttf fonts-dejavu-extra
  win_font_mono_regular LiberationMono-Regular.ttf fonts-liberation
  win_font_mono_bold LiberationMono-Bold.ttf fonts-liberation
  win_font_sans_regular LiberationSans-Regular.ttf fonts-liberation
  win_font_sans_bold LiberationSans-Bold.ttf fonts-liberation)

set(EMBEDDED_FONT_BLOCKS "")
set(WIN_FONT_PATHS "")
list(LENGTH WIN_FONTS count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 3)
  math(EXPR j "${i} + 1")
  math(EXPR k "${i} + 2")
  list(GET WIN_FONTS ${i} symbol)
  list(GET WIN_FONTS ${j} file)
  list(GET WIN_FONTS ${k} package)
  # The cached path is named after the file, so that choosing another file
  # for a symbol finds it afresh.
  string(MAKE_C_IDENTIFIER "${file}" file_id)
  find_file(WIN_FONT_PATH_${file_id} NAMES ${file} PATHS ${WIN_FONT_DIRS} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  set(path "${WIN_FONT_PATH_${file_id}}")
  if(NOT path)
    unset(WIN_FONT_PATH_${file_id} CACHE)
    message(FATAL_ERROR "Font ${file} not found in ${WIN_FONT_DIRS}: "
                        "install it with `apt-get install ${package}`.")
  endif()
  list(APPEND WIN_FONT_PATHS "${path}")
  string(APPEND EMBEDDED_FONT_BLOCKS
    "    .balign 16\n"
    "    .global ${symbol}\n"
    "    .global ${symbol}_end\n"
    "    .type ${symbol}, @object\n"
    "${symbol}:\n"
    "    .incbin \"${path}\"\n"
    "${symbol}_end:\n"
    "    .size ${symbol}, ${symbol}_end - ${symbol}\n"
    "    .size ${symbol}_end, 0\n")
endforeach()

# WebAssembly objects name their data sections and know no stack notes.
if(EMSCRIPTEN)
  set(EMBEDDED_FONT_SECTION ".section .rodata.win_fonts,\"\",@")
  set(EMBEDDED_FONT_TRAILER "")
else()
  set(EMBEDDED_FONT_SECTION ".section .rodata")
  set(EMBEDDED_FONT_TRAILER ".section .note.GNU-stack,\"\",@progbits")
endif()
set(WIN_EMBEDDED_FONTS_S ${CMAKE_CURRENT_BINARY_DIR}/gdi/embedded_fonts.S)
configure_file(${CMAKE_CURRENT_LIST_DIR}/embedded_fonts.S.in ${WIN_EMBEDDED_FONTS_S} @ONLY)
target_sources(win_core PRIVATE ${WIN_EMBEDDED_FONTS_S})
set_source_files_properties(${WIN_EMBEDDED_FONTS_S} PROPERTIES OBJECT_DEPENDS "${WIN_FONT_PATHS}")
