# The include rules of the layers, checked over the source tree:
#   cmake -DSOURCE_DIR=<tree> -P cmake/CheckLayers.cmake
# Fails (and names every offending line) when a folder includes one it may
# not, when a system's header (windows.h and the run-time's, SDL) appears
# outside that system's files, or when a file outside the Windows halves
# tests the system with the preprocessor. The Windows halves are the
# files named *_win32.cpp and the Windows desktop backend in platform/win32.
cmake_minimum_required(VERSION 3.20)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<tree> -P CheckLayers.cmake")
endif()

# Folder, then the folders its files may not include. Folders are matched
# exactly: "platform" is the base layer's own files, not its subfolders.
set(above_base platform/gdi platform/window platform/sdl platform/win32 platform/desktop
    pak image launcher app tools)
set(rules_platform ${above_base})
set(rules_platform/gdi platform/window platform/sdl platform/win32 platform/desktop
    pak image launcher app tools)
set(rules_platform/window platform/sdl platform/win32 platform/desktop pak image launcher app tools)
set(rules_platform/sdl platform/win32 platform/desktop pak image launcher app tools)
set(rules_platform/win32 platform/sdl platform/desktop pak image launcher app tools)
set(rules_platform/desktop pak image launcher app tools)
set(rules_pak platform/window platform/sdl platform/win32 platform/desktop image launcher app tools)
set(rules_image platform/window platform/sdl platform/win32 platform/desktop launcher app tools)
set(rules_launcher platform/sdl platform/win32 platform/desktop app tools)
set(rules_app platform/sdl platform/win32 tools)
set(rules_tools platform/window platform/sdl platform/win32 platform/desktop app)

set(problems "")
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/platform/*.cpp ${SOURCE_DIR}/platform/*.h
     ${SOURCE_DIR}/pak/*.cpp ${SOURCE_DIR}/pak/*.h
     ${SOURCE_DIR}/image/*.cpp ${SOURCE_DIR}/image/*.h
     ${SOURCE_DIR}/launcher/*.cpp ${SOURCE_DIR}/launcher/*.h
     ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/app/*.h
     ${SOURCE_DIR}/tools/*.cpp ${SOURCE_DIR}/tools/*.h
     ${SOURCE_DIR}/demo/*.cpp ${SOURCE_DIR}/demo/*.h
     ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/bench/*.h
     ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tests/*.h)

foreach(file ${sources})
  get_filename_component(dir ${file} DIRECTORY)
  get_filename_component(name ${file} NAME)
  # The layer of a file: its folder up to two levels (tools/brino-pak counts
  # as tools).
  string(REGEX MATCH "^(platform/[^/]+|platform|[^/]+)" layer "${dir}")
  if(layer STREQUAL "platform" AND NOT dir STREQUAL "platform")
    string(REGEX MATCH "^platform/[^/]+" layer "${dir}")
  endif()
  set(windows_half FALSE)
  if(name MATCHES "_win32\\.cpp$" OR dir STREQUAL "platform/win32" OR dir STREQUAL "tests/wine")
    set(windows_half TRUE)
  endif()

  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*(include|if|elif)")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)/[^/\"]+\"")
      set(target "${CMAKE_MATCH_1}")
      if(DEFINED rules_${layer})
        foreach(forbidden ${rules_${layer}})
          if(target STREQUAL forbidden)
            string(APPEND problems "${file}: ${layer} may not include ${forbidden}: ${line}\n")
          endif()
        endforeach()
      endif()
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<(windows|direct|process|io|mmsystem)\\.h>")
      if(NOT windows_half)
        string(APPEND problems "${file}: a Windows header outside the Windows halves: ${line}\n")
      endif()
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<SDL")
      if(NOT dir STREQUAL "platform/sdl")
        string(APPEND problems "${file}: SDL outside platform/sdl: ${line}\n")
      endif()
    elseif(line MATCHES "_WIN32|BRINO_HAVE_WIN32|BRINO_HAVE_SDL")
      if(NOT windows_half)
        string(APPEND problems "${file}: tests the system outside its halves: ${line}\n")
      endif()
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "layer rules broken:\n${problems}")
endif()
list(LENGTH sources count)
message(STATUS "layer rules hold in ${count} files")
