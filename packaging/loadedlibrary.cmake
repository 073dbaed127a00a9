# A shared library that the program loads at run time rather than links: its soname, the
# Debian package that holds it and the dependency the package of LUNAPLAN declares on it,
# since dpkg-shlibdeps cannot see such a library. Sets <PREFIX>_SONAME, <PREFIX>_PACKAGE and
# <PREFIX>_DEPENDS from the library file, with the defaults where the tools are missing.
function(lunaplan_loaded_library prefix library default_soname default_package)
  get_filename_component(file ${library} REALPATH)
  set(soname ${default_soname})
  find_program(OBJDUMP_PROGRAM NAMES objdump llvm-objdump)
  if(OBJDUMP_PROGRAM)
    execute_process(COMMAND ${OBJDUMP_PROGRAM} -p ${file} OUTPUT_VARIABLE dump ERROR_QUIET)
    if(dump MATCHES "SONAME +([^ \r\n]+)")
      set(soname ${CMAKE_MATCH_1})
    endif()
  endif()
  set(package ${default_package})
  set(depends ${default_package})
  find_program(DPKG_QUERY_PROGRAM dpkg-query)
  if(DPKG_QUERY_PROGRAM)
    # By the soname: the file found may be the development package's link or linker script.
    execute_process(COMMAND ${DPKG_QUERY_PROGRAM} -S "*/${soname}" OUTPUT_VARIABLE owner
                    ERROR_QUIET)
    if(owner MATCHES "^([^:, ]+)")
      set(package ${CMAKE_MATCH_1})
      set(depends ${CMAKE_MATCH_1})
      # The package's shlibs line, such as "libhamlib 4 libhamlib4 (>= 4.5.4)": the dependency
      # that dpkg-shlibdeps would have written for a library linked at build time.
      execute_process(COMMAND ${DPKG_QUERY_PROGRAM} --control-show ${package} shlibs
                      OUTPUT_VARIABLE shlibs ERROR_QUIET)
      string(REGEX MATCH "[^\n]*${package} \\([^)\n]*\\)" line "${shlibs}")
      if(line MATCHES "(${package} \\([^)]*\\))$")
        set(depends "${CMAKE_MATCH_1}")
      endif()
    endif()
  endif()
  set(${prefix}_SONAME ${soname} PARENT_SCOPE)
  set(${prefix}_PACKAGE ${package} PARENT_SCOPE)
  set(${prefix}_DEPENDS ${depends} PARENT_SCOPE)
  message(STATUS "${library} is loaded as ${soname} (${depends})")
endfunction()
