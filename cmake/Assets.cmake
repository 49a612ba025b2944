# Assets: generated sprites, sounds and music, the font, and the hand-written
# scene, template and table folders, all gathered under build/assets/.

set(HOLDLINE_ASSETS_OUT ${CMAKE_BINARY_DIR}/assets)

# Hand-written folders: copied whole, re-copied whenever a file in them changes.
set(_copy_stamps)
foreach(folder scenes templates tables)
  file(GLOB_RECURSE _files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/${folder}/*)
  set(_stamp ${CMAKE_BINARY_DIR}/asset_stamps/${folder}.stamp)
  add_custom_command(OUTPUT ${_stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${HOLDLINE_ASSETS_OUT}/${folder}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${HOLDLINE_ASSETS_OUT}/${folder}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets/${folder} ${HOLDLINE_ASSETS_OUT}/${folder}
    COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
    DEPENDS ${_files}
    COMMENT "Copying assets/${folder}"
    VERBATIM)
  list(APPEND _copy_stamps ${_stamp})
endforeach()

# The font: DejaVu Sans from Debian's fonts-dejavu-core.
set(_font_dir /usr/share/fonts/truetype/dejavu)
set(_font_outputs)
foreach(face DejaVuSans DejaVuSans-Bold)
  add_custom_command(OUTPUT ${HOLDLINE_ASSETS_OUT}/fonts/${face}.ttf
    COMMAND ${CMAKE_COMMAND} -E make_directory ${HOLDLINE_ASSETS_OUT}/fonts
    COMMAND ${CMAKE_COMMAND} -E copy ${_font_dir}/${face}.ttf ${HOLDLINE_ASSETS_OUT}/fonts/${face}.ttf
    DEPENDS ${_font_dir}/${face}.ttf
    VERBATIM)
  list(APPEND _font_outputs ${HOLDLINE_ASSETS_OUT}/fonts/${face}.ttf)
endforeach()

add_custom_target(holdline_assets ALL DEPENDS ${_copy_stamps} ${_font_outputs})
add_dependencies(holdline holdline_assets)
