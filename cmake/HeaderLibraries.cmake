# The header-only libraries the tools use, as the targets brino_cli11 and
# brino_json.
#
# A native build takes them through their Debian CMake packages. A cross
# build takes the same headers from the host: they are plain C++ with no
# system-specific parts, but the host's include directory as a whole must
# stay out of a cross build (it holds the host's C library headers, which
# would shadow the target's). So the build tree gets a directory of its own
# holding links to just these two libraries' folders, and the cross build
# includes only that. The toolchain file says where the host keeps them
# (BRINO_HOST_INCLUDE_DIR).
add_library(brino_cli11 INTERFACE)
add_library(brino_json INTERFACE)

if(CMAKE_CROSSCOMPILING)
  if(NOT BRINO_HOST_INCLUDE_DIR)
    set(BRINO_HOST_INCLUDE_DIR /usr/include)
  endif()
  set(linkDir ${CMAKE_BINARY_DIR}/host-header-libraries)
  foreach(lib CLI nlohmann)
    if(NOT EXISTS ${BRINO_HOST_INCLUDE_DIR}/${lib})
      message(FATAL_ERROR "${BRINO_HOST_INCLUDE_DIR}/${lib} is missing: install libcli11-dev "
                          "and nlohmann-json3-dev (scripts/setup-win32.sh --build)")
    endif()
    file(MAKE_DIRECTORY ${linkDir})
    file(CREATE_LINK ${BRINO_HOST_INCLUDE_DIR}/${lib} ${linkDir}/${lib} SYMBOLIC)
  endforeach()
  target_include_directories(brino_cli11 SYSTEM INTERFACE ${linkDir})
  target_include_directories(brino_json SYSTEM INTERFACE ${linkDir})
else()
  find_package(CLI11 CONFIG QUIET)
  brino_require(CLI11_FOUND CLI11 libcli11-dev)
  find_package(nlohmann_json 3.9 QUIET)
  brino_require(nlohmann_json_FOUND "nlohmann-json 3.9 or later" nlohmann-json3-dev)
  target_link_libraries(brino_cli11 INTERFACE CLI11::CLI11)
  target_link_libraries(brino_json INTERFACE nlohmann_json::nlohmann_json)
endif()
