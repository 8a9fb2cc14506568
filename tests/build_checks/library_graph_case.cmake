# One case of the library graph check: configures the fixture project with
# the case's libraries and links in a folder of its own, and expects either
# a configure that passes or one that fails naming the cycle.
#   cmake -DTLVN_ROOT=... -DWORK=... -DGENERATOR=... -DLIBRARIES=... -DLINKS=... [-DCYCLE=...] -P library_graph_case.cmake
# CYCLE is the chain the check must name ("a -> b -> a"); without it the
# configure must pass.
file(REMOVE_RECURSE "${WORK}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/library_graph -B ${WORK} -G "${GENERATOR}"
          -DTLVN_ROOT=${TLVN_ROOT} "-DFIXTURE_LIBRARIES=${LIBRARIES}" "-DFIXTURE_LINKS=${LINKS}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
message("${output}")

if(NOT DEFINED CYCLE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "a graph without a cycle failed the configure step")
  endif()
  return()
endif()
if(status EQUAL 0)
  message(FATAL_ERROR "the cycle ${CYCLE} passed the configure step")
endif()
string(REPLACE "\n" " " flat "${output}")
string(REGEX REPLACE " +" " " flat "${flat}")
string(FIND "${flat}" "Libraries link each other in a cycle: ${CYCLE}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the configure step failed without naming the cycle ${CYCLE}")
endif()
