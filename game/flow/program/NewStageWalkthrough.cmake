# The walk-through "A new stage" of docs/modding.md, step by step, from the installation
# alone (ROOT) and the stage's sources beside the doc (SOURCES, docs/modding/ModStage): the
# centre line made into the stage's ground, line, render scene and map (trackgen, adjtool,
# splinetool, scenetool), its scene file, markers and lane (bmltool to-bml), the hill
# stage's extra data; the stage entered in the tracks list, the stage database and the
# sample rally's stages (bmltool to-xml, an entry each, to-bml), its name in the database's
# dictionary (ztdtool dump, a line, build), "data.mix" made again, and the stage raced in
# Qel2's single stage (SCRIPT): the stage results name its length and surface and the race
# car page its name. With MOD_ARCHIVE set, the walk-through "A mod archive": the stage's own
# files go into an archive of their own, "Data\Tracks\ModStage.mix", named after their
# folder and listed beside "data.mix", which holds only the changed lists; the race then
# reads the stage from the mod archive alone.
#   QEL2 ROOT SOURCES WORK SCRIPT MIXTOOL TRACKGEN ADJTOOL SPLINETOOL SCENETOOL BMLTOOL ZTDTOOL
include(${CMAKE_CURRENT_LIST_DIR}/Qel2Play.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/installation)

# Runs one step of the walk-through; a step that fails ends the check, named.
function(step)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "the walk-through's step \"${command}\" failed (${code}): ${err}")
  endif()
endfunction()

# Replaces FROM by TO in the text file FILE, which must hold FROM.
function(edit file from to)
  file(READ ${file} text)
  string(FIND "${text}" "${from}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${file} holds no \"${from}\" to change:\n${text}")
  endif()
  string(REPLACE "${from}" "${to}" text "${text}")
  file(WRITE ${file} "${text}")
endfunction()

# 1. The installation's files, and the stage's folder among them.
step(${MIXTOOL} extract ${ROOT}/data.mix files)
if(MOD_ARCHIVE)
  set(stage modstage/Data/Tracks/ModStage)
else()
  set(stage files/Data/Tracks/ModStage)
endif()
file(MAKE_DIRECTORY ${WORK}/${stage})

# 2. The centre line made into the stage.
file(COPY ${SOURCES}/ModStage.track.txt ${SOURCES}/ModStage.scn ${SOURCES}/ModStageMarkers.xml
          ${SOURCES}/ModStageCheckpoints.xml DESTINATION ${WORK})
step(${TRACKGEN} build ModStage.track.txt ModStage.buf.csv ModStage.adj.mesh)
step(${ADJTOOL} build ModStage.adj.mesh ${stage}/ModStage.adj)
step(${SPLINETOOL} build ModStage.buf.csv ${stage}/ModStage.buf --adj ${stage}/ModStage.adj)
step(${TRACKGEN} scene ModStage.track.txt ModStage.scene.xml)
step(${SCENETOOL} build ModStage.scene.xml ${stage}/ModStage.bin)
step(${TRACKGEN} map ModStage.track.txt ${stage}/ModStage)

# 3. Its scene file, markers, lane and extra data.
file(COPY ${WORK}/ModStage.scn DESTINATION ${WORK}/${stage})
step(${BMLTOOL} to-bml ModStageMarkers.xml ${stage}/ModStageMarkers.bml)
step(${BMLTOOL} to-bml ModStageCheckpoints.xml ${stage}/ModStageCheckpoints.bml)
file(COPY_FILE ${WORK}/files/Data/Tracks/HillStage/HillStageExtraData.bml ${WORK}/${stage}/ModStageExtraData.bml)

