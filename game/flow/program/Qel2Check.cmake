# Runs Qel2 as a player would and checks what it says and how it ends:
#   - started on the sample installation until the start page waits for a pad, it reports
#     every start-up step that stands as done (the game data among them, loaded on the worker), proves data.mix
#     against the build's digest and ends with 0;
#   - quitting in the launcher (--quit) starts nothing and ends with 0;
#   - a damaged data.mix whose start-up flow cannot be read ends with 1 after its report;
#   - a malformed switch ends with 1 and names the switch; --help prints the usage, ends with 0;
#   - a settings folder that cannot be used still lets it start, without writing into the
#     installation;
#   - the window closed at frame 100 with the quit question answered "YES" ends the program
#     with 0 through the director's quit flag, before the frames asked for have run.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{QEL_APPDATA} ${WORK}/appdata)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)

# Under the sanitizers the sample's start-up alone takes over a minute, and longer beside
# the other tests; a program that hangs still ends here, well inside the test's own limit.
function(run_qel2 out_code out_text)
  execute_process(COMMAND ${QEL2} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE err
                  TIMEOUT 600)
  set(${out_code} "${code}" PARENT_SCOPE)
  set(${out_text} "${text}${err}" PARENT_SCOPE)
endfunction()

# The start page is waited for, then the run ends: the frame count only bounds a run that
# never gets there, which fails.
file(WRITE ${WORK}/start.txt "# no input: the start page, then the run ends\nwait Start\n0 end\n")
run_qel2(code text --installation=${ROOT} --data-mix-digest-file=${DIGEST_FILE} --frames=2000000 --frame-time=0.04
         --report --no-window --input-script=${WORK}/start.txt)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "Qel2 on the sample ended with ${code}:\n${text}")
endif()
foreach(line "Qel2 menus: in IntroFlow, flow InitFlow, state Start" "on +game database: loaded" "on +data.mix: verified" "on +engine and render device"
             "on +render targets" "on +input settings" "on +race configurations" "on +vehicle properties"
             "on +reverb configuration" "on +generic wheel sound script" "on +generic collision sound script"
             "on +save system: Data/Saves/SaveSystemLayer.xml" "on +start-up flow: InitFlow")
  if(NOT text MATCHES "${line}")
    message(FATAL_ERROR "Qel2's report lacks '${line}':\n${text}")
  endif()
endforeach()
if(text MATCHES "FAILED")
  message(FATAL_ERROR "a start-up step failed:\n${text}")
endif()
if(EXISTS ${ROOT}/Qel2)
  message(FATAL_ERROR "Qel2 wrote into the installation folder ${ROOT}")
endif()

run_qel2(code text --installation=${ROOT} --quit --no-window --report)
if(NOT code EQUAL 0 OR text MATCHES "start-up")
  message(FATAL_ERROR "--quit should start nothing and end with 0 (ended with ${code}):\n${text}")
endif()

# Help from the program's own folder (no installation there): the usage, nothing started.
run_qel2(code text --help)
if(NOT code EQUAL 0 OR NOT text MATCHES "^usage: Qel2" OR NOT text MATCHES "--installation=DIR" OR text MATCHES "start-up failed")
  message(FATAL_ERROR "--help should print the usage and end with 0 (ended with ${code}):\n${text}")
endif()

run_qel2(code text --installation=${ROOT} --frames=x)
if(NOT code EQUAL 1 OR NOT text MATCHES "--frames=x")
  message(FATAL_ERROR "a malformed switch should end with 1 naming it (ended with ${code}):\n${text}")
endif()

# A damaged data.mix (no digest to prove it against): the start-up runs every step and
# reports it, but without its flow nothing can come on screen: the program says so at once
# and ends with 1 rather than running its frames with nothing shown.
file(MAKE_DIRECTORY ${WORK}/damaged)
file(COPY ${ROOT}/mixfiles.lst DESTINATION ${WORK}/damaged)
file(WRITE ${WORK}/damaged/data.mix "not an archive\n")
run_qel2(code text --installation=${WORK}/damaged --frames=1000000 --frame-time=0.04 --report --no-window)
if(NOT code EQUAL 1 OR NOT text MATCHES "Qel2: the start-up failed at: start-up flow: InitFlow was not read"
   OR NOT text MATCHES "FAILED start-up flow" OR NOT text MATCHES "FAILED input settings"
   OR NOT text MATCHES "main loop: 1 frames")
  message(FATAL_ERROR "a damaged data.mix should end Qel2 at once with 1, its start-up reported (${code}):\n${text}")
endif()

# A settings folder that cannot be used (a file stands in its place): the program still
# reaches the start page, says what it went without, and writes nothing into the installation.
file(WRITE ${WORK}/not-a-folder "")
set(ENV{QEL_APPDATA} ${WORK}/not-a-folder)
run_qel2(code text --installation=${ROOT} --frames=2000000 --frame-time=0.04 --report --no-window
         --input-script=${WORK}/start.txt)
set(ENV{QEL_APPDATA} ${WORK}/appdata)
if(NOT code EQUAL 0 OR NOT text MATCHES "Qel2 menus: in IntroFlow, flow InitFlow, state Start")
  message(FATAL_ERROR "Qel2 without a usable settings folder should still reach the start page (${code}):\n${text}")
endif()
if(NOT text MATCHES "FAILED cache drive: no settings folder to keep it in")
  message(FATAL_ERROR "Qel2 should say it runs without its cache drive:\n${text}")
endif()
file(GLOB written RELATIVE ${ROOT} ${ROOT}/*)
list(REMOVE_ITEM written data.mix mixfiles.lst)
if(written)
  message(FATAL_ERROR "Qel2 without a usable settings folder wrote into the installation: ${written}")
endif()

run_qel2(code text --installation=${ROOT} --frames=400 --frame-time=0.04 --close-at-frame=100 --answer=YES --report
         --no-window)
if(NOT code EQUAL 0 OR NOT text MATCHES "the player quit after 1[0-9][0-9] frames" OR text MATCHES "400 frames run")
  message(FATAL_ERROR "a close answered YES should end Qel2 with 0 soon after frame 100 (ended with ${code}):\n${text}")
endif()
