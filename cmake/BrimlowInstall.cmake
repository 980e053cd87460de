# The system install (cmake --install BUILD [--prefix DIR]) and so the package made from it
# (cmake/BrimlowPackage.cmake). Below the prefix:
#
#   lib/vst3/The Brimlow.vst3, lib/lv2/The Brimlow.lv2   the bundles, each carrying the factory bank
#   bin/the-brimlow, bin/brimlow-render                  the standalone app and the render tool
#   share/the-brimlow/Factory/                           the factory bank, for the standalone app
#   share/applications/the-brimlow.desktop, share/icons/hicolor/*/apps/the-brimlow.*
#   share/man/man1/brimlow-render.1.gz (from its --help, by help2man), the-brimlow.1.gz
#   share/doc/the-brimlow/copyright, changelog.gz
#
# Included after src/ and tools/, whose targets it installs.
include(GNUInstallDirs)

# Hosts look for plug-ins in <prefix>/lib/vst3 and <prefix>/lib/lv2 on every architecture (not in
# CMAKE_INSTALL_LIBDIR, which is lib/x86_64-linux-gnu on Debian).
set(BRIMLOW_VST3_INSTALL_DIR lib/vst3)
set(BRIMLOW_LV2_INSTALL_DIR lib/lv2)
set(BRIMLOW_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/${BRIMLOW_COMMAND_NAME})
set(BRIMLOW_DOC_INSTALL_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${BRIMLOW_COMMAND_NAME})

# Installed programs find what they need relative to their own place, so that any prefix works:
# the standalone app its factory bank, brimlow-render the VST3 and LV2 folders.
function(_brimlow_path_from_bin variable destination)
    file(RELATIVE_PATH path ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${destination})
    set(${variable} "${path}" PARENT_SCOPE)
endfunction()
_brimlow_path_from_bin(_bank_from_bin ${BRIMLOW_DATA_INSTALL_DIR}/Factory)
_brimlow_path_from_bin(_vst3_from_bin ${BRIMLOW_VST3_INSTALL_DIR})
_brimlow_path_from_bin(_lv2_from_bin ${BRIMLOW_LV2_INSTALL_DIR})
target_compile_definitions(brimlow_plugin PRIVATE BRIMLOW_STANDALONE_FACTORY_BANK="${_bank_from_bin}")
target_compile_definitions(brimlow-render PRIVATE
    BRIMLOW_INSTALLED_VST3_FOLDER="${_vst3_from_bin}"
    BRIMLOW_INSTALLED_LV2_FOLDER="${_lv2_from_bin}")

