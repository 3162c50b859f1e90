# Builds the sample installation from its sources (see CMakeLists.txt):
#   cmake -DSRC=... -DSTAGE=... -DROOT=... -DDIGEST_FILE=... -DBMLTOOL=... -DZTDTOOL=...
#         -DADJTOOL=... -DSPLINETOOL=... -DMIXTOOL=... -DSOUNDTOOL=... -DSCENETOOL=... -DMOVIETOOL=...
#         -DFONTTOOL=... -DSHEETTOOL=... -DTRACKGEN=...
#         -DSKELETONTOOL=... -DTEXTURETOOL=... -DAFXTOOL=... [-DSAMPLE=...]
#         -P BuildInstallation.cmake
# Each source becomes the file the game reads, by its name:
#   NAME.scene.xml  -> NAME.bin   world archive of a scene (scenetool build)
#                                 (its textures' "NAME.dds" files built from the NAME.tex.txt
#                                 beside it, when there is one, by texturetool)
#   NAME.mwf.xml    -> NAME.mwf   UI movie (movietool build)
#   NAME.xml        -> NAME.bml   binary XML image (the game reads images only); the stages
#                                 file Data/DB/DB_Tracks.xml first gets each line's stage's
#                                 length and surface shares (trackgen shares; kept, not
#                                 shipped, in STAGE.trackgen/Data/DB/DB_Tracks.xml)
#   NAME.afl        -> NAME.bml   an after-effect flow, XML too: the game opens NAME.afl and
#                                 reads its image
#   NAME.ztd.txt    -> NAME.ztd   text dictionary
#   NAME.adj.mesh   -> NAME.adj   adjacency map of a track's ground
#   NAME.hmt.txt    -> NAME.hmt   height map of a track's ground from its description
#                                 (adjtool heightmap; libs/collisionlib/HeightmapBuilder.h),
#                                 and NAMEGround.scene.xml, its drawn ground, which the
#                                 stage's scene includes (adjtool heightmap-scene)
#   NAME.buf.csv    -> NAME.buf   sampled-spline package, each sample on the triangle of the
#                                 NAME.adj beside it when there is one
#   NAME.track.txt  -> NAME.adj and NAME.buf   a stage from its text centre line: trackgen
#                                 writes the ground mesh and spline source, adjtool and
#                                 splinetool build them (the sources are not shipped);
#                   -> NAME.bin   and its render scene (trackgen scene), put into the
#                                 NAME.scene.xml beside it, which is built with it alone; the
#                                 road's picture, Road.tex.txt in the line's folder or the one
#                                 above it, is built into the scene (texturetool build);
#                   -> NAME       and its map description (trackgen map), with its map
#                                 picture's description NAMEMap.tex.txt (not shipped) that a
#                                 sheet's sprite takes
#                   -> NAMEPacenotes.bml  when the line says "notes": its pace-note file
#                                 (trackgen notes), the co-driver's calls along it
#                   -> NAME.tsh   when the line says "dress probes": its light probes
#                                 (trackgen probes) along the line, through its trees
#   NAME.xwb.txt    -> NAME.xwb   wave bank from a list of entries (soundtool bank); the
#                                 words of its "NAME = say WORDS" entries are spoken first by
#                                 espeak-ng (fixed voice, speed and pitch: the same bytes on
#                                 every build) into STAGE.speech, which is not shipped
#   NAME.wav.txt    -> NAME.wav   WAV file of a tone (soundtool wav)
#   NAME.sba.txt    -> NAME.sba   a stage's after-effect time line, the grading and haze along
#                                 it, from its nodes (afxtool build)
#   NAME.font.txt   -> the UI font's ".dds", ".met", ".spc" and ".bin" beside it (fonttool build)
#   NAME.sheet.txt  -> NAME.lib and its sheets NAME\NAMEnn.dds (sheettool build); a sprite's
#                                 "picture=STAGEMap.tex.txt" not beside the sheet takes the map
#                                 picture trackgen drew from the stage STAGE's centre line
#   NAME.skeleton.csv -> NAME.bin a car's deformable skeleton from its points and links
#                                 (skeletontool build)
#   NAME.dds.tex.txt  -> NAME.dds   a picture from its text description (texturetool build);
#   NAME.tga.tex.txt  -> NAME.tga   likewise
#   NAME.tex.txt       nothing: a picture a sheet's sprite takes its texels from
#   anything else      copied as it is
# Pictures and archives are built, never committed: a ".dds", ".tga" or ".bin" file anywhere
# under SAMPLE (the sample's folder, SRC when not given) fails the build, naming it.
# The result is packed into ROOT/data.mix, listed in ROOT/mixfiles.lst, and the archive's
# SHA-1 digest written to DIGEST_FILE (outside the installation: the expected digest is a
# setting of the game, not a file it ships).
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}")
  endif()
