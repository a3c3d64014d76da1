# Every external library, found once. Debian 12 packages (see scripts/install-deps).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)
find_package(Protobuf REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(yaml-cpp REQUIRED)
find_package(fmt REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(Boost 1.74 REQUIRED)

# Dear ImGui: Debian's pkg-config file declares no dependencies, so declare the archive ourselves.
find_library(IMGUI_LIBRARY NAMES libimgui.a imgui REQUIRED)
add_library(imgui::imgui STATIC IMPORTED GLOBAL)
set_target_properties(imgui::imgui PROPERTIES IMPORTED_LOCATION "${IMGUI_LIBRARY}")
target_include_directories(imgui::imgui INTERFACE /usr/include/imgui)
target_link_libraries(imgui::imgui INTERFACE PkgConfig::STB SDL2::SDL2 Freetype::Freetype ${CMAKE_DL_LIBS})

# Recast/Detour: no pkg-config or CMake config in Debian's snapshot.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
add_library(recast::recast INTERFACE IMPORTED GLOBAL)
foreach(lib Recast Detour DetourCrowd DetourTileCache DebugUtils)
  find_library(RECAST_${lib}_LIBRARY ${lib} REQUIRED)
  target_link_libraries(recast::recast INTERFACE ${RECAST_${lib}_LIBRARY})
endforeach()
target_include_directories(recast::recast INTERFACE ${RECAST_INCLUDE_DIR})

# Stack traces for warnings and errors (g++ 12 has no std::stacktrace).
add_library(br::stacktrace INTERFACE IMPORTED GLOBAL)
target_compile_definitions(br::stacktrace INTERFACE BOOST_STACKTRACE_USE_BACKTRACE)
target_link_libraries(br::stacktrace INTERFACE Boost::boost ${CMAKE_DL_LIBS} backtrace)
# libbacktrace comes with gcc, its header in gcc's private include folder that only g++ searches.
# Other compilers (clang finds the archive through gcc's library folder) get a copy of that one
# header: the folder itself holds gcc's own intrinsics headers, which would shadow the compiler's.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libbacktrace.a
                  OUTPUT_VARIABLE BR_BACKTRACE_ARCHIVE OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(BR_BACKTRACE_DIR "${BR_BACKTRACE_ARCHIVE}" DIRECTORY)
  find_file(BR_BACKTRACE_HEADER backtrace.h PATHS "${BR_BACKTRACE_DIR}/include" NO_DEFAULT_PATH REQUIRED)
  file(COPY "${BR_BACKTRACE_HEADER}" DESTINATION "${CMAKE_BINARY_DIR}/include/backtrace")
  target_include_directories(br::stacktrace SYSTEM INTERFACE "${CMAKE_BINARY_DIR}/include/backtrace")
endif()
