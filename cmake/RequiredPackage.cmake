# brino_require(FOUND WHAT PACKAGE [HOW]): stops the configure step when FOUND
# (the name of a find result) is false, naming WHAT, the Debian package (or
# packages) that bring it, and how to install them (HOW; by default
# scripts/install-deps.sh). A program that needs a library is never left out
# or built without it in silence: the build would pass and the program be
# missing or weaker.
function(brino_require found what package)
  set(how "./scripts/install-deps.sh installs every package the build needs")
  if(ARGC GREATER 3)
    set(how "${ARGV3}")
  endif()
  if(NOT ${found})
    message(FATAL_ERROR "${what} not found: install ${package} (Debian; ${how})")
  endif()
endfunction()
