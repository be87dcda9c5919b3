# Turns the font text files into one C++ source of constant arrays.
#   cmake -DFONT_DIR=<folder of the .hex files> -DOUT=<source to write> -P embed_fonts.cmake
# Each data line is "key:bits  # comment": the key names the glyph's place (byte value for the
# Latin font, set/glyph for the jamo fonts) and must come in order, so a lost or doubled line
# stops the build instead of shifting every glyph after it.

# Appends to body_var the bytes of FILE as an initializer; glyphs a set, sets, bytes a glyph.
function(embed_font file sets per_set glyph_bytes body_var)
    file(STRINGS "${file}" lines ENCODING UTF-8)
    set(body "")
    set(chars "")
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
        set(comment "${CMAKE_MATCH_3}")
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
        # The character a Latin glyph shows: the code point its comment names, else the
        # printable byte itself, else (a blank) a space.
        if(sets EQUAL 1)
            math(EXPR byte "0x${key}")
            if(comment MATCHES "U\\+([0-9A-F]+)")
                set(char "0x${CMAKE_MATCH_1}")
            elseif(byte GREATER 32 AND byte LESS 127)
                math(EXPR char "${byte}" OUTPUT_FORMAT HEXADECIMAL)
            else()
                set(char "0x20")
            endif()
            string(APPEND chars "${char},")
        endif()
        math(EXPR n "${n} + 1")
    endforeach()
    # The Latin font may stop early: the glyphs after its last line are blank.
    if(NOT sets EQUAL 1 AND NOT n EQUAL total)
        message(FATAL_ERROR "${file}: ${n} glyphs, not ${total}")
    endif()
    set(${body_var} "${body}" PARENT_SCOPE)
    set(${body_var}_chars "${chars}" PARENT_SCOPE)
endfunction()

# Sets, glyphs a set and bytes a glyph of each font, as the text files are checked here;
# the source made below asserts that console/fonts.h names the same layout.
set(latin_layout 1 256 16)
set(initial_layout 8 20 32)
set(medial_layout 4 22 32)
set(final_layout 4 28 32)
embed_font("${FONT_DIR}/latin.hex" ${latin_layout} latin)
embed_font("${FONT_DIR}/initial.hex" ${initial_layout} initial)
embed_font("${FONT_DIR}/medial.hex" ${medial_layout} medial)
embed_font("${FONT_DIR}/final.hex" ${final_layout} final)
list(GET latin_layout 1 latin_count)
list(GET latin_layout 2 latin_bytes)
foreach(font initial medial final)
    list(GET ${font}_layout 0 ${font}_sets)
    list(GET ${font}_layout 1 ${font}_per_set)
    list(GET ${font}_layout 2 ${font}_bytes)
endforeach()

file(WRITE "${OUT}.tmp" "\
// Made by fonts/embed_fonts.cmake from the text files in fonts/; change those, not this.
#include \"console/fonts.h\"

// The layout the text files were read in is the one the header names.
static_assert(latin_glyph_count == ${latin_count} && latin_glyph_bytes == ${latin_bytes});
static_assert(initial_sets == ${initial_sets} && initial_glyphs_per_set == ${initial_per_set});
static_assert(jamo_glyph_bytes == ${initial_bytes});
static_assert(medial_sets == ${medial_sets} && medial_glyphs_per_set == ${medial_per_set});
static_assert(jamo_glyph_bytes == ${medial_bytes});
static_assert(final_sets == ${final_sets} && final_glyphs_per_set == ${final_per_set});
static_assert(jamo_glyph_bytes == ${final_bytes});

const uint8_t latin_font[latin_glyph_count * latin_glyph_bytes] = {
${latin}};

const char16_t latin_glyph_chars[latin_glyph_count] = {
    ${latin_chars}};

const uint8_t initial_glyphs[initial_sets * initial_glyphs_per_set * jamo_glyph_bytes] = {
${initial}};

const uint8_t medial_glyphs[medial_sets * medial_glyphs_per_set * jamo_glyph_bytes] = {
${medial}};

const uint8_t final_glyphs[final_sets * final_glyphs_per_set * jamo_glyph_bytes] = {
${final}};
")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
