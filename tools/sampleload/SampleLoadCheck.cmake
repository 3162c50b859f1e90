# Runs sampleload on the sample installation with the expected digest of data.mix taken
# from the build's setting file, given on the command line, wrong, and broken.
#   cmake -DSAMPLELOAD=... -DROOT=... -DDIGEST_FILE=... -DSOURCES=... -DWORK=... -P SampleLoadCheck.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# sampleload ARGS...: its exit code and output in rc and out.
function(sampleload)
  execute_process(COMMAND ${SAMPLELOAD} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE text)
  set(rc ${code} PARENT_SCOPE)
  set(out "${text}" PARENT_SCOPE)
endfunction()

function(expect what condition)
  if(NOT ${condition})
    message(FATAL_ERROR "${what}\n--- sampleload printed:\n${out}")
  endif()
endfunction()

file(READ ${DIGEST_FILE} digest)
string(STRIP "${digest}" digest)
if(NOT digest MATCHES "^[0-9A-F]+$")
  message(FATAL_ERROR "the digest setting ${DIGEST_FILE} holds '${digest}'")
endif()
# The setting is the SHA-1 of the installed archive (CMake's SHA-1 as the reference).
file(SHA1 ${ROOT}/data.mix reference)
string(TOUPPER "${reference}" reference)
if(NOT digest STREQUAL reference)
  message(FATAL_ERROR "the digest setting ${digest} is not the SHA-1 of data.mix, ${reference}")
endif()

# The catalogue holds what the sources list.
file(STRINGS ${SOURCES}/Data/Materials.xml materials REGEX "<Material ")
file(STRINGS ${SOURCES}/Data/MaterialsGroups.xml groups REGEX "<Group ")
list(LENGTH materials materials)
list(LENGTH groups groups)
# The stage: triangles of its mesh, samples of its centre line (rows that start with a digit
# or a sign).
file(STRINGS ${SOURCES}/Data/Tracks/TestStage/TestStage.adj.mesh triangles REGEX "^t ")
file(STRINGS ${SOURCES}/Data/Tracks/TestStage/TestStage.buf.csv samples REGEX "^[-0-9]")
list(LENGTH triangles triangles)
list(LENGTH samples samples)

