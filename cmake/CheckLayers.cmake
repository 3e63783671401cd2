# The layer rules, checked over the source tree and the build's link lines:
#   cmake -DSOURCE_DIR=<tree> [-DBUILD_DIR=<Ninja build tree>] -P cmake/CheckLayers.cmake
# Fails (and names every offence) when
# - a folder includes one it may not, directly or through the files it
#   includes: a tool that includes a launcher header which includes the
#   window layer breaks the rule as surely as one that includes the window
#   layer itself, so each offence names the chain of includes;
# - a window class includes the application object (WinApp.h), which is
#   built on them;
# - a system's header (windows.h and the run-time's, SDL) appears outside
#   that system's files, or a file outside the Windows halves tests the
#   system with the preprocessor (the Windows halves are the files named
#   *_win32.cpp and the Windows desktop backend in platform/win32);
# - with BUILD_DIR: a program or library built from tools/ or launcher/core/
#   links, directly or through the libraries it links, a library of a folder
#   its files may not include, or a desktop's system library (SDL2, X11,
#   winmm). Includes alone cannot tell: a tool that includes
#   nothing of the window layer may still link it.
cmake_minimum_required(VERSION 3.20)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<tree> [-DBUILD_DIR=<build tree>] "
                      "-P CheckLayers.cmake")
endif()

# Folder, then the folders its files may not include. Folders are matched
# exactly: "platform" is the base layer's own files, not its subfolders, and
# "launcher" is the view and the hand-off, not launcher/core.
set(desktops platform/sdl platform/win32 platform/desktop)
set(above_base platform/gdi platform/window ${desktops} pak image launcher/core launcher app tools)
set(rules_platform ${above_base})
set(rules_platform/gdi platform/window ${desktops} pak image launcher/core launcher app tools)
set(rules_platform/window ${desktops} pak image launcher/core launcher app tools)
set(rules_platform/sdl platform/win32 platform/desktop pak image launcher/core launcher app tools)
set(rules_platform/win32 platform/sdl platform/desktop pak image launcher/core launcher app tools)
set(rules_platform/desktop pak image launcher/core launcher app tools)
set(rules_pak platform/gdi platform/window ${desktops} image launcher/core launcher app tools)
set(rules_image platform/window ${desktops} launcher/core launcher app tools)
# The launcher's core has no window: the view, the hand-off and the tools
# all call it.
set(rules_launcher/core platform/gdi platform/window ${desktops} image launcher app tools)
set(rules_launcher platform/sdl platform/win32 platform/desktop app tools)
set(rules_app platform/sdl platform/win32 tools)
set(rules_tools platform/window ${desktops} launcher app)

# The layer of a file or a folder: its folder up to two levels for platform/
# and launcher/core, one level otherwise (tools/brino-pak counts as tools).
function(layer_of dir out)
  if(dir MATCHES "^(platform/[^/]+|launcher/core)(/|$)")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    string(REGEX MATCH "^[^/]+" layer "${dir}")
    set(${out} "${layer}" PARENT_SCOPE)
  endif()
endfunction()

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

