# Writes the licence text that the Windows installer shows and the portable
# zip carries: stdcurve's own licence, then FLTK's, which the Windows program
# links statically. Windows line ends, for the installer's text box.
#   cmake -DLICENCE=LICENSE -DFLTK_COPYING=COPYING -DSORTIE=licence.txt -P licence-windows.cmake
file(READ "${LICENCE}" stdcurve)
file(READ "${FLTK_COPYING}" fltk)
set(texte "${stdcurve}
-----------------------------------------------------------------------

stdcurve is based in part on the work of the FLTK project
(https://www.fltk.org). The Windows program contains FLTK 1.3.8, linked
statically, under the FLTK License:

${fltk}")
string(REPLACE "\r\n" "\n" texte "${texte}")
string(REPLACE "\n" "\r\n" texte "${texte}")
file(WRITE "${SORTIE}" "${texte}")
