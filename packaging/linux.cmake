# The program as a Linux desktop installs it: desktop entry, icons in the
# hicolor theme, the two file types, AppStream metainfo, manual page and the
# Debian package's own documents; and the Debian package that carries them.
include(GNUInstallDirs)

set(STDCURVE_ID org.stdcurve.StdCurve)
# Whoever builds the package maintains it: -DSTDCURVE_MAINTAINER="Name <address>".
# The default's domain is reserved for examples (RFC 2606) and reaches nobody.
set(STDCURVE_MAINTAINER "stdcurve package builder <stdcurve@example.org>" CACHE STRING
    "The Debian package's Maintainer: the name and address of whoever builds and distributes it")
set(STDCURVE_CONTACT ${STDCURVE_MAINTAINER})
set(paquetSource ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
set(paquetBinaire ${CMAKE_CURRENT_BINARY_DIR}/packaging)

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(GZIP gzip REQUIRED)

# Directories made by the install are 755 whatever the builder's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS stdcurve RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Its relocations resolved at start and made read-only, as Debian builds programs.
target_link_options(stdcurve PRIVATE -Wl,-z,relro,-z,now)
install(FILES ${paquetSource}/${STDCURVE_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${paquetSource}/${STDCURVE_ID}.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

# The icon: the drawing itself, and the fixed sizes rendered from it.
set(svg ${paquetSource}/icons/${STDCURVE_ID}.svg)
install(FILES ${svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
set(rendus)
foreach(taille 16 22 24 32 48 64 128 256)
  set(png ${paquetBinaire}/icons/${taille}/${STDCURVE_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${paquetBinaire}/icons/${taille}
    COMMAND ${RSVG_CONVERT} -w ${taille} -h ${taille} -o ${png} ${svg}
    DEPENDS ${svg} VERBATIM)
  list(APPEND rendus ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${taille}x${taille}/apps)
endforeach()

# The version and its date reach the metainfo, the manual page and the changelog.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -R -d "${STDCURVE_DATE_VERSION} 12:00"
                OUTPUT_VARIABLE STDCURVE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_PACKAGE_CONTACT ${STDCURVE_CONTACT})
configure_file(${paquetSource}/${STDCURVE_ID}.metainfo.xml.in
               ${paquetBinaire}/${STDCURVE_ID}.metainfo.xml @ONLY)
configure_file(${paquetSource}/stdcurve.1.in ${paquetBinaire}/stdcurve.1 @ONLY)
configure_file(${paquetSource}/changelog.in ${paquetBinaire}/changelog @ONLY)
install(FILES ${paquetBinaire}/${STDCURVE_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Compressed without a name or a time stamp, so that two builds give the same bytes.
set(compresses)
foreach(document stdcurve.1 changelog)
  add_custom_command(OUTPUT ${paquetBinaire}/${document}.gz
    COMMAND ${GZIP} -9nf -k ${paquetBinaire}/${document}
    DEPENDS ${paquetBinaire}/${document} VERBATIM)
  list(APPEND compresses ${paquetBinaire}/${document}.gz)
endforeach()
install(FILES ${paquetBinaire}/stdcurve.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${paquetBinaire}/changelog.gz ${paquetSource}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

add_custom_target(bureau ALL DEPENDS ${rendus} ${compresses})

# The Debian package: cpack -G DEB in a build configured with CMAKE_INSTALL_PREFIX=/usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stdcurve)
set(CPACK_PACKAGE_VENDOR "The stdcurve developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "standard curves for laboratory assays")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Type the standards of an assay (known concentrations and the values an
instrument read for them) into a grid; stdcurve fits a polynomial of degree
1 to 5 through them by least squares and shows its coefficients, an error
estimate for every standard and a plot of the standards and the curve. A
second window turns the readings of unknown samples, with their dilution
factors, into concentrations. Concentrations can be fitted as logarithms or
reciprocals; standards and unknowns are saved to files and exchanged with
spreadsheets through the clipboard.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The toolkit's native file dialog is GTK 2's, loaded when the dialog opens;
# without it the toolkit's own chooser serves.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libgtk2.0-0)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
include(CPack)
