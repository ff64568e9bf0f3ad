# Makes the spoken clips from the table in clips.txt at build time and embeds
# them, compressed, in the given target as resources :/clips/<kind>/<name>.wav.
# Each clip: espeak-ng reads the line's text with the table's voice, sox
# trims the silence around it, fades out its last 15 ms (espeak-ng ends
# held sounds such as [[v-v-v_]] at full strength, which clicks), resamples
# it, normalises it to -1 dBFS and adds the table's lead and tail (no
# dither, so the silences are zeros).

find_program(TOBBELWERK_ESPEAK espeak-ng REQUIRED)
find_program(TOBBELWERK_SOX sox REQUIRED)

function(tobbelwerk_add_clips target table)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
    file(STRINGS ${table} lines ENCODING UTF-8)
    set(voice "")
    set(lead "")
    set(tail "")
    set(rate "")
    set(outputs "")
    set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/clips)
    foreach(line IN LISTS lines)
        if(line MATCHES "^[ \t]*(#|$)")
            continue()
        elseif(line MATCHES "^voice[ \t]+(.+)$")
            separate_arguments(voice UNIX_COMMAND "${CMAKE_MATCH_1}")
        elseif(line MATCHES "^lead[ \t]+([0-9.]+)[ \t]*$")
            set(lead ${CMAKE_MATCH_1})
        elseif(line MATCHES "^tail[ \t]+([0-9.]+)[ \t]*$")
            set(tail ${CMAKE_MATCH_1})
        elseif(line MATCHES "^rate[ \t]+([0-9]+)[ \t]*$")
            set(rate ${CMAKE_MATCH_1})
        elseif(line MATCHES "^(word|letter|klank|praise|retry|zin)[ \t]+([a-z]+)[ \t]*(.*)$")
            set(kind ${CMAKE_MATCH_1})
            set(name ${CMAKE_MATCH_2})
            set(text "${CMAKE_MATCH_3}")
            if(text STREQUAL "")
                set(text ${name})
            endif()
            if(voice STREQUAL "" OR lead STREQUAL "" OR tail STREQUAL "" OR rate STREQUAL "")
                message(FATAL_ERROR "${table}: voice, lead, tail and rate come before the clips")
            endif()
            set(raw ${out_dir}/${kind}/${name}.raw.wav)
            set(wav ${out_dir}/${kind}/${name}.wav)
            if(wav IN_LIST outputs)
                message(FATAL_ERROR "${table}: clip ${kind} ${name} appears twice")
            endif()
            add_custom_command(OUTPUT ${wav}
                COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}/${kind}
                COMMAND ${TOBBELWERK_ESPEAK} ${voice} -w ${raw} ${text}
                COMMAND ${TOBBELWERK_SOX} -D ${raw} -b 16 -c 1 ${wav}
                    silence 1 0.005 -55d reverse silence 1 0.005 -55d fade h 0.015 reverse
                    rate -v ${rate} norm -1 pad ${lead} ${tail}
                COMMAND ${CMAKE_COMMAND} -E rm -f ${raw}
                DEPENDS ${table}
                COMMENT "Speaking ${kind} ${name}"
                VERBATIM)
            list(APPEND outputs ${wav})
        else()
            message(FATAL_ERROR "${table}: cannot read the line '${line}'")
        endif()
    endforeach()
    # The same voice and finish for words spoken at run time (voice.cpp).
    set(voice_list "")
    foreach(argument IN LISTS voice)
        string(APPEND voice_list "\"${argument}\", ")
    endforeach()
    file(CONFIGURE OUTPUT ${out_dir}/voicesettings.h CONTENT [[
#pragma once
// Made by clips.cmake from @table@: the voice of every spoken clip.

namespace tobbelwerk::voicesettings {
constexpr const char *kArguments[] = {@voice_list@};
constexpr double kLeadSeconds = @lead@;
constexpr double kTailSeconds = @tail@;
}
]] @ONLY)
    target_include_directories(${target} PRIVATE ${out_dir})
    # rcc leaves WAV data uncompressed unless told to compress everything.
    qt_add_resources(${target} "clips"
        PREFIX "/clips"
        BASE ${out_dir}
        FILES ${outputs}
        OPTIONS --threshold 0)
endfunction()
