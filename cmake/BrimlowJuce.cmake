# The JUCE configuration, written once.
#
#   brimlow::juce_settings        the settings every target that compiles JUCE shares
#   brimlow_add_juce_library()    a static library that compiles a set of JUCE modules once
#   brimlow_use_juce_config()     compile against the JUCE that another target compiled, with the
#                                 very same configuration, without compiling JUCE again

add_library(brimlow_juce_settings INTERFACE)
add_library(brimlow::juce_settings ALIAS brimlow_juce_settings)
target_compile_definitions(brimlow_juce_settings INTERFACE
    JUCE_WEB_BROWSER=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1)
target_link_libraries(brimlow_juce_settings INTERFACE juce::juce_recommended_config_flags)

# brimlow_use_juce_config(<target> <PRIVATE|INTERFACE> <juce_target>)
#   <target> (or, with INTERFACE, whatever links it) sees JUCE's headers with the include folders,
#   definitions and options that <juce_target> compiled JUCE with.
function(brimlow_use_juce_config target visibility juce_target)
    target_include_directories(${target} ${visibility} $<TARGET_PROPERTY:${juce_target},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} ${visibility} $<TARGET_PROPERTY:${juce_target},COMPILE_DEFINITIONS>)
    target_compile_options(${target} ${visibility} $<TARGET_PROPERTY:${juce_target},COMPILE_OPTIONS>)
endfunction()

# brimlow_add_juce_library(<name> MODULES <juce::module>... [DEFINITIONS <def>...])
#   A static library that compiles the given JUCE modules once, with brimlow::juce_settings and
#   DEFINITIONS. Whatever links it compiles against the same configuration. Our own code goes into
#   a library of its own that links this one, so that it alone gets the warning flags.
function(brimlow_add_juce_library name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "MODULES;DEFINITIONS")
    add_library(${name} STATIC)
    target_link_libraries(${name}
        PRIVATE ${ARG_MODULES}
        PUBLIC brimlow::juce_settings)
    target_compile_definitions(${name} PUBLIC ${ARG_DEFINITIONS})
    brimlow_use_juce_config(${name} INTERFACE ${name})
    target_link_libraries(${name} INTERFACE juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endfunction()
