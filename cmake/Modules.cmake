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
target_compile_definitions(br_options INTERFACE
  BR_SOURCE_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
  $<$<BOOL:${BR_DEVELOPMENT}>:BR_DEVELOPMENT=1>)

# br_engine_module(NAME [DEPS module...] [LIBS target...])
# One static library per folder of engine/, sources globbed so that adding a file needs no CMake edit.
# DEPS name other engine modules; CMake then refuses any include cycle between them at link level and
# the direction is written down in engine/CMakeLists.txt.
function(br_engine_module name)
  cmake_parse_arguments(M "" "" "DEPS;LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  set(target engine_${name})
  if(srcs)
    add_library(${target} STATIC ${srcs})
    set(scope PUBLIC)
    set_property(GLOBAL APPEND PROPERTY BR_ENGINE_STATIC_MODULES ${target})
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  add_library(engine::${name} ALIAS ${target})
  target_link_libraries(${target} ${scope} br_options)
  foreach(dep ${M_DEPS})
    target_link_libraries(${target} ${scope} engine::${dep})
  endforeach()
  if(M_LIBS)
    target_link_libraries(${target} ${scope} ${M_LIBS})
  endif()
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
  get_property(mods GLOBAL PROPERTY BR_ENGINE_STATIC_MODULES)
  set(files "")
  foreach(m ${closure})
    if(m STREQUAL "blockrescue_game" OR m IN_LIST mods)
      list(APPEND files "$<TARGET_FILE:${m}>")
    endif()
  endforeach()
  # Whole archives first; the normal link line after them resolves what they need.
  target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${files} "LINKER:--no-whole-archive")
  target_link_libraries(${target} PRIVATE ${libs})
endfunction()
