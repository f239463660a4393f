# Fails when a source file includes a header from a folder above its own.
# Run as: cmake -DSRC=<src folder> -P CheckLayers.cmake
#
# The folders from the bottom up; the platform stand-ins are one layer. A folder's widgets (its
# ui/ subfolder) stand just above the folder itself: a dialog may use its own folder, the folders
# below it and their widgets, while the core never includes widgets code and the widgets of a low
# folder never reach into a higher one (foundation/ui uses foundation only). windows/ and app/ are
# widgets code at the top. A folder may include itself and anything below it.
set(layers foundation platform catalog config model sizing engine reports export windows app)

function(rank_of path out_rank)
  string(REGEX MATCH "^[^/]+" top "${path}")
  list(FIND layers "${top}" index)
  if(index GREATER -1)
    math(EXPR index "${index} * 2")
    if(path MATCHES "(^|/)ui/" OR top STREQUAL "windows" OR top STREQUAL "app")
      math(EXPR index "${index} + 1")
    endif()
  endif()
  set(${out_rank} ${index} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SRC}" "${SRC}/*.cpp" "${SRC}/*.h")
set(faults)
foreach(file IN LISTS sources)
  rank_of("${file}" from)
  if(from EQUAL -1)
    continue()
  endif()
  file(STRINGS "${SRC}/${file}" includes REGEX "^#include \"[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
    if(NOT EXISTS "${SRC}/${header}")
      continue()
    endif()
    rank_of("${header}" to)
    if(to GREATER from)
      list(APPEND faults "${file} includes ${header}, a folder above it")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Layering broken:\n  ${text}")
endif()
message(STATUS "Layering holds for ${SRC}")
