# Hamlib's shared library as track loads it: its soname (LUNAPLAN_HAMLIB_SONAME), the Debian
# package that holds it (LUNAPLAN_HAMLIB_PACKAGE) and the dependency the package of LUNAPLAN
# declares on it (LUNAPLAN_HAMLIB_DEPENDS). Needs pkg_check_modules(HAMLIB ...) before it.
include(${CMAKE_CURRENT_LIST_DIR}/loadedlibrary.cmake)
find_library(HAMLIB_LIBRARY NAMES hamlib HINTS ${HAMLIB_LIBRARY_DIRS} REQUIRED)
lunaplan_loaded_library(LUNAPLAN_HAMLIB ${HAMLIB_LIBRARY} libhamlib.so.4 libhamlib4)
