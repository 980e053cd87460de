# The layers of src/, one library per folder, in one direction:
#
#   dsp -> storage -> state -> resources -> widgets -> news -> windows -> plugin -> editor
#
# Each library sees its own folder and the folders below it, and nothing above: its include path
# holds one folder per layer, reached through a link "<folder>" in build/layers/<folder>/, so an
# #include "<upper folder>/..." fails to compile. Headers are included as "<folder>/Name.h".

# brimlow_layer_include_root(<target> <folder> <PUBLIC|INTERFACE>)
#   <target>, and whatever links it, include src/<folder>'s headers as "<folder>/Name.h".
function(brimlow_layer_include_root target folder visibility)
    set(root ${PROJECT_BINARY_DIR}/layers/${folder})
    if(NOT EXISTS ${root}/${folder})
        file(MAKE_DIRECTORY ${root})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    endif()
    target_include_directories(${target} ${visibility} ${root})
endfunction()

# brimlow_add_layer(<folder> BELOW <library> SOURCES <file>...)
#   brimlow_<folder>: the folder's sources compiled with the plug-in's JUCE configuration and our
#   warning flags, seeing the layer <library> (and, through it, every layer below). Its objects go
#   into the plug-in's shared code as objects, not as a linked library, so that the shared code
#   (whose include folders every layer compiles with) does not see all the layers itself.
function(brimlow_add_layer folder)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "BELOW" "SOURCES")
    set(target brimlow_${folder})
    add_library(${target} OBJECT ${ARG_SOURCES})
    brimlow_layer_include_root(${target} ${folder} PUBLIC)
    brimlow_use_juce_config(${target} PRIVATE TheBrimlow)
    target_link_libraries(${target} PUBLIC ${ARG_BELOW} PRIVATE brimlow::warnings)
    set_target_properties(${target} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        CXX_VISIBILITY_PRESET hidden # as juce_add_plugin sets for the shared code
        VISIBILITY_INLINES_HIDDEN ON)
    target_sources(TheBrimlow PRIVATE $<TARGET_OBJECTS:${target}>)
endfunction()
