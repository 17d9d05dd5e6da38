# Every size of the icon is rendered from the one drawing, resources/spiralux-tessen.svg:
# the program carries them as its window icon, and they go into the hicolor theme
# beside the drawing itself.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(ICON_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/resources/spiralux-tessen.svg)
set(ICON_DIR ${CMAKE_CURRENT_BINARY_DIR}/icons)
set(ICON_FILES)
foreach(size 16 32 48 64 128 256)
    set(folder hicolor/${size}x${size}/apps)
    set(png ${ICON_DIR}/${folder}/spiralux-tessen.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${ICON_DIR}/${folder}
        COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${ICON_SOURCE}
        DEPENDS ${ICON_SOURCE}
        COMMENT "Rendering the ${size} px icon"
        VERBATIM)
    list(APPEND ICON_FILES ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/${folder})
endforeach()
install(FILES ${ICON_SOURCE} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Seen by the program as :/hicolor/<size>x<size>/apps/spiralux-tessen.png.
qt_add_resources(spiralux-tessen icons PREFIX / BASE ${ICON_DIR} FILES ${ICON_FILES})
