# GoogleTest runners, one per area.
#
#   brimlow_add_test_runner(<name>
#       SOURCES <file>...              the tests
#       LIBRARIES <target>...          what they test (e.g. brimlow_plugin_core, brimlow_host)
#       [PLAIN]                        framework-free code: GoogleTest's own main, no JUCE
#       [DEFINITIONS <def>...]         e.g. paths of built artefacts
#       [DEPENDS <target>...]          targets the tests run but do not link (bundles, tools)
#       [TEST_PREFIX <prefix>]         prefix of the ctest names
#       [TEST_FILTER <gtest filter>]   only these tests are discovered (others run through add_test)
#       [DISCOVERY_TIMEOUT <seconds>]  default 60
#       [PROPERTIES <name> <value>...] ctest properties of every discovered test, e.g. TIMEOUT 120)
#
# Unless PLAIN, the runner starts with tests/support's main: JUCE's message manager and GUI
# subsystems initialised, XDG_DATA_HOME pointed at a temporary folder of the run. Every runner links
# brimlow_test_support (signal generators and other shared helpers) and gets the warning flags.
#
# A new area: tests/<area>/CMakeLists.txt with one brimlow_add_test_runner(<area>_tests ...) call,
# and add_subdirectory(<area>) in tests/CMakeLists.txt.

find_package(GTest REQUIRED)
include(GoogleTest)

function(brimlow_add_test_runner name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "PLAIN" "DISCOVERY_TIMEOUT;TEST_PREFIX;TEST_FILTER" "SOURCES;LIBRARIES;DEFINITIONS;DEPENDS;PROPERTIES")
    if(NOT ARG_DISCOVERY_TIMEOUT)
        set(ARG_DISCOVERY_TIMEOUT 60)
    endif()

    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} brimlow_test_support brimlow::warnings)
    if(ARG_PLAIN)
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
    else()
        target_link_libraries(${name} PRIVATE brimlow_test_main GTest::gtest)
    endif()
    if(ARG_DEFINITIONS)
        target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
    endif()
    if(ARG_DEPENDS)
        add_dependencies(${name} ${ARG_DEPENDS})
    endif()
    set(filter)
    if(ARG_TEST_FILTER)
        set(filter TEST_FILTER "${ARG_TEST_FILTER}")
    endif()
    set(properties)
    if(ARG_PROPERTIES)
        set(properties PROPERTIES ${ARG_PROPERTIES})
    endif()
    gtest_discover_tests(${name} TEST_PREFIX "${ARG_TEST_PREFIX}" DISCOVERY_TIMEOUT ${ARG_DISCOVERY_TIMEOUT}
                         ${filter} ${properties})
endfunction()