# --- Direct includes, system headers and system tests ----------------------
# Each file's includes of the tree's own files are kept as inc_<file> for the
# transitive pass; a file that includes windows.h or SDL is marked sys_<file>.
foreach(file ${sources})
  get_filename_component(dir ${file} DIRECTORY)
  get_filename_component(name ${file} NAME)
  layer_of("${dir}" layer)
  set(windows_half FALSE)
  if(name MATCHES "_win32\\.cpp$" OR dir STREQUAL "platform/win32" OR dir STREQUAL "tests/wine")
    set(windows_half TRUE)
  endif()
  set(inc_${file} "")

  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*(include|if|elif)")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(included "${CMAKE_MATCH_1}")
      # Headers are included by folder from the top; a bare name is the
      # including file's neighbour.
      if(EXISTS ${SOURCE_DIR}/${included} AND NOT IS_DIRECTORY ${SOURCE_DIR}/${included})
        list(APPEND inc_${file} ${included})
      elseif(dir AND EXISTS ${SOURCE_DIR}/${dir}/${included})
        list(APPEND inc_${file} ${dir}/${included})
      endif()
      # The application object is built on the window classes: they ask it
      # through the service it registers (AppService.h), never include it.
      if(layer STREQUAL "platform/window" AND included STREQUAL "platform/window/WinApp.h"
         AND NOT file MATCHES "^platform/window/WinApp\\.(h|cpp)$")
        string(APPEND problems "${file}: the window classes may not include the application "
                               "object (ask platform/window/AppService.h): ${line}\n")
      endif()
      get_filename_component(target "${included}" DIRECTORY)
      if(target AND DEFINED rules_${layer})
        foreach(forbidden ${rules_${layer}})
          if(target STREQUAL forbidden)
            string(APPEND problems "${file}: ${layer} may not include ${forbidden}: ${line}\n")
          endif()
        endforeach()
      endif()
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<(windows|direct|process|io|mmsystem)\\.h>")
      set(sys_${file} "windows.h")
      if(NOT windows_half)
        string(APPEND problems "${file}: a Windows header outside the Windows halves: ${line}\n")
      endif()
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<SDL")
      set(sys_${file} "SDL")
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

# --- Includes followed through -----------------------------------------------
# Breadth first from each file of a layer with rules, so that the chain
# reported is a shortest one. An offence is reported once per file, at the
# first forbidden file reached; its direct includes are reported above.
foreach(file ${sources})
  get_filename_component(dir ${file} DIRECTORY)
  layer_of("${dir}" layer)
  if(NOT DEFINED rules_${layer})
    continue()
  endif()
  set(queue ${inc_${file}})
  set(seen ${file} ${queue})
  foreach(next ${queue})
    set(via_${next} ${file})
  endforeach()
  while(queue)
    list(POP_FRONT queue current)
    get_filename_component(current_dir ${current} DIRECTORY)
    set(offence "")
    foreach(forbidden ${rules_${layer}})
      if(current_dir STREQUAL forbidden)
        set(offence "${layer} may not reach ${forbidden}")
      endif()
    endforeach()
    if(NOT offence AND DEFINED sys_${current} AND NOT layer MATCHES "^platform/(sdl|win32)$")
      set(offence "${layer} may not reach ${sys_${current}}")
    endif()
    if(offence)
      # The chain back to the file, then read forwards.
      set(chain ${current})
      set(step ${current})
      while(NOT "${via_${step}}" STREQUAL "${file}")
        set(step ${via_${step}})
        list(PREPEND chain ${step})
      endwhile()
      list(JOIN chain " -> " chain_text)
      list(LENGTH chain depth)
      if(depth GREATER 1 OR offence MATCHES "reach (windows.h|SDL)$")
        string(APPEND problems "${file}: ${offence}: ${file} -> ${chain_text}\n")
      endif()
      break()
    endif()
    foreach(next ${inc_${current}})
      list(FIND seen ${next} known)
      if(known EQUAL -1)
        list(APPEND seen ${next})
        list(APPEND queue ${next})
        set(via_${next} ${current})
      endif()
    endforeach()
  endwhile()
  foreach(reached ${seen})
    unset(via_${reached})
  endforeach()
endforeach()

