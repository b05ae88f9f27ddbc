# The XPM art as the icon and bitmap files that the resource script names,
# written by artconv at build time. Both builds include this: the native one
# with the artconv target, the Windows one with the host-built program.
#
#   quintroce_art_files(<artconv command> <output folder> <variable>)
# adds the conversions and sets <variable> to the files they write.
function(quintroce_art_files artconv out_dir files_var)
  set(A ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/art)
  set(files)
  # Each conversion: the output, then pictures with their depths (and crops).
  set(conversions
    "appicon.ico|${A}/appicon-32-4.xpm 4 ${A}/appicon-32-8.xpm 8 ${A}/appicon-16-4.xpm 4 ${A}/appicon-16-8.xpm 8"
    "face1.ico|${A}/face1.xpm 4"
    "face2.ico|${A}/face2.xpm 4"
    "face3.ico|${A}/face3.xpm 4"
    "face4.ico|${A}/face4.xpm 4"
    "face5.ico|${A}/face5.xpm 4"
    "face6.ico|${A}/face6.xpm 4"
    "glyph-about.ico|${A}/glyph-about.xpm 8"
    "glyph-newgame.ico|${A}/glyph-newgame.xpm 24"
    "glyph-soundoff.ico|${A}/glyph-soundoff.xpm 4"
    "glyph-sound.ico|${A}/glyph-sound.xpm 24"
    # The die backgrounds, cut from the banner under the resting and the
    # picked row.
    "die-resting.ico|${A}/banner.xpm 8 --crop 4,5,16,16"
    "die-picked.ico|${A}/banner.xpm 8 --crop 4,21,16,16"
    "banner.bmp|${A}/banner.xpm 8"
    "about.bmp|${A}/about.xpm 8")
  foreach(conversion IN LISTS conversions)
    string(REPLACE "|" ";" parts "${conversion}")
    list(GET parts 0 output)
    list(GET parts 1 arguments)
    separate_arguments(arguments UNIX_COMMAND "${arguments}")
    set(inputs)
    foreach(argument IN LISTS arguments)
      if(argument MATCHES "\\.xpm$")
        list(APPEND inputs ${argument})
      endif()
    endforeach()
    add_custom_command(
      OUTPUT ${out_dir}/${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
      COMMAND ${artconv} ${out_dir}/${output} ${arguments}
      DEPENDS ${inputs} ${artconv}
      COMMENT "Converting the art: ${output}"
      VERBATIM)
    list(APPEND files ${out_dir}/${output})
  endforeach()
  set(${files_var} ${files} PARENT_SCOPE)
endfunction()
