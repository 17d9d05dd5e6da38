# The rest of the desktop integration (AppStream data, manual page), the documentation
# Debian asks of every package, and the Debian package that `cpack -G DEB` makes of the
# installed tree. scripts/build-deb.sh builds it with Debian's own build flags.
install(FILES resources/org.example.spiralux.tessen.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Debian wants manual pages and changelogs compressed with gzip -9, without the file's
# name and time stamp, so that two builds of the same sources give the same bytes.
set(GZIP_DIR ${CMAKE_CURRENT_BINARY_DIR}/gzipped)
set(GZIP_FILES)
foreach(source resources/spiralux-tessen.1 packaging/changelog)
    get_filename_component(name ${source} NAME)
    add_custom_command(OUTPUT ${GZIP_DIR}/${name}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${source} ${GZIP_DIR}/${name}
        COMMAND gzip -9nf ${GZIP_DIR}/${name}
        DEPENDS ${source}
        VERBATIM)
    list(APPEND GZIP_FILES ${GZIP_DIR}/${name}.gz)
endforeach()
add_custom_target(spiralux-tessen-docs ALL DEPENDS ${GZIP_FILES})
# Installing needs them even when only the program was built.
add_dependencies(spiralux-tessen spiralux-tessen-docs)
install(FILES ${GZIP_DIR}/spiralux-tessen.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright ${GZIP_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/spiralux-tessen)
install(FILES packaging/lintian-overrides RENAME spiralux-tessen
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides)

# A stripped install (cpack strips) also drops the compiler's notes, as Debian's own
# packaging tools do.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND ${CMAKE_STRIP} --remove-section=.comment --remove-section=.note
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${PROGRAM_DIR}/spiralux-tessen\"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME spiralux-tessen)
set(CPACK_PACKAGE_VENDOR "The Spiralux Tessen team")
set(CPACK_PACKAGE_CONTACT "Spiralux Tessen team <spiralux@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "explorer of Mandelbrot, Julia and other escape-time fractals")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Spiralux Tessen renders escape-time fractals of the complex plane: the\n"
    "Mandelbrot and Julia sets of powers 2 to 5, five Barnsley variants and the\n"
    "Spider. A worker renders the picture row by row in 80-bit extended\n"
    "precision, spread over every processor core, while a progress bar follows.\n"
    "\n"
    "The view moves with pan and zoom buttons, keys, the mouse wheel, a\n"
    "right-button drag or a rubber-band rectangle. Pictures are coloured through\n"
    "gradients that a built-in editor changes, and the About window plays an\n"
    "endless zoom slideshow.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_OUTPUT_FILE_PATH ${CMAKE_BINARY_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

execute_process(COMMAND dpkg --print-architecture
                OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://example.org/spiralux/)
# The libraries come from dpkg-shlibdeps; the fonts keep the windows' metrics, and Help
# and the About links open through xdg-open.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

set(SPIRALUX_DEB ${CPACK_OUTPUT_FILE_PATH}/${CPACK_PACKAGE_NAME}_${PROJECT_VERSION}_${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}.deb)
option(SPIRALUX_DEB_CHECKS "Add Debian's checks of the package in this build folder to its tests" OFF)
if(SPIRALUX_DEB_CHECKS)
    add_subdirectory(tests/package)
endif()
