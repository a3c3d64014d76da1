# Generated protobuf code for bench_tables, which compares our table reader with protoc's parser.
# Included from the top-level CMakeLists after the bench folder; without it bench_tables measures
# only our own reader.
set(BR_BENCH_PROTO_DIR ${BlockRescue_SOURCE_DIR}/bench/proto)
set(BR_BENCH_PROTO_OUT ${BlockRescue_BINARY_DIR}/bench/proto)
add_custom_command(
  OUTPUT ${BR_BENCH_PROTO_OUT}/tables.pb.cc ${BR_BENCH_PROTO_OUT}/tables.pb.h
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BR_BENCH_PROTO_OUT}
  COMMAND ${Protobuf_PROTOC_EXECUTABLE} --cpp_out=${BR_BENCH_PROTO_OUT} -I ${BR_BENCH_PROTO_DIR}
          ${BR_BENCH_PROTO_DIR}/tables.proto
  DEPENDS ${BR_BENCH_PROTO_DIR}/tables.proto
  COMMENT "Generating protobuf code for bench_tables"
  VERBATIM)
add_library(br_bench_tables_proto STATIC ${BR_BENCH_PROTO_OUT}/tables.pb.cc)
# Generated code is not ours to keep warning-free; SYSTEM keeps its header quiet in our -Werror build.
target_include_directories(br_bench_tables_proto SYSTEM PUBLIC ${BR_BENCH_PROTO_OUT})
target_link_libraries(br_bench_tables_proto PUBLIC protobuf::libprotobuf)
if(TARGET bench_tables)
  target_link_libraries(bench_tables PRIVATE br_bench_tables_proto)
  target_compile_definitions(bench_tables PRIVATE BR_HAVE_TABLES_PROTO=1)
endif()
