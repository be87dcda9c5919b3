# Turns the font text files into one C++ source of constant arrays.
#   cmake -DFONT_DIR=<folder of the .hex files> -DOUT=<source to write> -P embed_fonts.cmake
# Each data line is "key:bits  # comment": the key names the glyph's place (byte value for the
# Latin font, set/glyph for the jamo fonts) and must come in order, so a lost or doubled line
# stops the build instead of shifting every glyph after it.

# Appends to body_var the bytes of FILE as an initializer; glyphs a set, sets, bytes a glyph.
function(embed_font file sets per_set glyph_bytes body_var)
    file(STRINGS "${file}" lines ENCODING UTF-8)
    set(body "")
    set(n 0)
    math(EXPR total "${sets} * ${per_set}")
    math(EXPR hex_len "${glyph_bytes} * 2")
    foreach(line IN LISTS lines)
        if(line MATCHES "^[ \t]*(#|$)")
            continue()
        endif()
        if(NOT line MATCHES "^([0-9A-F/]+):([0-9A-F]+)[ \t]*(#.*)?$")
            message(FATAL_ERROR "${file}: not a glyph line: ${line}")
        endif()
        set(key "${CMAKE_MATCH_1}")
        set(bits "${CMAKE_MATCH_2}")
        if(n GREATER_EQUAL total)
            message(FATAL_ERROR "${file}: more than ${total} glyphs")
        endif()
        math(EXPR s "${n} / ${per_set}")
        math(EXPR g "${n} % ${per_set}")
        if(sets EQUAL 1)
            math(EXPR expected "${g}" OUTPUT_FORMAT HEXADECIMAL)
            string(SUBSTRING "${expected}" 2 -1 expected)
            string(TOUPPER "${expected}" expected)
        else()
            set(expected "${g}")
        endif()
        string(LENGTH "${expected}" len)
        if(len LESS 2)
            set(expected "0${expected}")
        endif()
        if(NOT sets EQUAL 1)
            set(expected "${s}/${expected}")
        endif()
        if(NOT key STREQUAL expected)
            message(FATAL_ERROR "${file}: glyph ${key} where ${expected} belongs")
        endif()
        string(LENGTH "${bits}" len)
        if(NOT len EQUAL hex_len)
            message(FATAL_ERROR "${file}: glyph ${key} has ${len} hex digits, not ${hex_len}")
        endif()
        string(REGEX REPLACE "([0-9A-F][0-9A-F])" "0x\\1," bytes "${bits}")
        string(APPEND body "    ${bytes}\n")
        math(EXPR n "${n} + 1")
    endforeach()
    # The Latin font may stop early: the glyphs after its last line are blank.
    if(NOT sets EQUAL 1 AND NOT n EQUAL total)
        message(FATAL_ERROR "${file}: ${n} glyphs, not ${total}")
    endif()
    set(${body_var} "${body}" PARENT_SCOPE)
endfunction()

embed_font("${FONT_DIR}/latin.hex" 1 256 16 latin)
embed_font("${FONT_DIR}/initial.hex" 8 20 32 initial)
embed_font("${FONT_DIR}/medial.hex" 4 22 32 medial)
embed_font("${FONT_DIR}/final.hex" 4 28 32 final)

file(WRITE "${OUT}.tmp" "\
// Made by fonts/embed_fonts.cmake from the text files in fonts/; change those, not this.
#include \"console/fonts.h\"

const uint8_t latin_font[256 * 16] = {
${latin}};

const uint8_t initial_glyphs[8 * 20 * 32] = {
${initial}};

const uint8_t medial_glyphs[4 * 22 * 32] = {
${medial}};

const uint8_t final_glyphs[4 * 28 * 32] = {
${final}};
")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
