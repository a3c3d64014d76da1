# Script mode: cmake -DLIST=<module list file> -P cmake/CheckLayers.cmake
# The build-time run of the include rule for one module (see cmake/Layers.cmake).
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)
include(${LIST})
br_check_includes(MODULE ${MODULE} ALLOWED ${ALLOWED} FILES ${FILES})