# The physics data: terrain records and bump generators, tyre types of the catalogues.
file(STRINGS ${SOURCES}/Data/Physics/Terrains.xml terrains REGEX "<Terrain ")
file(STRINGS ${SOURCES}/Data/Physics/Terrains.xml generators REGEX "<BumpGenerator ")
file(STRINGS ${SOURCES}/Data/Physics/MaterialPhysics.xml physics REGEX "<materialProperties ")
file(GLOB tyreFiles ${SOURCES}/Data/Physics/Tyres/*.xml)
set(tyres)
foreach(f ${tyreFiles})
  file(STRINGS ${f} t REGEX "<Tyre ")
  list(APPEND tyres ${t})
endforeach()
list(LENGTH terrains terrains)
list(LENGTH generators generators)
list(LENGTH physics physics)
list(LENGTH tyres tyres)

# The build's setting, by its file and on the command line (lower case is the same digest).
string(TOLOWER "${digest}" lower)
foreach(option "--data-mix-digest-file=${DIGEST_FILE}" "--data-mix-digest=${lower}")
  sampleload(${ROOT} ${option})
  set(ok FALSE)
  if(rc EQUAL 0 AND out MATCHES "data.mix verified" AND NOT out MATCHES "marked modified"
     AND out MATCHES "sampleload: everything loaded")
    set(ok TRUE)
  endif()
  expect("with ${option}: data.mix not verified, or the sample did not load" ok)
  # The report of the stage and the materials read from the archive.
  foreach(line "Data.Materials.xml, Data.MaterialsGroups.xml \\(read from their images in an archive\\): ${materials} materials, ${groups} groups"
               "TestStage.adj: ${triangles} triangles, bounds \\(-10.0, -1.6, -80.0\\) to \\(10.0, 6.0, 300.0\\)"
               "TestStage.buf: 1 line\\(s\\); centre line 300.0[0-9] m, ${samples} samples, open"
               "z   0.0: TARMAC ground height 0.00,   0.00 m from the start"
               "z 150.0: TARMAC ground height 3.00, 150.0[0-9] m from the start"
               "z 150.0, 8 m left of the line: GRASS \\(soft\\)"
               "z 300.0: TARMAC ground height 6.00, 300.0[0-9] m from the start,   0.00 m to the end"
               "Data/Physics/Terrains.xml: ${terrains} terrains, ${generators} bump generators; Data/Physics/MaterialPhysics.xml: ${physics} materials given, 0 defaulted"
               "Data/Physics/TyresCatalogCollection.xml: 1 catalogue\\(s\\), ${tyres} tyre types"
               "SoftSlick: Dry on TARMAC by default \\(slip 0.10, wear from 500 m\\), Dry on GRASS \\(slip 0.20, wear from 300 m\\)"
               "database Data.DB.: 2 packs, 5 cars, 6 drivers, 2 teams, 10 stages, 4 rallies"
               "stage Hill Road\n    map Data.Tracks.HillStage.HillStage: [0-9.]+ map units a metre"
               "stage Forest Tracks\n    map Data.Tracks.ForestStage.ForestStage: [0-9.]+ map units a metre"
               "stage Mixed Lanes\n    map Data.Tracks.MixedStage.MixedStage: [0-9.]+ map units a metre"
               "driver Sanna Laine  #2, Ardena Works"
               "stage Hill Road Stage\n    map Data.Tracks.HillStage.HillStage: 0.0615 map units a metre, world origin at \\(188.77, 6.15\\) on the 256x256 picture\n"
               "stage Test Super Special \\(super special\\)\n    map Data.Tracks.LoopStage.LoopStage: 0.5100 map units a metre, world origin at \\(102.00, 91.80\\) on the 256x256 picture\n"
               "available rallies with the pack: \"Rallye Sample\" \"Coast Rally\" \"Northern Rally\""
               "available rallies without it: \"Rallye Sample\" \"Coast Rally\"\n"
               "Sfx.Sample.Sample.xml: 2 templates \\[Beep 2D MENU 22050 Hz in the bank\\] \\[Hum 3D ENVIRONMENT 11025 Hz in the bank\\]"
               "Music.JukeBox.xml: 3 albums"
               "usage 0: 2 songs \\[Menu Theme in the bank\\] \\[Menu Loose by file\\]"
               "menu music: playing, loose song playing"
               "Sfx.Common.xml: 6 menu sounds, 3 of 3 count-down beeps"
               "Menu.Sample.mwf: stopped after 4 updates at frame 4 \\(\"FRM_NAV_EN\" is frame 4\\)"
               "BTN_Start focused: 1 sound\\(s\\) playing"
               "text \"Menu item\": 9 glyphs in \\(16, [0-9]+\\)-\\([0-9]+, [0-9]+\\), font with glyphs"
               "GfxPak.Sample.lib: preloaded for \"SampleMenu\", 5 sprite\\(s\\), NavBack held"
               "depth 5 sprite 7 \"BTN_Exit\" at \\(80, 360\\) alpha 255 frame 0 stopped\n    depth 1 button 5 \"\" at \\(80, 360\\) alpha 255\n      depth 1 shape 4 \"\" at \\(80, 360\\) alpha 255\n    depth 2 edittext 6 \"TXT_menu\""
                "Data.UI.DescriptorList.xml: 145 page\\(s\\), 146 descriptor\\(s\\)"
               "View \"Sample\" on Menu.Sample.mwf, layer 1 position 9, background shown\n    Label \"Title\" bound"
               "Button \"BTN_Start\" bound, text \"TXT_menu\" bound, response \"OPEN\""
               "Button \"Slot3\" unbound, text \"TXT_menu\" unbound, response \"SLOT_2\""
               "ProgressBar \"Spinner\" bound\n  6 widget\\(s\\) bound to their movie objects"
               "free camera: Media.ActionMaps.ZUN_EnGrabberActionMap.xml read from its image in an archive, 2 map\\(s\\), toggle FPC_TOGGLE on F11"
               "depth 6 button 15 \"Continue\" at \\(80, 440\\) alpha 255 focus\n    depth 1 shape 11 \"\" at \\(80, 440\\) alpha 255\n  depth 7 button 15 \"PCBTN_BACK\" at \\(900, 600\\) alpha 255\n")
    set(found FALSE)
    if(out MATCHES "${line}")
      set(found TRUE)
    endif()
    expect("with ${option}: the report lacks '${line}'" found)
  endforeach()
endforeach()

# The scenes' triangles within what the software renderer keeps up with (sampleload fails a
# scene over its budget), and the test car's wheels where its driving records put them, from
# the last run above.
foreach(line "Data.Tracks.SampleStage.SampleStage.bin: [0-9]+ triangles \\(at most 40000\\), [0-9]+ within 300 m \\(at most 10000\\)"
             "Data.Tracks.LongStage.LongStage.bin: [0-9]+ triangles \\(at most 40000\\), [0-9]+ within 300 m \\(at most 10000\\)"
             "Data.Cars.TestCar.TestCar.bin: [0-9]+ triangles \\(at most 2000\\), its four wheels included"
             "Data.Sky.Sky.bin: [0-9]+ triangles \\(at most 300\\)"
             "Standard.xml: wheelbase 2.50 m, track 1.56 m, wheel radius 0.320 m\n  WHEEL_FL@TestCar at \\(-0.78, 0.32, 1.25\\)\n  WHEEL_FR@TestCar at \\(0.78, 0.32, 1.25\\)\n  WHEEL_RL@TestCar at \\(-0.78, 0.32, -1.25\\)\n  WHEEL_RR@TestCar at \\(0.78, 0.32, -1.25\\)\n"
             "WHEEL_D_GRAV@Tyres_D: tyre radius 0.320 m\n"
             "4 rim disc\\(s\\) inside the tyres"
             "15 drawn body part\\(s\\) inside COLLISIONSHAPE@TestCar"
             "CHASSIS@CarTestCar: on the livery Livery@TestCar, 64 x 64, 2 colour\\(s\\)"
             "Data.Tracks.SampleStage.SampleStage.bin: 10 of 10 road chunk\\(s\\) on a 512 x 512 picture of 10 levels"
             "Data.Tracks.LongStage.LongStage.bin: 28 of 28 road chunk\\(s\\) on a 512 x 512 picture of 10 levels"
             "Data.Tracks.TrafficStage.TrafficStage.bin: 6 of 6 road chunk\\(s\\) on a 512 x 512 picture of 10 levels"
             "Data.Tracks.SampleStage.SampleStage.bin: road \\([-0-9.]+, [-0-9.]+\\) to \\([-0-9.]+, [-0-9.]+\\), the road's edges. start line 40.0 m along the line, 0.00 m off it, 21 grid place\\(s\\), 0 ahead of it"
             "Data.Tracks.LongStage.LongStage.bin: road \\([-0-9.]+, [-0-9.]+\\) to \\([-0-9.]+, [-0-9.]+\\), the road's edges. start line 240.0 m along the line, 0.00 m off it, 21 grid place\\(s\\), 0 ahead of it"
             "Data.Tracks.TrafficStage.TrafficStage.bin: road \\([-0-9.]+, [-0-9.]+\\) to \\([-0-9.]+, [-0-9.]+\\), the road's edges. start line 130.0 m along the line, 0.00 m off it, 21 grid place\\(s\\), 0 ahead of it, an open line"
             "Data.Tracks.LoopStage.LoopStage.bin: [0-9]+ triangles \\(at most 40000\\), [0-9]+ within 300 m \\(at most 10000\\)"
             "Data.Tracks.LoopStage.LoopStage.bin: 4 of 4 road chunk\\(s\\) on a 512 x 512 picture of 10 levels"
             "Data.Tracks.LoopStage.LoopStage.bin: road \\([-0-9.]+, [-0-9.]+\\) to \\([-0-9.]+, [-0-9.]+\\), the road's edges. start line 0.0 m along the line, 0.00 m off it, 2 grid place\\(s\\), 0 ahead of it, a closed line"
             "Data.Tracks.HillStage.HillStage.bin: road \\([-0-9.]+, [-0-9.]+\\) to \\([-0-9.]+, [-0-9.]+\\), the road's edges. start line 240.0 m along the line, 0.00 m off it, 21 grid place\\(s\\), 0 ahead of it, an open line"
             "Data.Tracks.ForestStage.ForestStage.bin: road \\([-0-9.]+, [-0-9.]+\\) to \\([-0-9.]+, [-0-9.]+\\), the road's edges. start line 240.0 m along the line, 0.00 m off it, 21 grid place\\(s\\), 0 ahead of it, an open line"
             "Data.Tracks.MixedStage.MixedStage.bin: road \\([-0-9.]+, [-0-9.]+\\) to \\([-0-9.]+, [-0-9.]+\\), the road's edges. start line 240.0 m along the line, 0.00 m off it, 21 grid place\\(s\\), 0 ahead of it, an open line"
             "Data.Tracks.JumpStage.JumpStage.bin: 3 of 3 road chunk\\(s\\) on a 512 x 512 picture of 10 levels"
             "Data.Tracks.JumpStage.JumpStage.bin: road \\([-0-9.]+, [-0-9.]+\\) to \\([-0-9.]+, [-0-9.]+\\), the road's edges. start line 40.0 m along the line, 0.00 m off it, 21 grid place\\(s\\), 0 ahead of it, an open line")
  set(found FALSE)
  if(out MATCHES "${line}")
    set(found TRUE)
  endif()
  expect("the report lacks '${line}'" found)
endforeach()

# A wrong digest: one digit changed. The archive is still used, the data marked modified.
string(SUBSTRING "${digest}" 0 1 head)
string(SUBSTRING "${digest}" 1 -1 tail)
if(head STREQUAL "0")
  set(wrong "1${tail}")
else()
  set(wrong "0${tail}")
endif()
file(WRITE ${WORK}/wrong.sha1 "${wrong}\n")
sampleload(${ROOT} --data-mix-digest-file=${WORK}/wrong.sha1)
set(ok FALSE)
if(rc EQUAL 0 AND out MATCHES "data.mix does not match its expected digest ${wrong}: the game data is marked modified"
   AND NOT out MATCHES "data.mix verified" AND out MATCHES "sampleload: everything loaded")
  set(ok TRUE)
endif()
expect("a wrong digest was not reported as modified data, or the sample did not load" ok)

# Without a digest nothing is tested.
sampleload(${ROOT})
set(ok FALSE)
if(rc EQUAL 0 AND out MATCHES "data.mix not checked" AND NOT out MATCHES "verified|marked modified")
  set(ok TRUE)
endif()
expect("without a digest data.mix was reported as tested" ok)

# Broken settings are refused before anything is loaded.
file(WRITE ${WORK}/short.sha1 "0123456789ABCDEF\n")
foreach(option "--data-mix-digest=XYZ" "--data-mix-digest-file=${WORK}/short.sha1"
               "--data-mix-digest-file=${WORK}/missing.sha1" "--data-mix-digets=${digest}")
  sampleload(${ROOT} ${option})
  set(ok FALSE)
  if(NOT rc EQUAL 0 AND NOT out MATCHES "sample installation:")
    set(ok TRUE)
  endif()
  expect("the setting ${option} was not refused" ok)
endforeach()

# A damaged archive is reported as the game reports it, and the load fails.
file(COPY ${ROOT}/ DESTINATION ${WORK}/damaged)
file(WRITE ${WORK}/damaged/data.mix "not an archive")
sampleload(${WORK}/damaged)
set(ok FALSE)
if(NOT rc EQUAL 0 AND out MATCHES "IOError Callback: Mix file damaged!")
  set(ok TRUE)
endif()
expect("a damaged data.mix was not reported" ok)
