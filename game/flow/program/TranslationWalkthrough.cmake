# The walk-through "A translated language" of docs/modding.md, step by step, from the
# installation alone (ROOT): the dictionary holding the save notice is taken out of the
# installation's archive, listed (ztdtool dump), its text translated in the listing, the
# listing built (ztdtool build) into the French folder of the texts, that folder made an
# archive "Menu\Text\French.mix" listed beside "data.mix", and the game played in French
# (--language=fr) shows the translated notice while English (--language=en) keeps its own.
#   QEL2 ROOT MIXTOOL ZTDTOOL WORK SCRIPT (an input script passing the first start's save)
include(${CMAKE_CURRENT_LIST_DIR}/Qel2Play.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/installation/Menu/Text ${WORK}/french/Menu/Text/French)

# 1. The dictionary out of the archive, and its listing.
qel2_take_apart(${WORK}/files)
set(dictionary QEL_SaveData)
execute_process(COMMAND ${ZTDTOOL} dump ${WORK}/files/Menu/Text/${dictionary}.ztd OUTPUT_FILE ${WORK}/${dictionary}.txt
                RESULT_VARIABLE code ERROR_VARIABLE errors)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "ztdtool dump ${dictionary}.ztd failed (${code}): ${errors}")
endif()

# 2. The text translated in the listing: its line is found by the English text.
file(READ ${WORK}/${dictionary}.txt listing)
set(english "Saving. Do not switch off.")
set(french "Sauvegarde en cours. N'éteignez pas.")
string(FIND "${listing}" "= ${english}\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the listing of ${dictionary}.ztd has no row \"${english}\":\n${listing}")
endif()
string(REPLACE "= ${english}\n" "= ${french}\n" listing "${listing}")
file(WRITE ${WORK}/${dictionary}.txt "${listing}")

# 3. Built into the language's folder, and that folder an archive of its own.
execute_process(COMMAND ${ZTDTOOL} build ${WORK}/${dictionary}.txt ${WORK}/french/Menu/Text/French/${dictionary}.ztd
                RESULT_VARIABLE code ERROR_VARIABLE errors)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "ztdtool build refused the translated listing (${code}): ${errors}")
endif()
execute_process(COMMAND ${MIXTOOL} create ${WORK}/installation/Menu/Text/French.mix ${WORK}/french
                RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "mixtool could not make the translation's archive (${code}): ${errors}")
endif()
file(CREATE_LINK ${ROOT}/data.mix ${WORK}/installation/data.mix SYMBOLIC)
file(WRITE ${WORK}/installation/mixfiles.lst "data.mix\nMenu\\Text\\French.mix\n")

# 4. Played in French, then in English.
set(ROOT ${WORK}/installation)
foreach(run "fr|${french}" "en|${english}")
  string(REPLACE "|" ";" run "${run}")
  list(GET run 0 language)
  list(GET run 1 shown)
  set(ENV{QEL_APPDATA} ${WORK}/appdata-${language})
  set(ENV{XDG_CONFIG_HOME} ${WORK}/config-${language})
  qel2_play(${SCRIPT} "in ${language}" 600 --language=${language})
  string(FIND "${text}" "Qel2 dialog texts: FCO_OPERATION \"${shown}\"" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "Qel2 --language=${language} should show the save notice \"${shown}\":\n${text}")
  endif()
  if(NOT text MATCHES "Qel2 missing texts: none\n")
    message(FATAL_ERROR "Qel2 --language=${language} misses texts:\n${text}")
  endif()
endforeach()