endfunction()

# Speaks each "NAME = say WORDS" line of a bank list into FOLDER/NAME.wav with espeak-ng
# (British English, 165 words a minute, pitch 40: fixed, so that two builds give the same
# bytes). A build without the program stops here, never with silent voice banks.
function(speak lines folder)
  find_program(ESPEAK_NG espeak-ng)
  if(NOT ESPEAK_NG)
    message(FATAL_ERROR "the co-driver's voice banks are spoken by espeak-ng, which is not installed: "
                        "install the Debian package espeak-ng (scripts/common.sh does)")
  endif()
  file(MAKE_DIRECTORY ${folder})
  foreach(_line ${lines})
    string(REGEX MATCH "^([^=]+)=[ \t]*say[ \t]+(.+)$" _ "${_line}")
    string(STRIP "${CMAKE_MATCH_1}" _name)
    string(STRIP "${CMAKE_MATCH_2}" _words)
    run(${ESPEAK_NG} -v en-gb -s 165 -p 40 -w ${folder}/${_name}.wav "${_words}")
  endforeach()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/StageShares.cmake)

if(NOT SAMPLE)
  set(SAMPLE ${SRC})
endif()
file(GLOB_RECURSE _everything RELATIVE ${SAMPLE} ${SAMPLE}/*)
set(_committed)
foreach(_rel ${_everything})
  string(TOLOWER "${_rel}" _lower)
  if(_lower MATCHES "\\.(dds|tga|bin)$")
    list(APPEND _committed ${_rel})
  endif()
endforeach()
if(_committed)
  list(SORT _committed)
  string(REPLACE ";" "\n  " _list "${_committed}")
  message(FATAL_ERROR "built files committed under ${SAMPLE} (write their sources instead: "
                      "NAME.dds.tex.txt or NAME.tga.tex.txt for a picture, NAME.scene.xml for an archive):\n  ${_list}")
endif()

file(REMOVE_RECURSE ${STAGE} ${STAGE}.trackgen ${STAGE}.speech)
file(MAKE_DIRECTORY ${STAGE} ${ROOT})
file(GLOB_RECURSE _files RELATIVE ${SRC} ${SRC}/*)
list(SORT _files)
# Spline packages last: they look up the adjacency map built from their neighbour; sheets
# taking a stage's map picture after the lines are drawn.
set(_splines)
set(_mapSheets)
foreach(_rel ${_files})
  get_filename_component(_dir ${STAGE}/${_rel} DIRECTORY)
  file(MAKE_DIRECTORY ${_dir})
  string(TOLOWER "${_rel}" _lower)
  if(_lower MATCHES "\\.ztd\\.txt$")
    string(REGEX REPLACE "\\.[^.]+$" "" _out ${_rel})
    run(${ZTDTOOL} build ${SRC}/${_rel} ${STAGE}/${_out})
  elseif(_lower MATCHES "\\.scene\\.xml$")
    string(REGEX REPLACE "\\.[^.]+\\.[^.]+$" ".bin" _out ${_rel})
    string(REGEX REPLACE "\\.[^.]+\\.[^.]+$" ".track.txt" _line ${_rel})
    # A stage's scene with its centre line beside it is built with the line's render scene.
    if(NOT EXISTS ${SRC}/${_line})
      # A scene's textures read from "NAME.dds" files whose sources NAME.tex.txt lie beside
      # it: the pictures are built (texturetool) beside a copy of the scene, built from there.
      file(STRINGS ${SRC}/${_rel} _pictures REGEX "<Texture [^>]*File=\"[^\"]+\\.dds\"")
      get_filename_component(_sceneDir ${SRC}/${_rel} DIRECTORY)
      set(_scene ${SRC}/${_rel})
      foreach(_picture ${_pictures})
        string(REGEX REPLACE ".*File=\"([^\"]+)\\.dds\".*" "\\1" _name "${_picture}")
        if(EXISTS ${_sceneDir}/${_name}.tex.txt)
          set(_copy ${STAGE}.trackgen/${_rel})
          get_filename_component(_copyDir ${_copy} DIRECTORY)
          file(MAKE_DIRECTORY ${_copyDir})
          file(COPY_FILE ${SRC}/${_rel} ${_copy})
          run(${TEXTURETOOL} build ${_sceneDir}/${_name}.tex.txt ${_copyDir}/${_name}.dds)
          set(_scene ${_copy})
        endif()
      endforeach()
      # A scene including a scene the build makes (a height map's ground) is built from a
      # copy beside it.
      file(STRINGS ${SRC}/${_rel} _includes REGEX "<Include [^>]*File=\"[^\"]+\"")
      get_filename_component(_relDir ${_rel} DIRECTORY)
      foreach(_include ${_includes})
        string(REGEX REPLACE ".*File=\"([^\"]+)\".*" "\\1" _name "${_include}")
        if(NOT EXISTS ${_sceneDir}/${_name} AND EXISTS ${STAGE}.trackgen/${_relDir}/${_name})
          if(NOT _scene STREQUAL ${STAGE}.trackgen/${_rel})
            file(COPY_FILE ${_scene} ${STAGE}.trackgen/${_rel})
            set(_scene ${STAGE}.trackgen/${_rel})
          endif()
        endif()
      endforeach()
      run(${SCENETOOL} build ${_scene} ${STAGE}/${_out})
    endif()
  elseif(_lower MATCHES "\\.mwf\\.xml$")
    string(REGEX REPLACE "\\.[^.]+$" "" _out ${_rel})
    run(${MOVIETOOL} build ${SRC}/${_rel} ${STAGE}/${_out})
  elseif(_rel STREQUAL "Data/DB/DB_Tracks.xml")
    # The stages' lengths and surface shares, measured on their lines (make_stage_shares).
    file(MAKE_DIRECTORY ${STAGE}.trackgen/Data/DB)
    make_stage_shares(${_rel} ${STAGE}.trackgen/${_rel})
    run(${BMLTOOL} to-bml ${STAGE}.trackgen/${_rel} ${STAGE}/Data/DB/DB_Tracks.bml)
  elseif(_lower MATCHES "\\.(xml|afl)$")
    string(REGEX REPLACE "\\.[^.]+$" ".bml" _out ${_rel})
    run(${BMLTOOL} to-bml ${SRC}/${_rel} ${STAGE}/${_out})
  elseif(_lower MATCHES "\\.adj\\.mesh$")
    string(REGEX REPLACE "\\.[^.]+$" "" _out ${_rel})
    run(${ADJTOOL} build ${SRC}/${_rel} ${STAGE}/${_out})
  elseif(_lower MATCHES "\\.hmt\\.txt$")
    string(REGEX REPLACE "\\.[^.]+$" "" _out ${_rel})
    run(${ADJTOOL} heightmap ${SRC}/${_rel} ${STAGE}/${_out})
    # The same ground as a mesh to draw, NAMEGround.scene.xml, for the stage's scene to
    # include (built after it: "hmt" sorts before "scene"): a vertex every fourth column and
    # second row of samples; or, for a description with patches, the terrain patches
    # (HeightMapGround_I_J) and their pictures beside it.
    string(REGEX REPLACE "\\.[^.]+\\.[^.]+$" "Ground.scene.xml" _ground ${_rel})
    get_filename_component(_groundDir ${STAGE}.trackgen/${_ground} DIRECTORY)
    file(MAKE_DIRECTORY ${_groundDir})
    run(${ADJTOOL} heightmap-scene ${SRC}/${_rel} ${STAGE}.trackgen/${_ground} HeightMapGround --every 4 2)
  elseif(_lower MATCHES "\\.xwb\\.txt$")
    string(REGEX REPLACE "\\.[^.]+$" "" _out ${_rel})
    file(STRINGS ${SRC}/${_rel} _spoken REGEX "^[^#=]+=[ \t]*say[ \t]")
    if(_spoken)
      speak("${_spoken}" ${STAGE}.speech/${_out})
      run(${SOUNDTOOL} bank ${SRC}/${_rel} ${STAGE}/${_out} --speech=${STAGE}.speech/${_out})
    else()
      run(${SOUNDTOOL} bank ${SRC}/${_rel} ${STAGE}/${_out})
    endif()
  elseif(_lower MATCHES "\\.sba\\.txt$")
    string(REGEX REPLACE "\\.[^.]+$" "" _out ${_rel})
    run(${AFXTOOL} build ${SRC}/${_rel} ${STAGE}/${_out})
  elseif(_lower MATCHES "\\.wav\\.txt$")
    string(REGEX REPLACE "\\.[^.]+$" "" _out ${_rel})
    run(${SOUNDTOOL} wav ${SRC}/${_rel} ${STAGE}/${_out})
  elseif(_lower MATCHES "\\.font\\.txt$")
    run(${FONTTOOL} build ${SRC}/${_rel} ${_dir})
  elseif(_lower MATCHES "\\.sheet\\.txt$")
    # A sheet whose sprite takes a picture that is not beside it among the sources takes a
    # stage's map picture, drawn from its centre line: built once every line is.
    file(STRINGS ${SRC}/${_rel} _pictures REGEX "picture=")
    get_filename_component(_sheetDir ${SRC}/${_rel} DIRECTORY)
    set(_drawn)
    foreach(_picture ${_pictures})
      string(REGEX REPLACE ".*picture=([^ \t]+).*" "\\1" _name "${_picture}")
      if(NOT EXISTS ${_sheetDir}/${_name})
        set(_drawn yes)
      endif()
    endforeach()
    if(_drawn)
      list(APPEND _mapSheets ${_rel})
    else()
      string(REGEX REPLACE "\\.[^.]+\\.[^.]+$" ".lib" _out ${_rel})
      run(${SHEETTOOL} build ${SRC}/${_rel} ${STAGE}/${_out})
    endif()
  elseif(_lower MATCHES "\\.track\\.txt$")
    string(REGEX REPLACE "\\.[^.]+\\.[^.]+$" "" _base ${_rel})
    set(_gen ${STAGE}.trackgen/${_base})
    get_filename_component(_genDir ${_gen} DIRECTORY)
    file(MAKE_DIRECTORY ${_genDir})
    run(${TRACKGEN} build ${SRC}/${_rel} ${_gen}.buf.csv ${_gen}.adj.mesh)
    run(${ADJTOOL} build ${_gen}.adj.mesh ${STAGE}/${_base}.adj)
    # A closed course's line ("loop" in its centre line) is built closed: its laps go round.
    file(STRINGS ${SRC}/${_rel} _loop REGEX "^[ \t]*loop[ \t]*(#.*)?$")
    set(_closed)
    if(_loop)
      set(_closed --closed)
    endif()
    run(${SPLINETOOL} build ${_gen}.buf.csv ${STAGE}/${_base}.buf ${_closed} --adj ${STAGE}/${_base}.adj)
    set(_scene)
    if(EXISTS ${SRC}/${_base}.scene.xml)
      set(_scene ${SRC}/${_base}.scene.xml)
    endif()
    get_filename_component(_lineDir ${SRC}/${_rel} DIRECTORY)
    set(_road)
    foreach(_roadSource ${_lineDir}/Road.tex.txt ${_lineDir}/../Road.tex.txt)
      if(NOT _road AND EXISTS ${_roadSource})
        run(${TEXTURETOOL} build ${_roadSource} ${_genDir}/Road.dds)
        set(_road --road=Road.dds)
      endif()
    endforeach()
    run(${TRACKGEN} scene ${SRC}/${_rel} ${_gen}.scene.xml ${_scene} ${_road})
    run(${SCENETOOL} build ${_gen}.scene.xml ${STAGE}/${_base}.bin)
    # The stage's map description, the file its database stages' map file names (trackgen map).
    get_filename_component(_stageName ${_base} NAME)
    file(MAKE_DIRECTORY ${STAGE}.trackgen/maps)
    run(${TRACKGEN} map ${SRC}/${_rel} ${STAGE}/${_base} --picture=${STAGE}.trackgen/maps/${_stageName}Map.tex.txt)
    # A line that says "dress probes" has its light probes baked from it (trackgen probes).
    file(STRINGS ${SRC}/${_rel} _probes REGEX "^[ \t]*dress[ \t]+probes[ \t]+[1-9]")
    if(_probes)
      run(${TRACKGEN} probes ${SRC}/${_rel} ${STAGE}/${_base}.tsh)
    endif()
    # A line that says "notes" has its pace-note file made from it (trackgen notes).
    file(STRINGS ${SRC}/${_rel} _notes REGEX "^[ \t]*notes[ \t]*(#.*)?$")
    if(_notes)
      run(${TRACKGEN} notes ${SRC}/${_rel} ${_gen}Pacenotes.xml)
      run(${BMLTOOL} to-bml ${_gen}Pacenotes.xml ${STAGE}/${_base}Pacenotes.bml)
    endif()
  elseif(_lower MATCHES "\\.(dds|tga)\\.tex\\.txt$")
    string(REGEX REPLACE "\\.[^.]+\\.[^.]+$" "" _out ${_rel})
    run(${TEXTURETOOL} build ${SRC}/${_rel} ${STAGE}/${_out})
  elseif(_lower MATCHES "\\.tex\\.txt$")
    # A picture another source takes its texels from (a sheet's sprite): not shipped.
  elseif(_lower MATCHES "\\.skeleton\\.csv$")
    string(REGEX REPLACE "\\.[^.]+\\.[^.]+$" ".bin" _out ${_rel})
    run(${SKELETONTOOL} build ${SRC}/${_rel} ${STAGE}/${_out})
  elseif(_lower MATCHES "\\.buf\\.csv$")
    list(APPEND _splines ${_rel})
  else()
    file(COPY ${SRC}/${_rel} DESTINATION ${_dir})
  endif()
endforeach()
foreach(_rel ${_splines})
  string(REGEX REPLACE "\\.[^.]+$" "" _out ${_rel})
  string(REGEX REPLACE "\\.[^.]+$" ".adj" _adj ${_out})
  set(_withMap)
  if(EXISTS ${STAGE}/${_adj})
    set(_withMap --adj ${STAGE}/${_adj})
  endif()
  run(${SPLINETOOL} build ${SRC}/${_rel} ${STAGE}/${_out} ${_withMap})
endforeach()

# A copy of each such sheet is built beside the map pictures it takes; a picture neither
# beside the sheet nor drawn from a line stops the build, naming it.
foreach(_rel ${_mapSheets})
  set(_copy ${STAGE}.trackgen/sheets/${_rel})
  get_filename_component(_copyDir ${_copy} DIRECTORY)
  get_filename_component(_sheetDir ${SRC}/${_rel} DIRECTORY)
  file(MAKE_DIRECTORY ${_copyDir})
  file(COPY_FILE ${SRC}/${_rel} ${_copy})
  file(STRINGS ${SRC}/${_rel} _pictures REGEX "picture=")
  foreach(_picture ${_pictures})
    string(REGEX REPLACE ".*picture=([^ \t]+).*" "\\1" _name "${_picture}")
    if(EXISTS ${_sheetDir}/${_name})
      file(COPY_FILE ${_sheetDir}/${_name} ${_copyDir}/${_name})
    elseif(EXISTS ${STAGE}.trackgen/maps/${_name})
      file(COPY_FILE ${STAGE}.trackgen/maps/${_name} ${_copyDir}/${_name})
    else()
      message(FATAL_ERROR "${_rel}: its picture ${_name} is neither beside it nor a stage's map picture "
                          "(NAMEMap.tex.txt, drawn from Data/Tracks/.../NAME.track.txt)")
    endif()
  endforeach()
  string(REGEX REPLACE "\\.[^.]+\\.[^.]+$" ".lib" _out ${_rel})
  run(${SHEETTOOL} build ${_copy} ${STAGE}/${_out})
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/PackStaging.cmake)
