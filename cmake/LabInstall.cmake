# cmake --install: the program in <prefix>/bin; its report definitions, and its pictures and agent
# characters where the tree has them, in <prefix>/share/laboratory, which the installed program finds
# beside its bin/ folder without LAB_PROGRAM_FOLDER (backends/qtui/process_environment.cpp); a desktop
# entry and its icon. CPack makes a Debian package of the same (cpack -G DEB in the build folder),
# whose library dependencies dpkg-shlibdeps reads off the program.

include(GNUInstallDirs)
set(LAB_INSTALL_DATA "${CMAKE_INSTALL_DATADIR}/laboratory")

install(TARGETS laboratory RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/reports/" DESTINATION "${LAB_INSTALL_DATA}/Reports"
        FILES_MATCHING PATTERN "*.json")
foreach(folder Pictures Agents)
  if(IS_DIRECTORY "${CMAKE_SOURCE_DIR}/${folder}")
    install(DIRECTORY "${CMAKE_SOURCE_DIR}/${folder}/" DESTINATION "${LAB_INSTALL_DATA}/${folder}")
  endif()
endforeach()
install(FILES "${CMAKE_SOURCE_DIR}/app/desktop/laboratory.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CMAKE_SOURCE_DIR}/app/desktop/laboratory.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME laboratory)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Hospital laboratory")
set(CPACK_PACKAGE_CONTACT "Laboratory client maintainers <laboratory@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop client of the hospital laboratory")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the program loads at run time rather than links: Qt's SQLite driver, and
# the fonts its reports are laid out with. The hospital's SQL Server needs the ODBC driver and FreeTDS.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-odbc, tdsodbc")
include(CPack)

if(LAB_BUILD_TESTS)
  add_test(NAME Install.PutsTheProgramBesideTheFilesItFinds
           COMMAND "${CMAKE_COMMAND}" -DBUILD=${CMAKE_BINARY_DIR} -DPREFIX=${CMAKE_BINARY_DIR}/install-check
                   -DSOURCE=${CMAKE_SOURCE_DIR} -P "${CMAKE_SOURCE_DIR}/cmake/check_install.cmake")
endif()
