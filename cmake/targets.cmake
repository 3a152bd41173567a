# The few kinds of target that the tree is made of.

# Everything that a run needs beside the executables: the files of dat/.
add_custom_target(zolt_data ALL)
# All programs with their data. Tests and benchmarks may run any of them.
add_custom_target(zolt_programs)
add_dependencies(zolt_programs zolt_data)

# zolt_library(<name> SOURCES <files> [USES <targets>])
function(zolt_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES")
    add_library(${name} STATIC ${arg_SOURCES})
    target_link_libraries(${name} PUBLIC ${arg_USES})
endfunction()

# zolt_program(<name> SOURCES <files> USES <targets>): an installed executable in bin/.
function(zolt_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES")
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_USES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZOLT_BIN_DIR})
    if(NOT ZOLT_SANITIZE)
        # Loading the shared C++ run-time takes longer than a stage's work on a small design.
        target_link_options(${name} PRIVATE -static-libstdc++ -static-libgcc)
    endif()
    add_dependencies(zolt_programs ${name})
    install(TARGETS ${name} RUNTIME DESTINATION bin)
endfunction()

# zolt_message_file(<name>): puts data/messages/<name> into dat/ as it stands.
function(zolt_message_file name)
    configure_file(${PROJECT_SOURCE_DIR}/data/messages/${name} ${ZOLT_DAT_DIR}/${name} COPYONLY)
endfunction()

# zolt_test(<name> SOURCES <files> [USES <targets>]): a GoogleTest executable whose cases CTest lists.
function(zolt_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES")
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_USES} zolt_test_main)
    target_compile_options(${name} PRIVATE -O0) # test bodies take far longer to optimise than to run
    add_dependencies(${name} zolt_programs)
    gtest_discover_tests(${name} TEST_PREFIX ${name}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES TIMEOUT 600)
endfunction()

# zolt_benchmark(<name> SOURCES <files> [USES <targets>]): a Google Benchmark executable in <build>/bench.
function(zolt_benchmark name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES")
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_USES} zolt_bench_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
    add_dependencies(${name} zolt_programs)
endfunction()

# zolt_fuzzer(<name> SOURCES <files> USES <targets>): a libFuzzer executable in <build>/fuzz, under ZOLT_FUZZ only.
function(zolt_fuzzer name)
    if(NOT ZOLT_FUZZ)
        return()
    endif()
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES")
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_USES} zolt_test_support)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
    add_dependencies(${name} zolt_data)
endfunction()
