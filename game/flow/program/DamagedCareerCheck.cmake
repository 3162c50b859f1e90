# A damaged career answered "Continue" is kept as it is, and the new career the player is led
# into, which cannot be saved, is not left unsaid: SAVE (a committed input script) makes and
# saves a career; one byte in the middle of its body ("Saves/Career/0") is set to 0, as a
# failing disk would; DAMAGED plays the career mode again over it and must report each of
# EXPECT (a list of regular expressions), the damaged file byte for byte as it was.
#   QEL2 ROOT WORK DD SAVE DAMAGED EXPECT
include(${CMAKE_CURRENT_LIST_DIR}/Qel2Play.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{QEL_APPDATA} ${WORK}/appdata)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
qel2_play(${SAVE} "with ${SAVE}" 900 --answer=YES)
set(body ${WORK}/appdata/Saves/Career/0)
if(NOT EXISTS ${body})
  message(FATAL_ERROR "Qel2 with ${SAVE} should leave the career's body ${body}:\n${text}")
endif()
qel2_damage_middle_byte(${body})
file(SHA256 ${body} damaged)
qel2_play(${DAMAGED} "with ${DAMAGED} over the damaged career" 900 --answer=YES)
foreach(pattern IN LISTS EXPECT)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "Qel2 with ${DAMAGED} should report '${pattern}':\n${text}")
  endif()
endforeach()
file(SHA256 ${body} after)
if(NOT after STREQUAL damaged)
  message(FATAL_ERROR "the damaged career ${body} was written over")
endif()
