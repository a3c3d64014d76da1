# The include rule of the module graph: a file of a module may include headers of its own module and
# of the modules it uses (directly or through another), never any other engine/ or game/ folder.
# Used at configure time by br_engine_module and br_game_module, and at build time (script mode,
# cmake/CheckLayers.cmake) whenever a module's files change.

# br_check_includes(MODULE "game/ui" ALLOWED "game/ui;engine/core;..." FILES file...)
# Fails with one line per include that leaves the allowed folders: file, line and the include.
function(br_check_includes)
  cmake_parse_arguments(C "" "MODULE" "ALLOWED;FILES" ${ARGN})
  set(errors "")
  foreach(f ${C_FILES})
    file(STRINGS ${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*\"(engine|game)/")
    set(bad "")
    foreach(h ${hits})
      string(REGEX MATCH "\"((engine|game)/[^/\"]+)/" _ "${h}")
      if(NOT CMAKE_MATCH_1 OR NOT CMAKE_MATCH_1 IN_LIST C_ALLOWED)
        list(APPEND bad "${h}")
      endif()
    endforeach()
    if(bad)
      # Only now read every line, to name where each include is.
      file(STRINGS ${f} lines)
      set(n 0)
      foreach(l IN LISTS lines)
        math(EXPR n "${n} + 1")
        if(l IN_LIST bad)
          string(STRIP "${l}" l)
          string(APPEND errors "\n  ${f}:${n}: ${l}")
        endif()
      endforeach()
    endif()
  endforeach()
  if(errors)
    message(FATAL_ERROR "${C_MODULE} includes a module it does not use (name it in the module's DEPS "
                        "if it sits below, or move the code):${errors}")
  endif()
endfunction()

# br_module_layers(target folder name): the check for one module target, at configure time and again at
# build time whenever one of its files changes. BR_USES on the target lists the folders it may include.
function(br_module_layers target folder name)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  get_target_property(allowed ${target} BR_USES)
  br_check_includes(MODULE ${name} ALLOWED ${allowed} FILES ${files})
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  set(list ${CMAKE_CURRENT_BINARY_DIR}/layers/${target}.cmake)
  file(CONFIGURE OUTPUT ${list} @ONLY CONTENT "set(MODULE \"${name}\")\nset(ALLOWED \"${allowed}\")\nset(FILES \"${files}\")\n")
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/layers/${target}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLIST=${list} -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files} ${list} ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake ${PROJECT_SOURCE_DIR}/cmake/Layers.cmake
    COMMENT "Checking the includes of ${name}" VERBATIM)
  target_sources(${target} PRIVATE ${stamp})
endfunction()

# The folders a module may include: its own and everything its dependencies may include.
function(br_module_uses target own)
  set(uses ${own})
  foreach(dep ${ARGN})
    get_target_property(real ${dep} ALIASED_TARGET)
    if(real)
      set(dep ${real})
    endif()
    get_target_property(dep_uses ${dep} BR_USES)
    list(APPEND uses ${dep_uses})
  endforeach()
  list(REMOVE_DUPLICATES uses)
  set_target_properties(${target} PROPERTIES BR_USES "${uses}")
endfunction()
