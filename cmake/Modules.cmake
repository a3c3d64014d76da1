# Shared compile settings and the helpers that define engine modules, tests and benchmarks.
add_library(br_options INTERFACE)
# g++ 12 reports std::string concatenation as overlapping or out of bounds, depending on what it
# inlines (GCC bug 105329 and its relatives); the sanitizer suites check real bounds instead.
target_compile_options(br_options INTERFACE -Wall -Wextra -Wno-missing-field-initializers
                       $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict$<SEMICOLON>-Wno-array-bounds>)
if(BR_WERROR)
  target_compile_options(br_options INTERFACE -Werror)
endif()
target_include_directories(br_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_definitions(br_options INTERFACE $<$<BOOL:${BR_DEVELOPMENT}>:BR_DEVELOPMENT=1>)

include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

# One static library per module folder (an interface library when the folder has no sources), sources
# globbed so that adding a file needs no CMake edit. A module may name as a dependency only a module
# declared before it, so the order of declarations is the layer order and a cycle cannot be written;
# its files may include only headers of the modules it uses (cmake/Layers.cmake checks every include).
function(br_module target root folder)
  cmake_parse_arguments(M "" "" "DEPS;LIBS" ${ARGN})
  foreach(dep ${M_DEPS})
    if(NOT TARGET ${dep})
      message(FATAL_ERROR "${root}/${folder} uses ${dep}, which is not declared before it: a module can use "
                          "only modules below it")
    endif()
  endforeach()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(srcs)
    add_library(${target} STATIC ${srcs})
    set(scope PUBLIC)
    set_property(GLOBAL APPEND PROPERTY BR_STATIC_MODULES ${target})
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_link_libraries(${target} ${scope} br_options ${M_DEPS} ${M_LIBS})
  br_module_uses(${target} ${root}/${folder} ${M_DEPS})
  br_module_layers(${target} ${folder} ${root}/${folder})
endfunction()

# br_engine_module(NAME [DEPS module...] [LIBS target...])
# The engine module in engine/NAME, target engine::NAME; DEPS name other engine modules.
function(br_engine_module name)
  cmake_parse_arguments(M "" "" "DEPS;LIBS" ${ARGN})
  list(TRANSFORM M_DEPS PREPEND engine::)
  br_module(engine_${name} engine ${name} DEPS ${M_DEPS} LIBS ${M_LIBS})
  add_library(engine::${name} ALIAS engine_${name})
endfunction()

# br_game_module(NAME [DEPS game-module...] [ENGINE engine-module...] [LIBS target...])
# The game subsystem in game/NAME, target game::NAME; DEPS name game modules below it, ENGINE the
# engine modules it uses.
function(br_game_module name)
  cmake_parse_arguments(M "" "" "DEPS;ENGINE;LIBS" ${ARGN})
  list(TRANSFORM M_DEPS PREPEND game::)
  list(TRANSFORM M_ENGINE PREPEND engine::)
  br_module(game_${name} game ${name} DEPS ${M_DEPS} ${M_ENGINE} LIBS ${M_LIBS})
  add_library(game::${name} ALIAS game_${name})
endfunction()

# Components register themselves from static initialisers; link every library whole so that the
# linker keeps registrations nothing else references.
# Every target `lib` links to, itself included, resolved through aliases.
function(br_link_closure lib out)
  get_target_property(real ${lib} ALIASED_TARGET)
  if(real)
    set(lib ${real})
  endif()
  set(seen ${${out}})
  if(lib IN_LIST seen OR NOT TARGET ${lib})
    return()
  endif()
  list(APPEND seen ${lib})
  get_target_property(kind ${lib} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    get_target_property(links ${lib} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(links ${lib} LINK_LIBRARIES)
  endif()
  foreach(l ${links})
    if(TARGET ${l})
      br_link_closure(${l} seen)
    endif()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# br_link_whole(target [libs...]): links the libs (default: the whole game) and takes every
# archive of ours among them and their dependencies whole.
function(br_link_whole target)
  set(libs ${ARGN})
  if(NOT libs)
    set(libs blockrescue_game)
  endif()
  set(closure "")
  foreach(l ${libs})
    br_link_closure(${l} closure)
  endforeach()
  get_property(mods GLOBAL PROPERTY BR_STATIC_MODULES)
  set(files "")
  foreach(m ${closure})
    if(m IN_LIST mods)
      list(APPEND files "$<TARGET_FILE:${m}>")
    endif()
  endforeach()
  # Whole archives first; the normal link line after them resolves what they need.
  target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${files} "LINKER:--no-whole-archive")
  target_link_libraries(${target} PRIVATE ${libs})
endfunction()
