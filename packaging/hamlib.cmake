# Hamlib's shared library as track loads it: its soname (LUNAPLAN_HAMLIB_SONAME), the Debian
# package that holds it (LUNAPLAN_HAMLIB_PACKAGE) and the dependency the package of LUNAPLAN
# declares on it (LUNAPLAN_HAMLIB_DEPENDS), since dpkg-shlibdeps cannot see a library that is
# loaded at run time. Needs pkg_check_modules(HAMLIB ...) before it.
find_library(HAMLIB_LIBRARY NAMES hamlib HINTS ${HAMLIB_LIBRARY_DIRS} REQUIRED)
get_filename_component(hamlib_file ${HAMLIB_LIBRARY} REALPATH)

find_program(OBJDUMP_PROGRAM NAMES objdump llvm-objdump)
set(LUNAPLAN_HAMLIB_SONAME libhamlib.so.4)
if(OBJDUMP_PROGRAM)
  execute_process(COMMAND ${OBJDUMP_PROGRAM} -p ${hamlib_file} OUTPUT_VARIABLE hamlib_dump
                  ERROR_QUIET)
  if(hamlib_dump MATCHES "SONAME +([^ \r\n]+)")
    set(LUNAPLAN_HAMLIB_SONAME ${CMAKE_MATCH_1})
  endif()
endif()

set(LUNAPLAN_HAMLIB_PACKAGE libhamlib4)
set(LUNAPLAN_HAMLIB_DEPENDS libhamlib4)
find_program(DPKG_QUERY_PROGRAM dpkg-query)
if(DPKG_QUERY_PROGRAM)
  execute_process(COMMAND ${DPKG_QUERY_PROGRAM} -S ${hamlib_file} OUTPUT_VARIABLE hamlib_owner
                  ERROR_QUIET)
  if(hamlib_owner MATCHES "^([^:, ]+)")
    set(LUNAPLAN_HAMLIB_PACKAGE ${CMAKE_MATCH_1})
    set(LUNAPLAN_HAMLIB_DEPENDS ${CMAKE_MATCH_1})
    # The package's shlibs line, "libhamlib 4 libhamlib4 (>= 4.5.4)": the dependency that
    # dpkg-shlibdeps would have written for a library linked at build time.
    execute_process(COMMAND ${DPKG_QUERY_PROGRAM} --control-show ${LUNAPLAN_HAMLIB_PACKAGE} shlibs
                    OUTPUT_VARIABLE hamlib_shlibs ERROR_QUIET)
    string(REGEX MATCH "[^\n]*${LUNAPLAN_HAMLIB_PACKAGE} \\([^)\n]*\\)" hamlib_line
           "${hamlib_shlibs}")
    if(hamlib_line MATCHES "(${LUNAPLAN_HAMLIB_PACKAGE} \\([^)]*\\))$")
      set(LUNAPLAN_HAMLIB_DEPENDS "${CMAKE_MATCH_1}")
    endif()
  endif()
endif()
message(STATUS "Hamlib is loaded as ${LUNAPLAN_HAMLIB_SONAME} (${LUNAPLAN_HAMLIB_DEPENDS})")
