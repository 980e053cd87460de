# The fuzzing build (scripts/build.sh --fuzz): every target, JUCE's module sources included, gets
# libFuzzer's coverage instrumentation with AddressSanitizer and UndefinedBehaviorSanitizer; the
# fuzz targets in tests/fuzz link libFuzzer's main. Only the fuzz targets are meant to be built
# there (target brimlow_fuzzers). Include before the first target is defined.

option(BRIMLOW_FUZZ "Build the fuzz targets with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(BRIMLOW_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "BRIMLOW_FUZZ needs clang (libFuzzer)")
    endif()
    if(BRIMLOW_SANITIZE OR BRIMLOW_TSAN)
        message(FATAL_ERROR "BRIMLOW_FUZZ brings its own sanitizers; turn BRIMLOW_SANITIZE and BRIMLOW_TSAN off")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer -g
                        # clang's function-type check trips over the LV2 SDK that JUCE bundles.
                        -fno-sanitize=function)
    add_link_options(-fsanitize=address,undefined)
endif()
