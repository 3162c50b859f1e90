# racedemo on a copy of the sample installation whose "data.mix" carries one crafted file:
# the race is refused with a message naming the file and the key, never a signal.
#   cmake -DRACEDEMO=... -DMIXTOOL=... -DBMLTOOL=... -DROOT=<sample root> -DSRC=<sample sources>
#         -DWORK=<work folder> -P CraftedDataCheck.cmake
# Each case: the source file (under SRC), the text replaced in it, its crafted value, the
# words the refusal must hold and, when given, racedemo's arguments (space-separated; the
# lone car on the test stage without). The values are the vehicle's, the tyres', the
# terrain's and the computer drivers' (their tuning and driver table, whose refused value
# refuses the race as well: the drivers would otherwise race on its default). The test
# stage's grid cut to its first four places (the rest moved to a section no one reads)
# leaves 17 cars of a full field no ground to stand on behind it: the race is refused
# naming the grid.
set(cases
  "Data/Physics/Tyres/Tarmac.xml|gripPeak=\"1.1\"|gripPeak=\"nan\"|Tarmac.xml: [^\n]*\"gripPeak\" is nan"
  "Data/Physics/Tyres/Tarmac.xml|gripPeak=\"1.1\"|gripPeak=\"-1\"|Tarmac.xml: [^\n]*\"gripPeak\" is -1"
  "Data/Physics/Tyres/Tarmac.xml|gripPeak=\"1.1\"|gripPeak=\"1e9\"|Tarmac.xml: [^\n]*\"gripPeak\" is 1e[+]?0*9"
  "Data/Physics/Tyres/Tarmac.xml|slipThreshold=\"0.15\"|slipThreshold=\"0\"|Tarmac.xml: [^\n]*\"slipThreshold\" is 0"
  "Data/Physics/Terrains.xml|<fFriction>0.25</fFriction>|<fFriction>100</fFriction>|Terrains.xml: [^\n]*\"fFriction\" is 100"
  "Data/Physics/Vehicles/TestCar/PlayerData.xml|fAirDrag=\"0.35\"|fAirDrag=\"-5\"|PlayerData.xml: \"DriverAerodynamicEffect.fAirDrag\" is -5"
  "Data/Physics/Vehicles/TestCar/PlayerData.xml|fAirDrag=\"0.35\"|fAirDrag=\"1e9\"|PlayerData.xml: \"DriverAerodynamicEffect.fAirDrag\" is 1e[+]?0*9"
  "Data/Physics/Vehicles/TestCar/PlayerData.xml|Lift=\"0.3\"|Lift=\"-1000\"|PlayerData.xml: \"AerodynamicEffect.Lift\" is -1000"
  "Data/Physics/Vehicles/TestCar/PlayerData.xml|<fMaxTravel>0.2</fMaxTravel>|<fMaxTravel>0</fMaxTravel>|PlayerData.xml: \"[A-Za-z]+.suspension.m_maxCompression\" is 0"
  "Data/Physics/Vehicles/TestCar/PlayerData.xml|<fRestCompression>0.06</fRestCompression>|<fRestCompression>5</fRestCompression>|PlayerData.xml: \"[A-Za-z]+.suspension.m_restCompression\" is 5"
  "Data/Physics/Vehicles/TestCar/PlayerData.xml|fCompressionMaxForce=\"8000\"|fCompressionMaxForce=\"1e15\"|PlayerData.xml: [^\n]*fCompressionMaxForce[^\n]* is 1e[+]?0*15"
  "Data/Physics/Vehicles/TestCar/PlayerData.xml|maxDeltaSpeed=\"30\"|maxDeltaSpeed=\"nan\"|PlayerData.xml: [^\n]*SpeedRange.1..maxDeltaSpeed"
  "Data/AIParams.xml|<AngleSteerFactor>2.5</AngleSteerFactor>|<AngleSteerFactor>nan</AngleSteerFactor>|AIParams.xml: AngleSteerFactor is not a number"
  "Data/AI_Drivers.xml|SplineThrottle_MultTreshold=\"0.08\"|SplineThrottle_MultTreshold=\"-3\"|AI_Drivers.xml: Driver \"[A-Z_0-9]+\": \"SplineThrottle_MultTreshold\" is -3"
  "Data/Tracks/TestStage/TestStageMarkers.xml|<Point Position=\"-2,-0.04,-2\"|</Section><Section ID=\"Unused\"><Point Position=\"-2,-0.04,-2\"|\"StartingGrid\" markers hold 4 places and car [0-9]+ finds no ground|--ai 20 --stage TestStage")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(tree ${WORK}/tree)
execute_process(COMMAND ${MIXTOOL} extract ${ROOT}/data.mix ${tree} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mixtool cannot extract ${ROOT}/data.mix")
endif()
set(index 0)
foreach(case IN LISTS cases)
  math(EXPR index "${index} + 1")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 source)
  list(GET parts 1 from)
  list(GET parts 2 to)
  list(GET parts 3 expect)
  set(args "")
  list(LENGTH parts count)
  if(count GREATER 4)
    list(GET parts 4 args)
    separate_arguments(args UNIX_COMMAND "${args}")
  endif()
  file(READ ${SRC}/${source} text)
  string(FIND "${text}" "${from}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${source} holds no '${from}' to craft")
  endif()
  string(REPLACE "${from}" "${to}" text "${text}")
  file(WRITE ${WORK}/crafted.xml "${text}")
  string(REGEX REPLACE "\\.xml$" ".bml" image "${source}")
  # The sample's original image back in the tree, then this case's crafted one over it.
  execute_process(COMMAND ${MIXTOOL} extract ${ROOT}/data.mix ${tree} OUTPUT_QUIET)
  execute_process(COMMAND ${BMLTOOL} to-bml ${WORK}/crafted.xml ${tree}/${image} RESULT_VARIABLE rc)
  set(root ${WORK}/root${index})
  file(MAKE_DIRECTORY ${root})
  file(COPY ${ROOT}/mixfiles.lst DESTINATION ${root})
  execute_process(COMMAND ${MIXTOOL} create ${root}/data.mix ${tree} RESULT_VARIABLE rc2 OUTPUT_QUIET)
  if(NOT rc EQUAL 0 OR NOT rc2 EQUAL 0)
    message(FATAL_ERROR "the crafted ${source} cannot be packed")
  endif()
  # A bound only a hang reaches: under AddressSanitizer the seven refusals took 160 CPU
  # seconds, up to half a minute each, which two busy cores stretch past two minutes.
  execute_process(COMMAND ${RACEDEMO} ${args} ${root} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
  if(NOT rc MATCHES "^[0-9]+$" OR rc EQUAL 0 OR rc GREATER 127)
    message(FATAL_ERROR "racedemo with '${to}' in ${source} should end refusing it, not with ${rc}:\n${out}${err}")
  endif()
  if(NOT "${out}${err}" MATCHES "${expect}")
    message(FATAL_ERROR "racedemo with '${to}' in ${source} should name the file and the key ('${expect}'):\n${out}${err}")
  endif()
endforeach()
