# make_stage_shares (StageShares.cmake) on a small crafted source folder under WORK: a stage of
# a centre line gets the line's length and shares; one with a share written by hand, and one
# whose line names a surface the database has no terrain for, stop it, naming the file and the
# stage's key.
#   cmake -DTRACKGEN=... -DWORK=... -P StageSharesCheck.cmake
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/src/Data/DB/DB_Terrains.xml
     "<Terrains>\n  <Terrain key=\"TARMAC\"/>\n  <Terrain key=\"GRAVEL\"/>\n</Terrains>\n")
file(WRITE ${WORK}/src/Data/Tracks/Two/Two.track.txt "straight 250\nsurface GRAVEL\nstraight 750\n")
file(WRITE ${WORK}/src/Data/Tracks/Odd/Odd.track.txt "straight 500\nsurface ICE\nstraight 500\n")
set(tracks "Data\\Tracks\\")
set(cases
    "made|<Tracks><Track key=\"TRACK_TWO\"><MapFile>${tracks}Two\\Two</MapFile></Track><Track key=\"TRACK_NONE\"/></Tracks>|<Track key=\"TRACK_TWO\"><MapFile>Data.Tracks.Two.Two</MapFile><Length>1000</Length><Terrain Key=\"TARMAC\"><Percentage>25</Percentage></Terrain><Terrain Key=\"GRAVEL\"><Percentage>75</Percentage></Terrain></Track><Track key=\"TRACK_NONE\"/>"
    "by hand|<Tracks><Track key=\"TRACK_TWO\"><MapFile>${tracks}Two\\Two</MapFile><Terrain Key=\"TARMAC\"><Percentage>100</Percentage></Terrain></Track></Tracks>|Data/DB/DB_Tracks.xml: stage TRACK_TWO: its <Length> and <Terrain> shares are made from Data/Tracks/Two/Two.track.txt"
    "no terrain|<Tracks><Track key=\"TRACK_ODD\"><MapFile>${tracks}Odd\\Odd</MapFile></Track></Tracks>|Data/DB/DB_Tracks.xml: stage TRACK_ODD: Data/Tracks/Odd/Odd.track.txt's surface ICE is no terrain of")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 what)
  list(GET parts 1 source)
  list(GET parts 2 expected)
  file(WRITE ${WORK}/src/Data/DB/DB_Tracks.xml "${source}\n")
  file(WRITE ${WORK}/run.cmake "set(SRC ${WORK}/src)\nset(TRACKGEN ${TRACKGEN})\n"
             "include(${CMAKE_CURRENT_LIST_DIR}/StageShares.cmake)\n"
             "make_stage_shares(Data/DB/DB_Tracks.xml ${WORK}/out.xml)\n")
  file(REMOVE ${WORK}/out.xml)
  execute_process(COMMAND ${CMAKE_COMMAND} -P ${WORK}/run.cmake RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX REPLACE "[ \t]*\n[ \t]*" " " out "${out}")
  if(what STREQUAL "made")
    set(made "")
    if(EXISTS ${WORK}/out.xml)
      file(READ ${WORK}/out.xml made)
    endif()
    if(NOT rc EQUAL 0 OR NOT made MATCHES "${expected}")
      message(FATAL_ERROR "${what}: should give '${expected}' (${rc}):\n${out}\n${made}")
    endif()
  elseif(rc EQUAL 0 OR NOT out MATCHES "${expected}")
    message(FATAL_ERROR "${what}: should stop, saying '${expected}' (${rc}):\n${out}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
