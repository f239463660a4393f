# Where `cmake --install` puts the programs and their shared data, and the Debian package made
# from that (`cpack -G DEB` in the build folder). The programs look for their data in
# share/diravir beside their bin folder, and in the source tree when run from a build folder.
include(GNUInstallDirs)

install(TARGETS diravir diravir-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(data ${CMAKE_SOURCE_DIR}/data)
set(share ${CMAKE_INSTALL_DATADIR}/diravir)
install(DIRECTORY ${data}/catalog ${data}/orders DESTINATION ${share})
install(FILES ${data}/OKFurniture.ini DESTINATION ${share})
# The user guide that F1 opens.
install(DIRECTORY ${data}/help DESTINATION ${share})
# Report templates come with the reports; installed once the folder exists.
if(EXISTS ${data}/reports)
  install(DIRECTORY ${data}/reports DESTINATION ${share})
endif()
install(FILES ${data}/desktop/diravir.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${data}/desktop/diravir.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/docs/cli.md ${CMAKE_SOURCE_DIR}/docs/report-templates.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME diravir)
set(CPACK_PACKAGE_VENDOR "Diravir")
set(CPACK_PACKAGE_CONTACT "Diravir <support@diravir.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Diravir ФУРНИТУРА: подбор фурнитуры для окон и дверей")
set(CPACK_PACKAGE_DESCRIPTION
    "Orders of windows and doors with the hardware selected for every sash from the fittings maker's "
    "catalogue, priced; order registry, printed reports and dealer exports. The command-line tool "
    "diravir-cli builds, shows and lists orders and selections from JSON.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the programs link come from dpkg-shlibdeps; what they load at run time is named
# here: the SQLite driver of the catalogue store, Qt's Russian texts and a font for the texts of
# sketches and reports on a machine without a desktop.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-translations-l10n, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
