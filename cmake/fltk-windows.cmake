# FLTK 1.3.8 for Windows, built from source as a static library once per build
# folder (Debian packages it for Linux only). The source comes from
# FLTK_SOURCE, a tarball or a folder, or else from the public repository at
# the commit of tag release-1.3.8. Defines the target `fltk`.
include(ExternalProject)

set(FLTK_SOURCE "$ENV{FLTK_SOURCE}" CACHE STRING
    "FLTK 1.3.8 source for the Windows build: a tarball or a folder (empty: fetch it)")

set(fltk_racine ${CMAKE_BINARY_DIR}/fltk)
set(fltk_source ${fltk_racine}/source)
set(fltk_binaire ${fltk_racine}/build)

if(FLTK_SOURCE AND IS_DIRECTORY "${FLTK_SOURCE}")
  set(fltk_origine SOURCE_DIR "${FLTK_SOURCE}")
  set(fltk_source "${FLTK_SOURCE}")
elseif(FLTK_SOURCE)
  set(fltk_origine URL "${FLTK_SOURCE}" DOWNLOAD_EXTRACT_TIMESTAMP TRUE SOURCE_DIR ${fltk_source})
else()
  set(fltk_origine GIT_REPOSITORY https://github.com/fltk/fltk.git
                   GIT_TAG 3600522ae7d2244b69552458e4d82f869a36067b
                   SOURCE_DIR ${fltk_source})
endif()

# Only the core library: the program uses no image formats, forms or GL. Under
# make, the sub-build shares the parent's job slots.
if(CMAKE_GENERATOR MATCHES "Makefiles")
  set(fltk_construction $(MAKE) fltk)
else()
  set(fltk_construction ${CMAKE_COMMAND} --build ${fltk_binaire} --target fltk)
endif()

ExternalProject_Add(fltk_windows
  ${fltk_origine}
  PREFIX ${fltk_racine}
  BINARY_DIR ${fltk_binaire}
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
    -DCMAKE_BUILD_TYPE=Release
    -DOPTION_USE_GL=OFF
    -DFLTK_BUILD_TEST=OFF
    -DOPTION_BUILD_EXAMPLES=OFF
    -DOPTION_USE_SYSTEM_LIBJPEG=OFF
    -DOPTION_USE_SYSTEM_LIBPNG=OFF
    -DOPTION_USE_SYSTEM_ZLIB=OFF
  BUILD_COMMAND ${fltk_construction}
  BUILD_BYPRODUCTS ${fltk_binaire}/lib/libfltk.a
  INSTALL_COMMAND ""
  UPDATE_COMMAND ""
)

# The headers are used from the source tree and the build tree (abi-version.h).
file(MAKE_DIRECTORY ${fltk_source} ${fltk_binaire})
add_library(fltk STATIC IMPORTED GLOBAL)
set_target_properties(fltk PROPERTIES
  IMPORTED_LOCATION ${fltk_binaire}/lib/libfltk.a
  INTERFACE_INCLUDE_DIRECTORIES "${fltk_source};${fltk_binaire}"
  INTERFACE_LINK_LIBRARIES "ole32;uuid;comctl32;gdi32;ws2_32;winspool;comdlg32;shell32")
add_dependencies(fltk fltk_windows)
