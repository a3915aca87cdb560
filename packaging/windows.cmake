# The program as Windows users receive it: an installer built by makensis and
# a portable zip with the program, a short read-me and the licences, both
# named after the version. `cmake --build build/windows --target paquets_windows` makes both.
find_program(MAKENSIS makensis REQUIRED)

set(paquetSource ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
set(installateur ${CMAKE_BINARY_DIR}/stdcurve-${PROJECT_VERSION}-setup.exe)
set(portable stdcurve-${PROJECT_VERSION}-windows)
set(archive ${CMAKE_BINARY_DIR}/${portable}.zip)

# The licences: stdcurve's, then those of the libraries inside the program:
# FLTK with its PNG and zlib, libharu and cminpack, whose sources their builds unpacked,
# and the MinGW-w64 runtime, whose notices come with Debian's MinGW packages.
find_file(MINGW_COPYRIGHT copyright PATHS /usr/share/doc/mingw-w64-common
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(licence ${CMAKE_BINARY_DIR}/${portable}/LICENSE.txt)
add_custom_command(OUTPUT ${licence}
  COMMAND ${CMAKE_COMMAND} -DLICENCE=${PROJECT_SOURCE_DIR}/LICENSE
          -DFLTK_SOURCE_DIR=${fltk_source} -DHPDF_LICENCE=${hpdf_source}/LICENSE
          -DMINPACK_LICENCE=${cminpack_source}/CopyrightMINPACK.txt
          -DMINGW_COPYRIGHT=${MINGW_COPYRIGHT} -DSORTIE=${licence}
          -P ${paquetSource}/licence-windows.cmake
  DEPENDS fltk_windows libharu_windows cminpack_windows ${PROJECT_SOURCE_DIR}/LICENSE ${MINGW_COPYRIGHT}
          ${paquetSource}/licence-windows.cmake
  COMMENT "Writing the licences of the Windows program" VERBATIM)

add_custom_command(OUTPUT ${installateur}
  COMMAND ${MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DPROGRAMME=$<TARGET_FILE:stdcurve>
          -DICONE=${icone_ico} -DLICENCE=${licence} -DSORTIE=${installateur}
          ${paquetSource}/stdcurve.nsi
  DEPENDS stdcurve ${paquetSource}/stdcurve.nsi ${icone_ico} ${licence}
  COMMENT "Building the installer ${installateur}" VERBATIM)

configure_file(${paquetSource}/README-windows.txt.in ${CMAKE_BINARY_DIR}/${portable}/README.txt @ONLY)
add_custom_command(OUTPUT ${archive}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:stdcurve> ${CMAKE_BINARY_DIR}/${portable}/
  COMMAND ${CMAKE_COMMAND} -E tar cf ${archive} --format=zip ${portable}/stdcurve.exe
          ${portable}/README.txt ${portable}/LICENSE.txt
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS stdcurve ${paquetSource}/README-windows.txt.in ${licence}
  COMMENT "Packing the portable ${archive}" VERBATIM)

add_custom_target(paquets_windows DEPENDS ${installateur} ${archive})
