# Fails when a source file includes a header from a folder above its own.
# Run as: cmake -DSRC=<src folder> -P CheckLayers.cmake
#
# The folders from the bottom up; the platform stand-ins are one layer. The widgets code (the ui/
# folders, windows/ and app/) stands above the whole core in the same order, so that a dialog may
# use any core folder and the widgets of the ui/ folders below its own, while the core never
# includes widgets code. The HTTP service sits above the core it serves. A folder may include
# itself and anything below it.
set(layers foundation platform catalog config model sizing engine reports export service windows app)

list(LENGTH layers layer_count)

function(rank_of path out_rank)
  string(REGEX MATCH "^[^/]+" top "${path}")
  list(FIND layers "${top}" index)
  if(index GREATER -1 AND (path MATCHES "(^|/)ui/" OR top STREQUAL "windows" OR top STREQUAL "app"))
    math(EXPR index "${index} + ${layer_count}")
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
