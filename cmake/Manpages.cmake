# The manual pages: docs/man/NAME.1.scd made into build/man/NAME.1 and
# NAME.1.gz by scdoc (target `manpages`, part of the default build).
# BRINO_MANPAGES lists the programs whose pages were set up, for the install
# rules. The package ships them, so scdoc is required.
set(BRINO_MANPAGES "")
find_program(SCDOC scdoc)
brino_require(SCDOC scdoc scdoc)
find_program(GZIP gzip)
brino_require(GZIP gzip gzip)

set(BRINO_MAN_DIR ${CMAKE_BINARY_DIR}/man)
file(MAKE_DIRECTORY ${BRINO_MAN_DIR})
set(_pages "")
foreach(program brino brino-pak brino-check brino-make)
  set(_src ${CMAKE_SOURCE_DIR}/docs/man/${program}.1.scd)
  set(_out ${BRINO_MAN_DIR}/${program}.1)
  # scdoc dates a page by SOURCE_DATE_EPOCH when set; the project's version
  # is what tells pages apart.
  add_custom_command(
    OUTPUT ${_out} ${_out}.gz
    COMMAND ${CMAKE_COMMAND} -DIN=${_src} -DOUT=${_out} -P ${CMAKE_SOURCE_DIR}/cmake/RunScdoc.cmake
    DEPENDS ${_src} ${CMAKE_SOURCE_DIR}/cmake/RunScdoc.cmake
    COMMENT "Manual page ${program}(1)")
  list(APPEND _pages ${_out} ${_out}.gz)
  list(APPEND BRINO_MANPAGES ${program})
endforeach()
add_custom_target(manpages ALL DEPENDS ${_pages})

# --help and the page name the same options, for every program built here.
if(BRINO_TESTS AND NOT BRINO_SANITIZE)
  find_package(Python3 COMPONENTS Interpreter)
  foreach(program IN LISTS BRINO_MANPAGES)
    if(TARGET ${program} AND Python3_FOUND)
      add_test(NAME man.${program}
               COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/man/check_options.py
                       $<TARGET_FILE:${program}> ${CMAKE_SOURCE_DIR}/docs/man/${program}.1.scd)
      set_tests_properties(man.${program} PROPERTIES LABELS man TIMEOUT 60)
    endif()
  endforeach()
endif()
