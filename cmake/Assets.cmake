# Assets: generated sprites, sounds and music, the font, and the hand-written
# scene, template and table folders, all gathered under build/assets/.

set(HOLDLINE_ASSETS_OUT ${CMAKE_BINARY_DIR}/assets)

# Hand-written folders: copied whole, re-copied whenever a file in them changes.
set(_copy_stamps)
foreach(folder scenes templates tables shaders)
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




# ---- generated sprites -------------------------------------------------------
file(GLOB _artgen_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/artgen/*.cpp)
add_executable(artgen ${_artgen_sources})
target_include_directories(artgen PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tools/artgen)
target_compile_options(artgen PRIVATE ${HOLDLINE_WARNINGS})
target_link_libraries(artgen PRIVATE SDL2::SDL2 SDL2_image::SDL2_image fmt::fmt Threads::Threads)

set(_sprites_stamp ${CMAKE_BINARY_DIR}/asset_stamps/sprites.stamp)
add_custom_command(OUTPUT ${_sprites_stamp}
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:artgen> ${HOLDLINE_ASSETS_OUT} --jobs 4
  COMMAND ${CMAKE_COMMAND} -E touch ${_sprites_stamp}
  DEPENDS artgen ${CMAKE_SOURCE_DIR}/src/strings/Art.h
  COMMENT "Drawing sprites"
  VERBATIM)

add_custom_target(holdline_assets ALL DEPENDS ${_copy_stamps} ${_font_outputs} ${_sprites_stamp})
add_dependencies(holdline holdline_assets)

# ---- contact sheets: one PNG per sprite folder, for people to look at ------------
add_executable(contact-sheet ${CMAKE_SOURCE_DIR}/tools/contact-sheet/main.cpp)
target_compile_options(contact-sheet PRIVATE ${HOLDLINE_WARNINGS})
target_link_libraries(contact-sheet PRIVATE SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf)

# ---- synthesised sounds and music ---------------------------------------------------
file(GLOB _synth_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/synth/*.cpp)
add_executable(synth ${_synth_sources})
target_include_directories(synth PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(synth PRIVATE ${HOLDLINE_WARNINGS})

set(_sounds_stamp ${CMAKE_BINARY_DIR}/asset_stamps/sounds.stamp)
add_custom_command(OUTPUT ${_sounds_stamp}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:synth> ${HOLDLINE_ASSETS_OUT}
  COMMAND ${CMAKE_COMMAND} -E touch ${_sounds_stamp}
  DEPENDS synth ${CMAKE_SOURCE_DIR}/src/strings/Art.h
  COMMENT "Synthesising sounds and music"
  VERBATIM)
add_custom_target(holdline_sounds DEPENDS ${_sounds_stamp})
add_dependencies(holdline_assets holdline_sounds)
# `cmake --build build --target contact_sheets` writes build/contact-sheets/*.png.
add_custom_target(contact_sheets
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy $<TARGET_FILE:contact-sheet> ${HOLDLINE_ASSETS_OUT} ${CMAKE_BINARY_DIR}/contact-sheets
  DEPENDS contact-sheet holdline_assets
  COMMENT "Drawing contact sheets of every sprite folder"
  VERBATIM)
