# cminpack 1.3.6 for Windows, built from source as a static library once per
# build folder, without BLAS (Debian packages it for Linux only, as
# libcminpack-dev). The source comes from CMINPACK_SOURCE, a tarball or a
# folder, or else from the public repository at tag v1.3.6. Defines the
# target `cminpack`; code that includes cminpack.h sees CMINPACK_NO_DLL.
include(ExternalProject)

set(CMINPACK_SOURCE "$ENV{CMINPACK_SOURCE}" CACHE STRING
    "cminpack 1.3.6 source for the Windows build: a tarball or a folder (empty: fetch it)")

set(cminpack_racine ${CMAKE_BINARY_DIR}/cminpack)
set(cminpack_source ${cminpack_racine}/source)
set(cminpack_binaire ${cminpack_racine}/build)

if(CMINPACK_SOURCE AND IS_DIRECTORY "${CMINPACK_SOURCE}")
  set(cminpack_origine SOURCE_DIR "${CMINPACK_SOURCE}")
  set(cminpack_source "${CMINPACK_SOURCE}")
elseif(CMINPACK_SOURCE)
  set(cminpack_origine URL "${CMINPACK_SOURCE}" DOWNLOAD_EXTRACT_TIMESTAMP TRUE SOURCE_DIR ${cminpack_source})
else()
  set(cminpack_origine GIT_REPOSITORY https://github.com/devernay/cminpack.git
                       GIT_TAG v1.3.6
                       SOURCE_DIR ${cminpack_source})
endif()

if(CMAKE_GENERATOR MATCHES "Makefiles")
  set(cminpack_construction $(MAKE) cminpack)
else()
  set(cminpack_construction ${CMAKE_COMMAND} --build ${cminpack_binaire} --target cminpack)
endif()

ExternalProject_Add(cminpack_windows
  ${cminpack_origine}
  PREFIX ${cminpack_racine}
  BINARY_DIR ${cminpack_binaire}
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=OFF
    -DUSE_BLAS=OFF
    -DBUILD_EXAMPLES=OFF
  BUILD_COMMAND ${cminpack_construction}
  BUILD_BYPRODUCTS ${cminpack_binaire}/libcminpack_s.a
  INSTALL_COMMAND ""
  UPDATE_COMMAND ""
)

file(MAKE_DIRECTORY ${cminpack_source})
add_library(cminpack STATIC IMPORTED GLOBAL)
set_target_properties(cminpack PROPERTIES
  IMPORTED_LOCATION ${cminpack_binaire}/libcminpack_s.a
  INTERFACE_INCLUDE_DIRECTORIES "${cminpack_source}"
  INTERFACE_COMPILE_DEFINITIONS CMINPACK_NO_DLL)
add_dependencies(cminpack cminpack_windows)
