# CLI11 (header-only) for the programs' command lines, as the target
# brino_cli11. Debian's libcli11-dev installs it under the host's
# /usr/include; a cross build must not search that directory as a whole
# (the host's C library headers would shadow the target's), so it gets a
# directory in the build tree holding CLI11's headers alone.
if(TARGET brino_cli11)
  return()
endif()
find_path(BRINO_CLI11_INCLUDE_DIR CLI/CLI.hpp PATHS /usr/include /usr/local/include
          NO_CMAKE_FIND_ROOT_PATH)
if(NOT BRINO_CLI11_INCLUDE_DIR)
  message(FATAL_ERROR "CLI11 not found: install libcli11-dev (scripts/install-deps.sh)")
endif()
add_library(brino_cli11 INTERFACE)
if(CMAKE_CROSSCOMPILING)
  file(COPY ${BRINO_CLI11_INCLUDE_DIR}/CLI DESTINATION ${CMAKE_BINARY_DIR}/cli11-include)
  target_include_directories(brino_cli11 SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/cli11-include)
else()
  target_include_directories(brino_cli11 SYSTEM INTERFACE ${BRINO_CLI11_INCLUDE_DIR})
endif()
