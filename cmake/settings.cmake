# Compiler settings for the whole tree, and the layout of the build folder, which is that of an installation.

if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "Release or Debug" FORCE)
endif()
# Assertions stay on in every build: stopping is better than a wrong product term.
set(CMAKE_CXX_FLAGS_RELEASE "-O2")

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

set(ZOLT_BIN_DIR ${PROJECT_BINARY_DIR}/bin)
set(ZOLT_LIB_DIR ${PROJECT_BINARY_DIR}/lib)
set(ZOLT_DAT_DIR ${PROJECT_BINARY_DIR}/dat)
file(MAKE_DIRECTORY ${ZOLT_DAT_DIR})
install(DIRECTORY ${ZOLT_DAT_DIR}/ DESTINATION dat)

include_directories(${PROJECT_SOURCE_DIR})
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough
                    -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 raises these on correct uses of std::string and std::optional.
    add_compile_options(-Wno-restrict -Wno-maybe-uninitialized)
endif()
if(ZOLT_WERROR)
    add_compile_options(-Werror)
endif()

if(ZOLT_FUZZ)
    set(ZOLT_SANITIZE ON)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
if(ZOLT_SANITIZE)
    add_compile_options(-O1 -g1 -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS ZOLT_SANITIZE)
    add_link_options(-fsanitize=address,undefined)
endif()
