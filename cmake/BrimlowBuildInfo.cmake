# The build-info header: the version and the commit this build was made from, in one place.
#
#   brimlow::build_info   links the header "BuildInfo.h" (namespace brimlow::buildInfo)
#
# The header is rewritten at every build (only when its text changes), so that a new commit
# reaches the About overlay without a new configure step. Outside a git checkout the commit reads
# "unknown".

if(CMAKE_SCRIPT_MODE_FILE)
    set(commit unknown)
    set(count 0)
    execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short=7 HEAD
                    OUTPUT_VARIABLE _hash OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _hash_result)
    execute_process(COMMAND git -C "${SOURCE_DIR}" rev-list --count HEAD
                    OUTPUT_VARIABLE _count OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _count_result)
    if(_hash_result EQUAL 0 AND _count_result EQUAL 0 AND _hash MATCHES "^[0-9a-f]+$" AND _count MATCHES "^[0-9]+$")
        set(commit ${_hash})
        set(count ${_count})
    endif()
    string(LENGTH "${count}" _digits)
    while(_digits LESS 4)
        string(PREPEND count 0)
        string(LENGTH "${count}" _digits)
    endwhile()
    file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT [[
#pragma once

// Written by the build (cmake/BrimlowBuildInfo.cmake); do not edit.
namespace brimlow::buildInfo
{
inline constexpr const char* version = "@VERSION@";
inline constexpr const char* commit = "@commit@";
// "b" + the number of commits up to this one + "." + the commit: "b0123.abcdef0".
inline constexpr const char* build = "b@count@.@commit@";
} // namespace brimlow::buildInfo
]] @ONLY)
    return()
endif()

set(_build_info_dir ${PROJECT_BINARY_DIR}/generated/buildinfo)
add_custom_target(brimlow_build_info_header
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DVERSION=${PROJECT_VERSION}
            -DOUTPUT=${_build_info_dir}/BuildInfo.h -P ${CMAKE_CURRENT_LIST_FILE}
    BYPRODUCTS ${_build_info_dir}/BuildInfo.h
    COMMENT "Build info"
    VERBATIM)
add_library(brimlow_build_info INTERFACE)
add_library(brimlow::build_info ALIAS brimlow_build_info)
target_include_directories(brimlow_build_info INTERFACE ${_build_info_dir})