# 4. The stage in the tracks list, the stage database and the sample rally's stages.
step(${BMLTOOL} to-xml files/Data/Tracks/Tracks.bml Tracks.xml)
edit(${WORK}/Tracks.xml "</Tracks>" "  <Track key=\"TRACK_MOD\" id=\"ModStage\">
    <SceneFile>Data\\Tracks\\[id]\\[id].scn</SceneFile>
    <BasePath>Data\\Tracks\\TestStage</BasePath>
    <TerrainType>ASPHD</TerrainType>
    <DirtSet>Standard</DirtSet>
  </Track>
</Tracks>")
step(${BMLTOOL} to-bml Tracks.xml files/Data/Tracks/Tracks.bml)
step(${BMLTOOL} to-xml files/Data/DB/DB_Tracks.bml DB_Tracks.xml)
edit(${WORK}/DB_Tracks.xml "</Tracks>" "  <Track key=\"TRACK_MOD\">
    <Texts entry=\"DB_TRACK_MOD\" row=\"0\"/>
    <Length>330</Length>
    <MapFile>Data\\Tracks\\ModStage\\ModStage</MapFile>
    <MapTextureLib>GfxPak\\TestStageMap.lib</MapTextureLib>
    <MapScaleX>1</MapScaleX>
    <MapScaleY>1</MapScaleY>
    <Terrain Key=\"TARMAC\">
      <Percentage>100</Percentage>
    </Terrain>
  </Track>
</Tracks>")
step(${BMLTOOL} to-bml DB_Tracks.xml files/Data/DB/DB_Tracks.bml)
step(${BMLTOOL} to-xml files/Data/DB/DB_Rallies.bml DB_Rallies.xml)
edit(${WORK}/DB_Rallies.xml "    <Stage>TRACK_TEST_DOWN</Stage>\n    <Nation>"
     "    <Stage>TRACK_TEST_DOWN</Stage>\n    <Stage>TRACK_MOD</Stage>\n    <Nation>")
edit(${WORK}/DB_Rallies.xml "    <Map>HillStageMap</Map>\n    <Map>LoopStageMap</Map>\n    <Map>MixedStageMap</Map>\n"
     "    <Map>HillStageMap</Map>\n    <Map>LoopStageMap</Map>\n    <Map>MixedStageMap</Map>\n    <Map>TestStageMap</Map>\n")
step(${BMLTOOL} to-bml DB_Rallies.xml files/Data/DB/DB_Rallies.bml)

# 5. Its name in the database's dictionary.
execute_process(COMMAND ${ZTDTOOL} dump ${WORK}/files/Menu/Text/QEL_DB.ztd OUTPUT_FILE ${WORK}/QEL_DB.txt
                RESULT_VARIABLE code ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "ztdtool dump QEL_DB.ztd failed (${code}): ${err}")
endif()
set(name "Modder's Straight")
file(APPEND ${WORK}/QEL_DB.txt "DB_TRACK_MOD = ${name}\n")
step(${ZTDTOOL} build QEL_DB.txt files/Menu/Text/QEL_DB.ztd)

# 6. The archive made again, and the stage raced.
step(${MIXTOOL} create installation/data.mix files --compress)
if(MOD_ARCHIVE)
  file(MAKE_DIRECTORY ${WORK}/installation/Data/Tracks)
  step(${MIXTOOL} create installation/Data/Tracks/ModStage.mix modstage)
  file(WRITE ${WORK}/installation/mixfiles.lst "data.mix\nData\\Tracks\\ModStage.mix\n")
else()
  file(WRITE ${WORK}/installation/mixfiles.lst "data.mix\n")
endif()
set(ROOT ${WORK}/installation)
set(ENV{QEL_APPDATA} ${WORK}/appdata)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
qel2_play(${SCRIPT} "on the new stage" 900)
set(EXPECT "Qel2 race states: [^\n]*SingleStage/Game, SingleStage/FinishLine, [^\n]*SingleStage/Results, "
           "Qel2 race car stage: ${name}, "
           "Qel2 stage results rows shown: 330 m, tarmac 100 %: 1 player [0-9.]+, "
           "Qel2 missing texts: none\n")
qel2_check_scripted_report("${text}" ${SCRIPT})
if(NOT err STREQUAL "")
  message(FATAL_ERROR "Qel2 on the new stage should print no warning of its data:\n${err}")
endif()
message(STATUS "${text}")
