# What is installed beside the executables, and the Debian package made of it all (cpack, or
# scripts/package): both executables, their manual pages, the bash completion, the copyright
# and changelog, and dependencies on the shared libraries they link (dpkg-shlibdeps) and on
# Hamlib, which track loads.
set(LUNAPLAN_MAINTAINER "LUNAPLAN developers <lunaplan@example.org>"
    CACHE STRING "The maintainer named in the Debian package")

# Manual pages and the changelog are installed compressed, as Debian has them.
find_program(GZIP_PROGRAM gzip REQUIRED)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)
set(LUNAPLAN_COMPRESSED)
foreach(source man/lunaplan.1 man/lunaplan87.1 ${PROJECT_BINARY_DIR}/changelog)
  get_filename_component(name ${source} NAME)
  get_filename_component(path ${source} ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
  set(target ${PROJECT_BINARY_DIR}/compressed/${name}.gz)
  add_custom_command(OUTPUT ${target}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/compressed
                     COMMAND ${GZIP_PROGRAM} -9nc ${path} > ${target}
                     DEPENDS ${path} VERBATIM)
  list(APPEND LUNAPLAN_COMPRESSED ${target})
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${LUNAPLAN_COMPRESSED})

install(TARGETS lunaplan lunaplan87 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/compressed/lunaplan.1.gz
              ${PROJECT_BINARY_DIR}/compressed/lunaplan87.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
set(LUNAPLAN_COMPLETIONS ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${LUNAPLAN_COMPLETION} DESTINATION ${LUNAPLAN_COMPLETIONS})
install(FILES ${LUNAPLAN_COMPLETION} DESTINATION ${LUNAPLAN_COMPLETIONS} RENAME lunaplan87)
install(FILES data/skymap.bin DESTINATION ${LUNAPLAN_DATA_INSTALL_DIR})
install(FILES packaging/copyright ${PROJECT_BINARY_DIR}/compressed/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lunaplan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${LUNAPLAN_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "schedule book for earth-moon-earth radio contacts")
# The extended description; cpack puts the summary before it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "LUNAPLAN keeps the schedules of moonbounce (EME) contacts: two stations, date,
time UTC, frequency, pass marks and notes. A full-screen text program for an
80 x 25 terminal lists them by station in date order and enters, edits, tags
and deletes them with a few keys.

Subcommands answer from the command line: next lists the schedules due with
both stations' Moon elevations, windows the times the Moon is up at two
stations, calendar gives the book as an iCalendar file, moon the Moon data of
one or two stations (azimuth, elevation, Doppler, polarisation, path loss),
forecast the coming days' conditions, propose free times for a new schedule
(and books one), chart draws a pair's day (both Moon elevations, the common
windows and the schedules) as text or as an SVG image, and track keeps a
rotator on the Moon and a radio on its Doppler shift through Hamlib's rotctld
and rigctld.")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Hamlib is loaded by track at run time, so dpkg-shlibdeps does not see it (packaging/hamlib.cmake).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${LUNAPLAN_HAMLIB_DEPENDS}")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
