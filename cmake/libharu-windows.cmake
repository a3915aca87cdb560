# libharu 2.4.6 for Windows, built from source as a static library once per
# build folder, without zlib or libpng (the reports hold no images and need no
# compression). The source comes from HPDF_SOURCE, a tarball or a folder, or
# else from the public repository at tag v2.4.6. Defines the target `hpdf`.
include(ExternalProject)

set(HPDF_SOURCE "$ENV{HPDF_SOURCE}" CACHE STRING
    "libharu 2.4.6 source for the Windows build: a tarball or a folder (empty: fetch it)")

set(hpdf_racine ${CMAKE_BINARY_DIR}/libharu)
set(hpdf_source ${hpdf_racine}/source)
set(hpdf_binaire ${hpdf_racine}/build)

if(HPDF_SOURCE AND IS_DIRECTORY "${HPDF_SOURCE}")
  set(hpdf_origine SOURCE_DIR "${HPDF_SOURCE}")
  set(hpdf_source "${HPDF_SOURCE}")
elseif(HPDF_SOURCE)
  set(hpdf_origine URL "${HPDF_SOURCE}" DOWNLOAD_EXTRACT_TIMESTAMP TRUE SOURCE_DIR ${hpdf_source})
else()
  set(hpdf_origine GIT_REPOSITORY https://github.com/libharu/libharu.git
                   GIT_TAG v2.4.6
                   SOURCE_DIR ${hpdf_source})
endif()

if(CMAKE_GENERATOR MATCHES "Makefiles")
  set(hpdf_construction $(MAKE) hpdf)
else()
  set(hpdf_construction ${CMAKE_COMMAND} --build ${hpdf_binaire} --target hpdf)
endif()

ExternalProject_Add(libharu_windows
  ${hpdf_origine}
  PREFIX ${hpdf_racine}
  BINARY_DIR ${hpdf_binaire}
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_DISABLE_FIND_PACKAGE_ZLIB=ON
    -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON
  BUILD_COMMAND ${hpdf_construction}
  BUILD_BYPRODUCTS ${hpdf_binaire}/src/libhpdf.a
  INSTALL_COMMAND ""
  UPDATE_COMMAND ""
)

# The headers come from the source tree and the build tree (hpdf_config.h).
file(MAKE_DIRECTORY ${hpdf_source}/include ${hpdf_binaire}/include)
add_library(hpdf STATIC IMPORTED GLOBAL)
set_target_properties(hpdf PROPERTIES
  IMPORTED_LOCATION ${hpdf_binaire}/src/libhpdf.a
  INTERFACE_INCLUDE_DIRECTORIES "${hpdf_source}/include;${hpdf_binaire}/include")
add_dependencies(hpdf libharu_windows)
