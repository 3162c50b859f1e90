# The loop that reads the program's checks (CheckData.cmake), on records of its own: a record
# becomes the test it says, argument for argument (lists, newlines, quotes, brackets and
# backslashes, the words for the build's paths, the lines of other builds left out, a check
# whose program is missing left out), and each bad line stops the configuration naming its
# file, its line and its key.
#   cmake -DWORK=<folder> -P CheckDataCheck.cmake
set(_project ${CMAKE_CURRENT_LIST_DIR}/checks/selftest)
set(_case_number 0)

# Configures the self-test project on one file of records; sets _rc, _out and _dir.
function(_configure text)
  math(EXPR _n "${_case_number} + 1")
  set(_case_number ${_n} PARENT_SCOPE)
  set(_dir ${WORK}/case${_n})
  file(REMOVE_RECURSE ${_dir})
  file(WRITE ${_dir}/checks/area.checks "${text}")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${_project} -B ${_dir}/build -DCHECKS=${_dir}/checks
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  set(_rc ${_rc} PARENT_SCOPE)
  set(_out "${_out}" PARENT_SCOPE)
  set(_dir ${_dir} PARENT_SCOPE)
endfunction()

# Records that cannot be read: each stops with its file, line and key.
set(_bad
  "check: qel2_a\nrun: Fixture\nWORK: {work}/a\nnonsense: 1\n|area.checks:4: no such key: nonsense"
  "check: qel2_a\nrun: Fixture\nWORK: {nowhere}/a\n|area.checks:3: no such word in a value: {nowhere}"
  "check: qel2_a\nWORK: {work}/a\nrun: Fixture\n|area.checks:2: WORK: an option before the check's \"run:\""
  "# a comment\n\nWORK: {work}/a\n|area.checks:3: WORK: before any \"check:\" line"
  "check: qel2_a\nrun: Fixture\nTOOL: {program:sh}\n|area.checks:3: {program:sh} without \"needs: sh\""
  "check: qel2_a\nrun: Fixture\nWORK: a\ntimeout: soon\n|area.checks:4: timeout: a number, not \"soon\""
  "check: qel2_a\nrun: Fixture\nWORK: a\ntimeout (nightly): 5\n|area.checks:4: timeout: no build is called \"nightly\""
  "check: qel2_a\nrun: Missing\nWORK: a\n|area.checks:2: run: no script .*/Missing.cmake"
  "check: qel2_a\nrun: Fixture\nWORK: a\ncheck: qel2_a\nrun: Fixture\n|area.checks:4: check: qel2_a is there twice"
  "check: qel2_a\nrun: Fixture\nWORK: a\ndisplay: somewhere\n|area.checks:4: display: shared or alone, not \"somewhere\""
  "check: qel2_a\nrun: Fixture\nWORK: a\nenvironment: =1\n|area.checks:4: environment: NAME=value, not \"=1\""
  "check: qel2_a\nEXPECT: x\n|area.checks:2: EXPECT: an option before the check's \"run:\""
  "check: qel2_a\ntimeout: 5\n|area.checks:1: check qel2_a has neither \"run:\" nor \"command:\""
  "check: qel2_a\nrun: Fixture\nWORK:a\n|area.checks:3: not a \"key: value\" line: WORK:a")
foreach(_case IN LISTS _bad)
  string(REPLACE "|" ";" _case "${_case}")
  list(GET _case 0 _text)
  list(GET _case 1 _message)
  string(REPLACE "\\n" "\n" _text "${_text}")
  _configure("${_text}")
  if(_rc EQUAL 0)
    message(FATAL_ERROR "records read though bad:\n${_text}")
  endif()
  # CMake wraps a long message: read it with each run of spaces and line breaks as one space.
  string(REGEX REPLACE "[ \n]+" " " _flat "${_out}")
  if(NOT _flat MATCHES "${_message}")
    message(FATAL_ERROR "records\n${_text}\nstopped without \"${_message}\":\n${_out}")
  endif()
endforeach()

# A record read whole: the test's command and properties as ctest lists them.
_configure([=[
# A comment, and the blank line after it, are nothing.

check: qel2_good
needs: sh
command: {program:sh}
command: -c
run: Fixture
QEL2: {tool:fixturetool}
ROOT: {sample}
WORK: {work}/good
SCRIPT: {scripts}/good.txt
PACKAGES: {packages}/Pack1
PACKAGES: {packages}/Pack2
EXPECT: Qel2 menus: in MainMenu\n
EXPECT: Qel2 labels: [^\n]*BACK, \(none\)[,\n]
EXPECT: "Qel2 progression: stages raced 1, "
EXPECT:
ONLY_PLAIN (plain): yes
ONLY_SANITIZED (sanitized): yes
ONLY_THREAD (thread): yes
timeout (plain): 300
timeout (sanitized): 900
environment: A=1
environment: B={saves}/x
cost: 12
skip-return-code: 77
disabled (address): yes
display: alone

check: qel2_not_here
needs: no-such-program-anywhere
run: Fixture
WORK: {work}/gone
]=])
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "good records refused:\n${_out}")
endif()
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${_dir}/build --show-only=json-v1
                OUTPUT_VARIABLE _json RESULT_VARIABLE _rc)
string(JSON _count LENGTH "${_json}" tests)
if(NOT _count EQUAL 1)
  message(FATAL_ERROR "one test expected (the one whose program is missing left out), ${_count} listed:\n${_json}")
endif()
string(JSON _name GET "${_json}" tests 0 name)
find_program(_sh sh)
set(_build ${_dir}/build)
set(_want "${_sh}" "-c" "${CMAKE_COMMAND}" "-DQEL2=/tools/fixturetool" "-DROOT=/sample" "-DWORK=${_build}/good"
    "-DSCRIPT=${_project}/scripts/good.txt" "-DPACKAGES=/packages/Pack1\;/packages/Pack2"
    "-DEXPECT=Qel2 menus: in MainMenu\n\;Qel2 labels: [^\n]*BACK, \\(none\\)[,\n]\;Qel2 progression: stages raced 1, \;"
    "-DONLY_PLAIN=yes" "-P" "${_project}/Fixture.cmake")
string(JSON _args LENGTH "${_json}" tests 0 command)
list(LENGTH _want _wanted)
if(NOT _name STREQUAL "qel2_good" OR NOT _args EQUAL _wanted)
  message(FATAL_ERROR "qel2_good with ${_wanted} arguments expected:\n${_json}")
endif()
set(_i 0)
foreach(_w IN LISTS _want)
  string(JSON _got GET "${_json}" tests 0 command ${_i})
  if(NOT _got STREQUAL _w)
    message(FATAL_ERROR "argument ${_i}: \"${_got}\", not \"${_w}\"")
  endif()
  math(EXPR _i "${_i} + 1")
endforeach()
string(JSON _props GET "${_json}" tests 0 properties)
foreach(_p IN ITEMS "TIMEOUT\",\"value\":300" "\"A=1\",\"B=/saves/x\"" "COST\",\"value\":12"
                    "SKIP_RETURN_CODE\",\"value\":77" "RESOURCE_LOCK\",\"value\":\\[\"all_displays\"\\]")
  string(REGEX REPLACE "[ \n]" "" _flat "${_props}")
  if(NOT _flat MATCHES "${_p}")
    message(FATAL_ERROR "qel2_good's properties without ${_p}:\n${_props}")
  endif()
endforeach()
if(_props MATCHES "DISABLED")
  message(FATAL_ERROR "qel2_good disabled in a plain build:\n${_props}")
endif()
message(STATUS "CheckData: ${_case_number} sets of records read as they say")
