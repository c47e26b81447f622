# What a player's install holds beyond the game and its cues (component "game"), and the Debian
# package made from it: `cpack` in a build tree, or scripts/package.sh for the whole round.
set(_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(_doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/pirunamo)

install(FILES ${_packaging}/${PIRUNAMO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications
        COMPONENT game)
install(FILES ${_packaging}/${PIRUNAMO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo
        COMPONENT game)
install(FILES ${_packaging}/copyright DESTINATION ${_doc} COMPONENT game)

# The manual page and the changelog go compressed, reproducibly (no name or time in the header).
foreach(file pirunamo.6 changelog)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${file}.gz
    COMMAND gzip -9n -c ${_packaging}/${file} > ${PROJECT_BINARY_DIR}/${file}.gz
    DEPENDS ${_packaging}/${file}
    VERBATIM)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${PROJECT_BINARY_DIR}/pirunamo.6.gz ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/pirunamo.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${_doc} COMPONENT game)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pirunamo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "The pirunamo developers <ronvi@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small arcade game: a mermaid, a spear and five jellyfish")
set(CPACK_PACKAGE_DESCRIPTION "A mermaid swims over an undersea picture while five jellyfish keep appearing,
growing and drifting toward her. Click to drop a spear; while she swims next to
the sinking spear she holds it and strikes every jellyfish near her that is big
enough. Strike all five to win, before one of them grows big enough to eat her.")
# Only the game: pirunamo-sim (component "sim") is a developer's tool.
set(CPACK_COMPONENTS_ALL game)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-ipafont-gothic, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
