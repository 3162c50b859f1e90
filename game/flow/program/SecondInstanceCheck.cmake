# Runs Qel2 without a window while another process holds the player folder's single-instance
# claim (FLOCK, the flock program, holds "QEL.lock" there around the run, as a first game
# would): the start is refused with the launcher's "Another Instance of QEL is already
# running!", the program ends with 1 and nothing is written into the player's folder but the
# launcher's own files. Two games on one folder would each save over the other's progress.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/appdata)
set(ENV{QEL_APPDATA} ${WORK}/appdata)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
file(WRITE ${WORK}/rest.txt "# the start page, then the main menu a while\nwait Start\n0 pad 0:start\nwait maybe:FirstBootInit\n0 pad 0:ok\nwait Main\n30 end\n")
execute_process(COMMAND ${FLOCK} ${WORK}/appdata/QEL.lock
                        ${QEL2} --installation=${ROOT} --frame-time=0.04 --frames=20000 --report --no-window
                        --input-script=${WORK}/rest.txt
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE errors TIMEOUT 300)
if(NOT code EQUAL 1)
  message(FATAL_ERROR "Qel2 beside another instance should end with 1, not ${code}:\n${out}${errors}")
endif()
foreach(line "Another Instance of QEL is already running!" "Qel2: nothing is started while another instance runs")
  string(FIND "${out}${errors}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "Qel2 beside another instance should say '${line}':\n${out}${errors}")
  endif()
endforeach()
if(EXISTS ${WORK}/appdata/Saves)
  message(FATAL_ERROR "Qel2 beside another instance should save nothing:\n${out}${errors}")
endif()
