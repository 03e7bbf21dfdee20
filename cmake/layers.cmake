# The layers of the source tree: each target sees the headers of the source folders of its own
# layer and those below it, and no others, through an include folder of links made for it in the
# build. An include across the layers, upward or sideways (roka and zorplot, for one), fails to
# compile. The layers, lowest first:
#   common; engine; analysis (roka); project; rocklib; rokamap; python
#   rokaexport over common; graphics over common; display (zorplot) over graphics.
# Tests, benchmarks and fuzz targets see the whole tree (their folders include it themselves).
function(rock_layer target)
  set(root ${PROJECT_BINARY_DIR}/layers/${target})
  foreach(folder ${ARGN})
    if(NOT EXISTS ${root}/${folder})
      file(MAKE_DIRECTORY ${root})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PRIVATE ${root})
endfunction()

set(ROCK_LAYER_ENGINE common engine)
set(ROCK_LAYER_ANALYSIS ${ROCK_LAYER_ENGINE} analysis)
set(ROCK_LAYER_PROJECT ${ROCK_LAYER_ANALYSIS} project)
set(ROCK_LAYER_ROCKLIB ${ROCK_LAYER_PROJECT} rocklib)
set(ROCK_LAYER_ROKAMAP ${ROCK_LAYER_ROCKLIB} rokamap)
set(ROCK_LAYER_DISPLAY common graphics display)
