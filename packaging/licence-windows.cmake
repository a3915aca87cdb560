# Writes the licence text that the Windows installer shows and the portable
# zip carries: stdcurve's own licence, then the notices of everything the
# Windows program links statically (FLTK with its PNG and zlib libraries,
# libharu, cminpack, the MinGW-w64 runtime), since each travels inside stdcurve.exe.
# Windows line ends, for the installer's text box.
#   cmake -DLICENCE=LICENSE -DFLTK_SOURCE_DIR=<FLTK source> -DHPDF_LICENCE=<libharu's LICENSE>
#         -DMINPACK_LICENCE=<cminpack's CopyrightMINPACK.txt>
#         -DMINGW_COPYRIGHT=<mingw-w64's copyright> -DSORTIE=licence.txt -P licence-windows.cmake
file(READ "${LICENCE}" stdcurve)
file(READ "${FLTK_SOURCE_DIR}/COPYING" fltk)
file(READ "${FLTK_SOURCE_DIR}/png/LICENSE" png)
file(READ "${FLTK_SOURCE_DIR}/zlib/README" zlib_lisezmoi)
string(REGEX MATCH "\\(C\\) [0-9]+-[0-9]+ Jean-loup Gailly.*madler@[^\n]*" zlib "${zlib_lisezmoi}")
if(NOT zlib)
  message(FATAL_ERROR "zlib's notice not found in ${FLTK_SOURCE_DIR}/zlib/README")
endif()
file(READ "${HPDF_LICENCE}" hpdf)
file(READ "${MINPACK_LICENCE}" minpack)
file(READ "${MINGW_COPYRIGHT}" mingw)
set(trait "-----------------------------------------------------------------------")
set(texte "${stdcurve}
${trait}

stdcurve is based in part on the work of the FLTK project
(https://www.fltk.org). The Windows program contains FLTK 1.3.8, linked
statically, under the FLTK License:

${fltk}
${trait}

The Windows program contains the PNG Reference Library (libpng), as
bundled with FLTK 1.3.8, under this licence:

${png}
${trait}

The Windows program contains the zlib compression library, as bundled
with FLTK 1.3.8, under this licence:

${zlib}

${trait}

The Windows program contains libharu 2.4.6, the PDF library that writes
its reports, under this licence:

${hpdf}
${trait}

This product includes software developed by the University of Chicago, as
Operator of Argonne National Laboratory. The Windows program contains
cminpack 1.3.6, the C version of MINPACK's least-squares solvers that fit its
logistic curves, under the MINPACK licence:

${minpack}
${trait}

The Windows program contains parts of the MinGW-w64 runtime (its C runtime
start-up code and the winpthreads library), under the terms listed below.
It also contains the GCC runtime libraries (libgcc, libstdc++), under the
GNU General Public License version 3 with the GCC Runtime Library
Exception, which places no condition on a program compiled with GCC.

${mingw}")
string(REPLACE "\r\n" "\n" texte "${texte}")
string(REPLACE "\n" "\r\n" texte "${texte}")
file(WRITE "${SORTIE}" "${texte}")
