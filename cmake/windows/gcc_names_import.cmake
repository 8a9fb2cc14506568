# tlvn_link_gcc_names_import(<target> <dll target> <module-definition file>)
# A DLL whose module-definition file exports GCC symbols under other names
# ("exported=gcc_symbol") has no import entries under the GCC names, so GCC
# code calling those entries by their C++ names cannot link against it. This
# links <target> against an extra import library that imports each such
# entry under its GCC name from its exported name.
function(tlvn_link_gcc_names_import target dll_target def_file)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${def_file}")
  file(STRINGS "${def_file}" entries REGEX "^[ \t]+[^ \t;]+=")
  set(text "LIBRARY $<TARGET_FILE_NAME:${dll_target}>\nEXPORTS\n")
  foreach(entry IN LISTS entries)
    # "exported=gcc_symbol [DATA]" becomes "gcc_symbol [DATA] == "exported"".
    string(REGEX REPLACE "^[ \t]+([^ \t=]+)=([^ \t]+)(.*)$" "    \\2\\3 == \"\\1\"" entry "${entry}")
    string(APPEND text "${entry}\n")
  endforeach()
  set(def "${CMAKE_CURRENT_BINARY_DIR}/${dll_target}_gcc_names.def")
  set(lib "${CMAKE_CURRENT_BINARY_DIR}/lib${dll_target}_gcc_names.a")
  file(GENERATE OUTPUT "${def}" CONTENT "${text}")
  if(CMAKE_DLLTOOL)
    set(dlltool "${CMAKE_DLLTOOL}")
  else()
    set(dlltool "${TLVN_MINGW_TRIPLE}-dlltool")
  endif()
  add_custom_command(OUTPUT "${lib}"
    COMMAND "${dlltool}" -d "${def}" -l "${lib}"
    DEPENDS "${def}"
    COMMENT "import library of the GCC names of ${dll_target}")
  add_custom_target(${target}_gcc_names DEPENDS "${lib}")
  add_dependencies(${target} ${target}_gcc_names)
  target_link_libraries(${target} PRIVATE "${lib}")
endfunction()
