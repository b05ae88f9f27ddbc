# Embeds the layer's font files into its graphics (`WIN_FONTS_TARGET`): finds them on the
# build machine, cuts from each a subset of the characters text usually holds,
# writes an assembler file that .incbin's both, and rebuilds it whenever a font
# file changes. Fonts are never read at run time.
set(WIN_FONT_DIRS
  /usr/share/fonts/truetype/dejavu
  /usr/share/fonts/truetype/liberation)

# symbol, file name, Debian package that provides it; the faces that text
# at start is drawn with come first, so that the pages around them, which a
# read maps with them, are theirs and not the others'.
set(WIN_FONTS
  win_font_condensed_regular DejaVuSansCondensed.ttf fonts-dejavu-extra
  win_font_sans_regular LiberationSans-Regular.ttf fonts-liberation
  win_font_sans_bold LiberationSans-Bold.ttf fonts-liberation
  win_font_mono_bold LiberationMono-Bold.ttf fonts-liberation
  win_font_condensed_bold DejaVuSansCondensed-Bold.ttf fonts-dejavu-extra
  win_font_mono_regular LiberationMono-Regular.ttf fonts-liberation)

# The subsets hold Latin-1 (the control characters too, where a file maps
# them), the punctuation of English text, the euro and trade mark signs and
# the replacement character. They keep every glyph's instructions and the
# font-wide hinting tables, names and metrics as they are, so a glyph they
# hold renders exactly as from the whole file; what text never needs from them
# (layout tables, glyph names) goes.
set(WIN_FONT_SUBSET_UNICODES
  "U+0000-00FF,U+2010-2027,U+2030-203A,U+20AC,U+2122,U+FFFD")
find_program(WIN_PYFTSUBSET pyftsubset)
if(NOT WIN_PYFTSUBSET AND NOT EMSCRIPTEN)
  message(FATAL_ERROR "pyftsubset not found: install it with `apt-get install fonttools`.")
endif()
set(WIN_FONT_SUBSET_OPTIONS
  --unicodes=${WIN_FONT_SUBSET_UNICODES}
  --hinting --notdef-glyph --notdef-outline
  "--name-IDs=*" "--name-languages=*" --name-legacy
  --no-prune-unicode-ranges --no-recalc-bounds --no-recalc-average-width --no-recalc-timestamp
  --no-recalc-max-context
  --layout-features= --no-layout-closure --drop-tables+=GSUB,GPOS,GDEF,kern,FFTM)

set(WIN_FONT_SUBSET_DIR ${CMAKE_CURRENT_BINARY_DIR}/gdi/fonts)
file(MAKE_DIRECTORY ${WIN_FONT_SUBSET_DIR})
set(EMBEDDED_FONT_BLOCKS "")
set(EMBEDDED_WHOLE_FONT_BLOCKS "")
set(WIN_FONT_PATHS "")
set(WIN_FONT_SUBSETS "")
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
  # In WebAssembly every byte of data is in memory from the start, so a
  # subset would only add to the whole file: there the subset's symbols name
  # the whole file, which draws every character the same.
  if(EMSCRIPTEN)
    list(APPEND WIN_FONT_PATHS "${path}")
    string(APPEND EMBEDDED_WHOLE_FONT_BLOCKS
      "    .balign 16\n"
      "    .global ${symbol}\n"
      "    .global ${symbol}_end\n"
      "    .global ${symbol}_whole\n"
      "    .global ${symbol}_whole_end\n"
      "    .type ${symbol}, @object\n"
      "    .type ${symbol}_whole, @object\n"
      "${symbol}:\n"
      "${symbol}_whole:\n"
      "    .incbin \"${path}\"\n"
      "${symbol}_end:\n"
      "${symbol}_whole_end:\n"
      "    .size ${symbol}, ${symbol}_end - ${symbol}\n"
      "    .size ${symbol}_whole, ${symbol}_whole_end - ${symbol}_whole\n"
      "    .size ${symbol}_end, 0\n"
      "    .size ${symbol}_whole_end, 0\n")
    continue()
  endif()
  set(subset ${WIN_FONT_SUBSET_DIR}/${file})
  add_custom_command(OUTPUT ${subset}
    COMMAND ${WIN_PYFTSUBSET} ${path} --output-file=${subset} ${WIN_FONT_SUBSET_OPTIONS}
    DEPENDS ${path} ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Cutting the common characters of ${file}"
    VERBATIM)
  list(APPEND WIN_FONT_PATHS "${path}" "${subset}")
  list(APPEND WIN_FONT_SUBSETS "${subset}")
  foreach(part subset whole)
    if(part STREQUAL "subset")
      set(name ${symbol})
      set(source ${subset})
      set(blocks EMBEDDED_FONT_BLOCKS)
    else()
      set(name ${symbol}_whole)
      set(source ${path})
      set(blocks EMBEDDED_WHOLE_FONT_BLOCKS)
    endif()
    string(APPEND ${blocks}
      "    .balign 16\n"
      "    .global ${name}\n"
      "    .global ${name}_end\n"
      "    .type ${name}, @object\n"
      "${name}:\n"
      "    .incbin \"${source}\"\n"
      "${name}_end:\n"
      "    .size ${name}, ${name}_end - ${name}\n"
      "    .size ${name}_end, 0\n")
  endforeach()
endforeach()

# The subsets lie just after the other read-only data (.rodata1), before the
# unwinding tables that a run without exceptions never reads. The whole files
# go where nothing else is read: in their own segment after the program's data
# (the linker's place for large read-only data), so that the pages a read at
# start maps around the data it reads are never theirs.
# WebAssembly objects name their data sections and know no stack notes.
if(EMSCRIPTEN)
  set(EMBEDDED_FONT_SECTION ".section .rodata.win_fonts,\"\",@")
  set(EMBEDDED_WHOLE_FONT_SECTION ".section .rodata.win_fonts_whole,\"\",@")
  set(EMBEDDED_FONT_TRAILER "")
else()
  set(EMBEDDED_FONT_SECTION ".section .rodata1,\"a\",@progbits")
  set(EMBEDDED_WHOLE_FONT_SECTION ".section .lrodata.win_fonts_whole,\"a\",@progbits")
  set(EMBEDDED_FONT_TRAILER ".section .note.GNU-stack,\"\",@progbits")
endif()
set(WIN_EMBEDDED_FONTS_S ${CMAKE_CURRENT_BINARY_DIR}/gdi/embedded_fonts.S)
configure_file(${CMAKE_CURRENT_LIST_DIR}/embedded_fonts.S.in ${WIN_EMBEDDED_FONTS_S} @ONLY)
# The subsets are the graphics target's sources too, so that the build cuts them first.
target_sources(${WIN_FONTS_TARGET} PRIVATE ${WIN_EMBEDDED_FONTS_S} ${WIN_FONT_SUBSETS})
set_source_files_properties(${WIN_EMBEDDED_FONTS_S} PROPERTIES OBJECT_DEPENDS "${WIN_FONT_PATHS}")