# The bundles as the build made them (with the factory bank copied in, tools/presetgen).
get_target_property(_vst3_bundle TheBrimlow_VST3 JUCE_PLUGIN_ARTEFACT_FILE)
get_target_property(_lv2_bundle TheBrimlow_LV2 JUCE_PLUGIN_ARTEFACT_FILE)
install(DIRECTORY "${_vst3_bundle}" DESTINATION ${BRIMLOW_VST3_INSTALL_DIR} USE_SOURCE_PERMISSIONS)
install(DIRECTORY "${_lv2_bundle}" DESTINATION ${BRIMLOW_LV2_INSTALL_DIR} USE_SOURCE_PERMISSIONS)
install(PROGRAMS $<TARGET_FILE:TheBrimlow_Standalone> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME ${BRIMLOW_COMMAND_NAME})
install(TARGETS brimlow-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# `cmake --install --strip` and CPack strip what install(TARGETS) installed; the bundles' modules
# and the standalone app are installed as files, so they are stripped here.
get_filename_component(_vst3_name "${_vst3_bundle}" NAME)
get_filename_component(_lv2_name "${_lv2_bundle}" NAME)
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        set(_root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
        file(GLOB_RECURSE _modules \"\${_root}/${BRIMLOW_VST3_INSTALL_DIR}/${_vst3_name}/*.so\"
                                   \"\${_root}/${BRIMLOW_LV2_INSTALL_DIR}/${_lv2_name}/*.so\")
        foreach(_module IN LISTS _modules)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${_module}\" COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
        execute_process(COMMAND \"${CMAKE_STRIP}\" \"\${_root}/${CMAKE_INSTALL_BINDIR}/${BRIMLOW_COMMAND_NAME}\"
                        COMMAND_ERROR_IS_FATAL ANY)
    endif()")
install(DIRECTORY ${BRIMLOW_FACTORY_PRESETS_DIR}/ DESTINATION ${BRIMLOW_DATA_INSTALL_DIR}/Factory
        FILES_MATCHING PATTERN "*.aup")

# The desktop entry and the app's icons (drawn by tools/assetgen, see scripts/regenerate-assets.sh).
set(_linux ${PROJECT_SOURCE_DIR}/packaging/linux)
set(_generated ${PROJECT_BINARY_DIR}/packaging)
configure_file(${_linux}/the-brimlow.desktop.in ${_generated}/${BRIMLOW_COMMAND_NAME}.desktop @ONLY)
install(FILES ${_generated}/${BRIMLOW_COMMAND_NAME}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
file(GLOB _icons RELATIVE ${_linux}/icons CONFIGURE_DEPENDS ${_linux}/icons/*.png)
foreach(_icon IN LISTS _icons)
    string(REGEX REPLACE "\\.png$" "" _size "${_icon}")
    install(FILES ${_linux}/icons/${_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps
            RENAME ${BRIMLOW_COMMAND_NAME}.png)
endforeach()
install(FILES ${_linux}/icons/scalable.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${BRIMLOW_COMMAND_NAME}.svg)

# Manual pages, compressed as Debian keeps them. brimlow-render's is written by help2man from the
# tool's own --help and --version, so the options are described in one place only.
find_program(BRIMLOW_HELP2MAN help2man)
if(NOT BRIMLOW_HELP2MAN)
    message(FATAL_ERROR "help2man not found: run scripts/install-deps.sh")
endif()
string(TOUPPER "${BRIMLOW_COMMAND_NAME}" BRIMLOW_COMMAND_NAME_UPPER)
configure_file(${_linux}/the-brimlow.1.in ${_generated}/${BRIMLOW_COMMAND_NAME}.1 @ONLY)
add_custom_command(
    OUTPUT ${_generated}/brimlow-render.1.gz ${_generated}/${BRIMLOW_COMMAND_NAME}.1.gz
    COMMAND ${BRIMLOW_HELP2MAN} --no-info --section 1 --name "render audio files through ${BRIMLOW_PRODUCT_NAME}"
            --output ${_generated}/brimlow-render.1 $<TARGET_FILE:brimlow-render>
    COMMAND gzip -9nf ${_generated}/brimlow-render.1
    COMMAND gzip -9nkf ${_generated}/${BRIMLOW_COMMAND_NAME}.1
    DEPENDS brimlow-render ${_generated}/${BRIMLOW_COMMAND_NAME}.1
    COMMENT "Writing the manual pages"
    VERBATIM)
add_custom_target(brimlow_manual_pages ALL DEPENDS ${_generated}/brimlow-render.1.gz)
install(FILES ${_generated}/brimlow-render.1.gz ${_generated}/${BRIMLOW_COMMAND_NAME}.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The copyright file and a changelog, where Debian's tools look for them.
string(TIMESTAMP BRIMLOW_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${_linux}/copyright.in ${_generated}/copyright @ONLY)
configure_file(${_linux}/changelog.in ${_generated}/changelog @ONLY)
add_custom_command(
    OUTPUT ${_generated}/changelog.gz
    COMMAND gzip -9nkf ${_generated}/changelog
    DEPENDS ${_generated}/changelog
    VERBATIM)
add_custom_target(brimlow_changelog ALL DEPENDS ${_generated}/changelog.gz)
install(FILES ${_generated}/copyright ${_generated}/changelog.gz DESTINATION ${BRIMLOW_DOC_INSTALL_DIR})
