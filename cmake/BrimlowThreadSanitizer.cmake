# The ThreadSanitizer build (scripts/build.sh --tsan): every target, JUCE's module sources
# included, is compiled with -fsanitize=thread, so that no uninstrumented code hides a race. Only
# the concurrency runner is meant to be built there (target concurrency_tests). Include before the
# first target is defined.

option(BRIMLOW_TSAN "Build with ThreadSanitizer" OFF)

if(BRIMLOW_TSAN)
    if(BRIMLOW_SANITIZE)
        message(FATAL_ERROR "ThreadSanitizer cannot be combined with AddressSanitizer; turn BRIMLOW_SANITIZE off")
    endif()
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=thread)
endif()
