# Warning flags for the project's own code, applied by target:
#   target_link_libraries(<target> PRIVATE brimlow::warnings)
# JUCE's module sources are compiled into other targets (the plug-in's shared code, brimlow_host,
# brimlow_juce_gui) and never get these.

add_library(brimlow_warnings INTERFACE)
add_library(brimlow::warnings ALIAS brimlow_warnings)
# -Wshadow: a local that hides a member or an outer name is read by mistake too easily in DSP code.
target_compile_options(brimlow_warnings INTERFACE -Wall -Wextra -Wshadow)
