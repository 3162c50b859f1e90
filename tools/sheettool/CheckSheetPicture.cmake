# Builds a set of a coloured sprite and a sprite from a picture description, and reads the
# page's texels (blue, green, red, alpha) where each sprite lies; then a picture whose size is
# not the sprite's is refused naming the line, and nothing is left behind.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(WRITE ${OUT}/Band.tex.txt "size 4 2\nformat bgra\ngradient x 0,0,0 255,30,60,90\n")
file(WRITE ${OUT}/Set.sheet.txt "sheet 8 2\nsprite Plain 2 2 0xFF102030\nsprite Band 4 2 picture=Band.tex.txt\n")
execute_process(COMMAND ${TOOL} build ${OUT}/Set.sheet.txt ${OUT}/Set.lib RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "sheettool failed (${rc}): ${err}")
endif()
# Row 0 of the 8 x 2 page after the 128-byte header: the plain sprite at x 0 and 1, the
# picture at x 2 to 5 (black, then a third, two thirds and all the way to the second colour,
# alpha from 255 to 90), x 6 and 7 empty.
file(READ ${OUT}/Set/Set00.dds row OFFSET 128 LIMIT 32 HEX)
set(expected "302010ff302010ff000000ff140a55c82814aa913c1eff5a0000000000000000")
if(NOT row STREQUAL expected)
  message(FATAL_ERROR "the page's first row is ${row}, not ${expected}")
endif()
file(WRITE ${OUT}/Bad.sheet.txt "sheet 8 2\n# a comment\nsprite Band 3 2 picture=Band.tex.txt\n")
execute_process(COMMAND ${TOOL} build ${OUT}/Bad.sheet.txt ${OUT}/Bad.lib RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "line 3: .*Band.tex.txt is 4 x 2, the sprite 3 x 2")
  message(FATAL_ERROR "a picture of another size should be refused with its line (${rc}): ${err}")
endif()
if(EXISTS ${OUT}/Bad.lib OR EXISTS ${OUT}/Bad)
  message(FATAL_ERROR "the refused set left files behind")
endif()
file(REMOVE_RECURSE ${OUT})
