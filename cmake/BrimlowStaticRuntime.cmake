# C++ runtime linked into a binary instead of loaded beside it: the plug-in modules and the render
# tool. A host loading the plug-in then opens neither libstdc++ nor libgcc_s for it (nor has to
# have a version new enough), and the tool starts about 0.7 ms sooner. The runtime's own symbols
# stay inside the module (--exclude-libs), so that they never stand in for the host's.
# Sanitizer builds keep the shared runtime, which their own runtimes are made to sit beside.
function(brimlow_link_static_runtime target)
    if(NOT (BRIMLOW_SANITIZE OR BRIMLOW_TSAN OR BRIMLOW_FUZZ))
        target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc -Wl,--exclude-libs,ALL)
    endif()
endfunction()
