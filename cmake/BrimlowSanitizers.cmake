# AddressSanitizer and UndefinedBehaviorSanitizer for the whole build (scripts/build.sh --sanitize).
# Applied to every target, JUCE's module sources included, so that the instrumented and the
# plain code never meet in one program. Include before the first target is defined.

option(BRIMLOW_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(BRIMLOW_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        # clang's function-type check trips over the LV2 SDK that JUCE bundles (serd callbacks).
        add_compile_options(-fno-sanitize=function)
        # The plug-in bundles are shared objects: they and the programs that load them use the
        # shared sanitizer runtime, found through the rpath.
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.asan-x86_64.so
                        OUTPUT_VARIABLE _asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
        get_filename_component(_asan_runtime_dir "${_asan_runtime}" DIRECTORY)
        add_link_options(-shared-libsan "-Wl,-rpath,${_asan_runtime_dir}")
    endif()
endif()
