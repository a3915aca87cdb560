# The Windows icon: an .ico with the program's icon drawn at 16, 32, 48 and
# 256 pixels, rendered at build time, and the resource script that holds it as
# icon group 1 with the program's version. Defines STDCURVE_RESSOURCES, the
# resource script to add to every Windows program that shows the main window.
set(icone_svg ${PROJECT_SOURCE_DIR}/packaging/icons/org.stdcurve.StdCurve.svg)
set(icone_ico ${CMAKE_BINARY_DIR}/icone/stdcurve.ico)
set(icone_tailles 16 32 48 256)

set(icone_commandes COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icone)
set(icone_pngs)
foreach(t ${icone_tailles})
  # Each size drawn from the scalable picture, crisper than one image scaled down.
  set(png ${CMAKE_BINARY_DIR}/icone/icone-${t}.png)
  list(APPEND icone_commandes COMMAND rsvg-convert -w ${t} -h ${t} -o ${png} ${icone_svg})
  list(APPEND icone_pngs ${png})
endforeach()

add_custom_command(OUTPUT ${icone_ico}
  ${icone_commandes}
  COMMAND convert ${icone_pngs} ${icone_ico}
  DEPENDS ${icone_svg}
  COMMENT "Rendering the Windows icon")
add_custom_target(icone_windows DEPENDS ${icone_ico})

configure_file(${PROJECT_SOURCE_DIR}/res/stdcurve.rc.in ${CMAKE_BINARY_DIR}/icone/stdcurve.rc @ONLY)
set(STDCURVE_RESSOURCES ${CMAKE_BINARY_DIR}/icone/stdcurve.rc)
set_source_files_properties(${STDCURVE_RESSOURCES} PROPERTIES OBJECT_DEPENDS ${icone_ico})
