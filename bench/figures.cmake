# What bench/run needs beyond the benchmarks of the list: FreeType for the glyph
# benchmark's comparison, where it is installed (bench/run installs libfreetype-dev), and
# the shim that times the window's first picture and lets it busy-poll.
if(TARGET glyph_bench)
    find_package(Freetype QUIET)
    if(FREETYPE_FOUND)
        target_link_libraries(glyph_bench PRIVATE Freetype::Freetype)
        target_compile_definitions(glyph_bench PRIVATE QUADH_WITH_FREETYPE)
    endif()
endif()

add_library(window_shim MODULE window_shim.cpp)
target_link_libraries(window_shim PRIVATE ${CMAKE_DL_LIBS})
set_target_properties(window_shim PROPERTIES PREFIX "")

# Starts a program many times: its start-up time and its peak memory.
add_executable(run_bench run_bench.cpp)

# Counts the bytes the terminal host writes into a pseudo-terminal.
if(NOT WIN32)
    add_executable(terminal_bytes terminal_bytes.cpp)
    target_link_libraries(terminal_bytes PRIVATE util)
endif()
