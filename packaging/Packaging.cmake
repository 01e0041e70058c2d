# A Debian package of both programs, the desktop entry and the icon:
# `cpack -G DEB` in a build folder, or `make package` from the top.
if(NOT (UNIX AND NOT APPLE))
    return()
endif()

set(TYPELOOM_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/typeloom)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${TYPELOOM_DOC_DIR})

# Debian wants the changelog compressed, reproducibly (no name, no time).
find_program(GZIP_PROGRAM gzip)
if(GZIP_PROGRAM)
    set(changelog_gz ${CMAKE_BINARY_DIR}/changelog.gz)
    add_custom_command(OUTPUT ${changelog_gz}
        COMMAND ${GZIP_PROGRAM} -9nc ${CMAKE_CURRENT_LIST_DIR}/changelog > ${changelog_gz}
        DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog)
    add_custom_target(changelog ALL DEPENDS ${changelog_gz})
    install(FILES ${changelog_gz} DESTINATION ${TYPELOOM_DOC_DIR})
endif()

# AppStream metadata, so that software centres list the builder and the viewer.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/metainfo/com.example.typeloom.metainfo.xml
              ${CMAKE_CURRENT_LIST_DIR}/metainfo/com.example.typeloom.viewer.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages, compressed the same way.
if(GZIP_PROGRAM)
    foreach(page typeloom typeloom-open typeloom-cli typeloom-view typeloom-sample)
        set(page_gz ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
        add_custom_command(OUTPUT ${page_gz}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
            COMMAND ${GZIP_PROGRAM} -9nc ${CMAKE_CURRENT_LIST_DIR}/man/${page}.1 > ${page_gz}
            DEPENDS ${CMAKE_CURRENT_LIST_DIR}/man/${page}.1)
        list(APPEND TYPELOOM_MAN_PAGES ${page_gz})
    endforeach()
    add_custom_target(manpages ALL DEPENDS ${TYPELOOM_MAN_PAGES})
    install(FILES ${TYPELOOM_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME typeloom)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Typeloom developers <dev@typeloom.example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "font image builder for embedded displays")
set(CPACK_PACKAGE_DESCRIPTION
    "Typeloom builds the two font images of an embedded display's flash memory,\n"
    "ziku.bin and ziku48.bin, from two folders of dot-matrix font files (.DZK)\n"
    "laid over the device's base images.\n"
    "\n"
    "It has a window for choosing the folders and building with one button, and\n"
    "typeloom-cli for build scripts, which also checks images built before and\n"
    "reports in JSON. Images are replaced atomically, and inputs that would give\n"
    "a broken image are refused. typeloom-cli render draws the font files from\n"
    "TrueType, OpenType, PCF or BDF fonts with FreeType. typeloom-view shows the\n"
    "glyphs inside an image, and typeloom-sample writes a sample set to try it\n"
    "all on.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's translations are data, not linked, and the programs work without
# them (Qt's dialogs then speak English): recommended, not required.
# typeloom-sample draws its glyphs from DejaVu Sans Mono and WenQuanYi Micro
# Hei unless told other fonts: recommended too.
if(QT_VERSION_MAJOR EQUAL 5)
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qttranslations5-l10n, fonts-dejavu-core, fonts-wqy-microhei")
else()
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-dejavu-core, fonts-wqy-microhei")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

include(CPack)
