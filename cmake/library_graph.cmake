# tlvn_check_library_graph()
# Fails the configure step when our libraries link each other in a cycle.
# A static library may name one that names it back and every program still
# links, so nothing else would stop such a loop from growing; without loops
# each library can be built and tested on top of the ones below it.
# Called once, at the end of the top-level CMakeLists, when every target is
# known.

# The library targets defined in dir and the folders below it that are ours:
# a folder added from outside the source tree (GoogleTest) is left out.
function(_tlvn_libraries_below dir out)
  set(found "")
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC|SHARED|MODULE|OBJECT|INTERFACE)_LIBRARY$")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${subdir}" NORMALIZE ours)
    if(ours)
      _tlvn_libraries_below("${subdir}" below)
      list(APPEND found ${below})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The libraries of `libraries` that target links directly, PRIVATE ones too.
function(_tlvn_linked_libraries target libraries out)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(links ${target} LINK_LIBRARIES)
  endif()
  set(found "")
  if(links)
    foreach(link IN LISTS links)
      # A link named as $<LINK_ONLY:name> is an edge all the same.
      string(REGEX REPLACE "^\\$<LINK_ONLY:([^$<>]+)>$" "\\1" link "${link}")
      if(TARGET "${link}")
        # Boost::headers and the like may stand for one of ours.
        get_target_property(aliased "${link}" ALIASED_TARGET)
        if(aliased)
          set(link ${aliased})
        endif()
      endif()
      if(link IN_LIST libraries)
        list(APPEND found ${link})
      endif()
    endforeach()
  endif()
  list(REMOVE_DUPLICATES found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Depth-first from target; path is the chain of targets being visited.
# Finished targets are kept in _tlvn_graph_done of the caller's scope.
function(_tlvn_visit target path libraries)
  list(APPEND path ${target})
  _tlvn_linked_libraries(${target} "${libraries}" links)
  foreach(link IN LISTS links)
    list(FIND path ${link} at)
    if(NOT at EQUAL -1)
      list(SUBLIST path ${at} -1 cycle)
      list(APPEND cycle ${link})
      list(JOIN cycle " -> " chain)
      message(FATAL_ERROR "Libraries link each other in a cycle: ${chain}\n"
                          "Move what they share into a library below them.")
    endif()
    if(NOT link IN_LIST _tlvn_graph_done)
      _tlvn_visit(${link} "${path}" "${libraries}")
    endif()
  endforeach()
  list(APPEND _tlvn_graph_done ${target})
  set(_tlvn_graph_done ${_tlvn_graph_done} PARENT_SCOPE)
endfunction()

function(tlvn_check_library_graph)
  _tlvn_libraries_below("${PROJECT_SOURCE_DIR}" libraries)
  set(_tlvn_graph_done "")
  foreach(target IN LISTS libraries)
    if(NOT target IN_LIST _tlvn_graph_done)
      _tlvn_visit(${target} "" "${libraries}")
    endif()
  endforeach()
endfunction()