# --- Link lines ----------------------------------------------------------------
# From the Ninja build file: a program's link line lists every library it
# links (CMake writes them all out); a static library's order-only inputs are
# the libraries it links directly, followed here to the end.
set(linked_targets 0)
if(BUILD_DIR)
  if(NOT EXISTS ${BUILD_DIR}/build.ninja)
    message(FATAL_ERROR "${BUILD_DIR}/build.ninja is missing: the link lines are read from a "
                        "Ninja build (the presets' generator); configure it first")
  endif()
  set(link_folders tools launcher/core)
  # Desktops' system libraries, by the names their link lines give them.
  # user32 and gdi32 are not among them: mingw-w64 links them into every
  # Windows program by default.
  set(desktop_libraries "SDL2" "X11" "winmm")
  file(STRINGS ${BUILD_DIR}/build.ninja ninja_lines
       REGEX "^build [^:]+: C(XX)?_(EXECUTABLE|STATIC_LIBRARY)_LINKER__|^  LINK_LIBRARIES = ")
  set(targets "")
  set(current "")
  foreach(line IN LISTS ninja_lines)
    if(line MATCHES "^build ([^:]+): C(XX)?_(EXECUTABLE|STATIC_LIBRARY)_LINKER__([^ ]+)_[A-Za-z]+ (.*)$")
      set(current "${CMAKE_MATCH_4}")
      set(output "${CMAKE_MATCH_1}")
      set(inputs "${CMAKE_MATCH_5}")
      list(APPEND targets ${current})
      set(output_${current} ${output})
      set(name_of_${output} ${current})
      # The folder the target is built from: where its objects go.
      set(folder_${current} "")
      if(inputs MATCHES "^([^ ]*)/CMakeFiles/")
        set(folder_${current} "${CMAKE_MATCH_1}")
      endif()
      set(links_${current} "")
      if(inputs MATCHES "\\|\\| (.*)$")
        string(REPLACE " " ";" order_only "${CMAKE_MATCH_1}")
        foreach(item ${order_only})
          if(item MATCHES "\\.(a|lib|so)$")
            list(APPEND links_${current} ${item})
          endif()
        endforeach()
      endif()
    elseif(current AND line MATCHES "^  LINK_LIBRARIES = (.*)$")
      string(REGEX REPLACE "[ ]+" ";" items "${CMAKE_MATCH_1}")
      list(APPEND links_${current} ${items})
    endif()
  endforeach()

  foreach(target ${targets})
    layer_of("${folder_${target}}" layer)
    list(FIND link_folders ${layer} checked)
    if(checked EQUAL -1)
      continue()
    endif()
    math(EXPR linked_targets "${linked_targets} + 1")
    set(queue ${links_${target}})
    set(seen ${queue})
    foreach(next ${queue})
      set(via_${next} ${output_${target}})
    endforeach()
    while(queue)
      list(POP_FRONT queue item)
      set(offence "")
      get_filename_component(item_dir "${item}" DIRECTORY)
      foreach(forbidden ${rules_${layer}})
        if(item_dir STREQUAL forbidden)
          set(offence "links ${forbidden}")
        endif()
      endforeach()
      get_filename_component(item_name "${item}" NAME_WE)
      foreach(library ${desktop_libraries})
        if(item STREQUAL "-l${library}" OR item_name STREQUAL "lib${library}")
          set(offence "links the desktop library ${library}")
        endif()
      endforeach()
      if(offence)
        set(chain ${item})
        set(step ${item})
        while(NOT "${via_${step}}" STREQUAL "${output_${target}}")
          set(step ${via_${step}})
          list(PREPEND chain ${step})
        endwhile()
        list(JOIN chain " -> " chain_text)
        string(APPEND problems "${output_${target}} (${target}, built from ${folder_${target}}): "
                               "${layer} ${offence}: ${output_${target}} -> ${chain_text}\n")
        break()
      endif()
      if(DEFINED name_of_${item})
        foreach(next ${links_${name_of_${item}}})
          list(FIND seen ${next} known)
          if(known EQUAL -1)
            list(APPEND seen ${next})
            list(APPEND queue ${next})
            set(via_${next} ${item})
          endif()
        endforeach()
      endif()
    endwhile()
    foreach(reached ${seen})
      unset(via_${reached})
    endforeach()
  endforeach()
  if(linked_targets EQUAL 0)
    string(APPEND problems "${BUILD_DIR}/build.ninja: no program or library built from "
                           "tools/ or launcher/core/ found: the link lines were not checked\n")
  endif()
endif()

if(problems)
  # Indented lines are printed as they are, not wrapped.
  string(REGEX REPLACE "([^\n]+)" "  \\1" problems "${problems}")
  message(FATAL_ERROR "layer rules broken:\n${problems}")
endif()
list(LENGTH sources count)
message(STATUS "layer rules hold in ${count} files and ${linked_targets} link lines")
