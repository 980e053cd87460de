# Build settings of the news service, written into a generated header in the build folder.
# An empty base address (the default) leaves the news feed inert: no thread, no timer, no cache.
# The credential comes from the environment variable BRIMLOW_NEWS_CREDENTIAL at configure time;
# it is kept out of the sources and never printed.
set(BRIMLOW_NEWS_BASE_URL "" CACHE STRING "News service base address: https, or http on a loopback address; empty: no news feed")
set(BRIMLOW_NEWS_PATH "" CACHE STRING "News service path below the base address")

if(DEFINED ENV{BRIMLOW_NEWS_CREDENTIAL})
    set(BRIMLOW_NEWS_CREDENTIAL "$ENV{BRIMLOW_NEWS_CREDENTIAL}" CACHE INTERNAL "")
endif()

# Text as a C initialiser list of bytes ending in 0, so that no value needs escaping.
function(brimlow_news_bytes out_var text)
    string(HEX "${text}" _hex)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " _bytes "${_hex}")
    set(${out_var} "{ ${_bytes}0 }" PARENT_SCOPE)
endfunction()

brimlow_news_bytes(BRIMLOW_NEWS_BASE_URL_BYTES "${BRIMLOW_NEWS_BASE_URL}")
brimlow_news_bytes(BRIMLOW_NEWS_PATH_BYTES "${BRIMLOW_NEWS_PATH}")
brimlow_news_bytes(BRIMLOW_NEWS_CREDENTIAL_BYTES "${BRIMLOW_NEWS_CREDENTIAL}")

configure_file(${CMAKE_CURRENT_LIST_DIR}/NewsBuildSettings.h.in
               ${CMAKE_CURRENT_BINARY_DIR}/generated/news/NewsBuildSettings.h @ONLY)
target_include_directories(brimlow_news PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
