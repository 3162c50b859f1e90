# Runs Qel2 on the sample installation over a player's progression that the game refuses
# when it starts, in a save folder of the check's own: FAULT "damaged" sets a byte in the
# middle of the saved progression to 0, as a failing disk would; "newer" makes it a
# progression stored by a later version of the game (the stored objects' version word raised
# and the container's check value written again, so that only the version is wrong). SCRIPT
# (a committed input script, its "@REFUSED@" the refusal's question) answers the question by
# its first button and plays a mode whose save writes the progression along with the mode's
# own save (MODE_SAVE, a file pattern under the player's folder). The progression must be
# byte for byte what the disk held: the game never writes over a file it refused in that run,
# whatever saves succeed on the way; the mode's own save is written.
# DD: the dd program; GZIP: the gzip program (the check value). EXPECT: what the run must
# report besides.
include(${CMAKE_CURRENT_LIST_DIR}/Qel2Play.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{QEL_APPDATA} ${WORK}/appdata)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
set(saved ${WORK}/appdata/Saves/Progression)

# Copies COUNT bytes of FROM at SKIP into FILE at SEEK, the rest of FILE kept (dd).
function(copy_bytes from skip file seek count)
  execute_process(COMMAND ${DD} if=${from} of=${file} bs=1 skip=${skip} seek=${seek} count=${count} conv=notrunc
                  RESULT_VARIABLE code ERROR_QUIET)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "dd could not write ${count} bytes at ${seek} of ${file} (${code})")
  endif()
endfunction()

# Raises the version word of every stored object in the container FILE ("BS", 0, the order
# byte "L", then the version: its low byte becomes 99, "c") and writes the container's check
# value again, in the first table entry 36 bytes in (the table found by the footer's size in
# the last 8 bytes). The check value is the CRC-32 of the whole image with its own word
# zero, zlib's: the one gzip writes in its trailer, little-endian, before the size.
function(make_newer file)
  file(READ ${file} hex HEX)
  file(WRITE ${WORK}/version.bin "c")
  set(found 0)
  set(from 0)
  set(more 1)
  while(more)
    string(SUBSTRING "${hex}" ${from} -1 rest)
    string(FIND "${rest}" "4253004c" at)
    if(at LESS 0)
      set(more 0)
    else()
      math(EXPR at "${from} + ${at}")
      math(EXPR from "${at} + 1")
      math(EXPR odd "${at} % 2")
      if(NOT odd)
        math(EXPR version "${at} / 2 + 4")
        copy_bytes(${WORK}/version.bin 0 ${file} ${version} 1)
        math(EXPR found "${found} + 1")
      endif()
    endif()
  endwhile()
  if(found EQUAL 0)
    message(FATAL_ERROR "${file} holds no stored object to make newer")
  endif()
  file(SIZE ${file} size)
  math(EXPR tail "${size} - 8")
  file(READ ${file} footer OFFSET ${tail} LIMIT 4 HEX)
  string(REGEX REPLACE "^(..)(..)(..)(..)$" "0x\\4\\3\\2\\1" footer "${footer}")
  math(EXPR word "${size} - ${footer} + 4 + 36")
  copy_bytes(/dev/zero 0 ${file} ${word} 4)
  execute_process(COMMAND ${GZIP} -c -1 ${file} OUTPUT_FILE ${WORK}/image.gz RESULT_VARIABLE code)
  file(SIZE ${WORK}/image.gz packed)
  if(NOT code EQUAL 0 OR packed LESS 18)
    message(FATAL_ERROR "gzip could not read ${file} (${code})")
  endif()
  math(EXPR trailer "${packed} - 8")
  copy_bytes(${WORK}/image.gz ${trailer} ${file} ${word} 4)
  file(SHA256 ${file} sum)
  set(refused ${sum} PARENT_SCOPE)
endfunction()

# A first start saves the progression.
file(WRITE ${WORK}/rest.txt "# the start page, then the main menu a while\nwait Start\n0 pad 0:start\nwait maybe:FirstBootInit\n0 pad 0:ok\nwait Main\n30 end\n")
qel2_play(${WORK}/rest.txt "on a first start" 600)
if(NOT text MATCHES "Qel2 saves: LoadProgression SKIPPED, FirstSave SUCCESS\n" OR NOT EXISTS ${saved})
  message(FATAL_ERROR "Qel2 should save the progression as ${saved} on a first start:\n${text}")
endif()

if(FAULT STREQUAL "damaged")
  qel2_damage_middle_byte(${saved})
  set(refused ${damaged})
  set(dialog SAVEGAME_CORRUPTED_FILE_ERROR)
elseif(FAULT STREQUAL "newer")
  make_newer(${saved})
  set(dialog SAVEGAME_NEWER_VERSION_ERROR)
else()
  message(FATAL_ERROR "FAULT is damaged or newer, not '${FAULT}'")
endif()

file(READ ${SCRIPT} script)
string(REPLACE "@REFUSED@" "${dialog}" script "${script}")
get_filename_component(name ${SCRIPT} NAME)
file(WRITE ${WORK}/${name} "${script}")
qel2_play(${WORK}/${name} "with ${name} over the ${FAULT} progression" 900)
# The question names the file it is about, by the package's own text.
set(expected "Qel2 dialogs: ${dialog}[,\n]" "Qel2 dialog texts: ${dialog} \"Your progression (is damaged|was saved by a later version)"
             "Qel2 inputs: at Start, [^\n]*, at dialog:${dialog}, [^\n]*, end\n" "Qel2 missing texts: none\n" ${EXPECT})
foreach(pattern IN LISTS expected)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "Qel2 with ${name} over the ${FAULT} progression should report '${pattern}':\n${text}")
  endif()
endforeach()
file(SHA256 ${saved} after)
if(NOT after STREQUAL refused)
  message(FATAL_ERROR "Qel2 with ${name} wrote over the ${FAULT} progression it refused:\n${text}")
endif()
file(GLOB_RECURSE own ${WORK}/appdata/${MODE_SAVE})
if(NOT own)
  file(GLOB_RECURSE all RELATIVE ${WORK} ${WORK}/*)
  message(FATAL_ERROR "Qel2 with ${name} should still write the mode's own save ${MODE_SAVE}; the folder holds: ${all}\n${text}")
endif()
message(STATUS "${text}")
