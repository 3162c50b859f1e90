# Test programs name the sample, their data and the programs they run by paths written into
# their compile definitions. An absolute path there makes every compile of a test program
# differ between two checkouts, and ccache (whose base directory is the checkout) then misses
# for every test program of a clone at another path. Once every folder has made its targets,
# each such definition is rewritten here into "/proc/self/fd/N/" and the path below the
# folder that holds both the checkout and the build (the checkout itself when the build lies
# in it), and the program links qel_program_folder (platform/testsupport/ProgramFolder.cpp),
# which opens that folder on descriptor N before main, found from the program's own place
# (build/bin) by a relative path: the same text in every checkout, an absolute path to
# whatever joins it to another, with no ".." that a path's tidying could take away, and one
# that holds whatever the working folder is and in the programs the test starts.
include_guard(GLOBAL)

set(QEL_PROGRAM_FOLDER_FD 1000)
# Programs run by something other than their tests keep their absolute paths: the demo and
# load tools, which a developer runs from anywhere, and the benchmarks. The test programs
# that make the sample's folder the installation root and then open its files by absolute
# paths need no exception: the file layer takes an absolute path spelled through the
# descriptor for the real place it names (platform/engine/FilePaths.cpp), inside the root.
set(QEL_PATH_FREE_EXCLUDED drivedemo racedemo sampleload)

# The deepest folder holding both the checkout and the build.
set(QEL_PATH_FREE_BASE "${CMAKE_SOURCE_DIR}")
cmake_path(IS_PREFIX QEL_PATH_FREE_BASE "${CMAKE_BINARY_DIR}" NORMALIZE _qel_base_holds_build)
while(NOT _qel_base_holds_build)
  cmake_path(GET QEL_PATH_FREE_BASE PARENT_PATH QEL_PATH_FREE_BASE)
  cmake_path(IS_PREFIX QEL_PATH_FREE_BASE "${CMAKE_BINARY_DIR}" NORMALIZE _qel_base_holds_build)
endwhile()
# That folder seen from the programs' folder, for ProgramFolder.cpp.
file(RELATIVE_PATH QEL_PATH_FREE_FROM_PROGRAMS "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}" "${QEL_PATH_FREE_BASE}")
if(QEL_PATH_FREE_FROM_PROGRAMS STREQUAL "")
  set(QEL_PATH_FREE_FROM_PROGRAMS ".")
endif()

# Sets OUT to VALUE made path-free for TARGET, or to VALUE itself when it names no place in
# the checkout or the build.
function(_qel_path_free_value target value out)
  set(result "${value}")
  set(base "${QEL_PATH_FREE_BASE}")
  if(value MATCHES "^\\$<TARGET_FILE:[^>]+>$")
    set(result "/proc/self/fd/${QEL_PROGRAM_FOLDER_FD}/$<PATH:RELATIVE_PATH,${value},${base}>")
  elseif(IS_ABSOLUTE "${value}")
    cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${value}" NORMALIZE in_source)
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${value}" NORMALIZE in_binary)
    if(in_source OR in_binary)
      # A trailing slash is the definition's own (its readers append file names to it).
      set(slash "")
      if(value MATCHES "/$")
        set(slash "/")
      endif()
      string(REGEX REPLACE "/+$" "" path "${value}")
      file(RELATIVE_PATH below "${base}" "${path}")
      set(result "/proc/self/fd/${QEL_PROGRAM_FOLDER_FD}/${below}${slash}")
    endif()
  endif()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

function(_qel_path_free_target target)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "EXECUTABLE" OR target IN_LIST QEL_PATH_FREE_EXCLUDED)
    return()
  endif()
  # The programs' folder is where ProgramFolder.cpp finds the base from.
  get_target_property(folder ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT folder STREQUAL CMAKE_RUNTIME_OUTPUT_DIRECTORY)
    return()
  endif()
  get_target_property(source ${target} SOURCE_DIR)
  if(source MATCHES "^${CMAKE_SOURCE_DIR}/bench(/|$)")
    return()
  endif()
  get_target_property(definitions ${target} COMPILE_DEFINITIONS)
  if(NOT definitions)
    return()
  endif()
  set(rewritten "")
  set(changed FALSE)
  foreach(definition IN LISTS definitions)
    if(definition MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=\"(.*)\"$")
      set(name "${CMAKE_MATCH_1}")
      set(value "${CMAKE_MATCH_2}")
      _qel_path_free_value(${target} "${value}" path_free)
      if(NOT path_free STREQUAL value)
        set(definition "${name}=\"${path_free}\"")
        set(changed TRUE)
      endif()
    endif()
    list(APPEND rewritten "${definition}")
  endforeach()
  if(changed)
    set_property(TARGET ${target} PROPERTY COMPILE_DEFINITIONS "${rewritten}")
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:qel_program_folder>)
  endif()
endfunction()

function(_qel_path_free_folder folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    _qel_path_free_target(${target})
  endforeach()
  get_property(children DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    _qel_path_free_folder(${child})
  endforeach()
endfunction()

function(qel_path_free_definitions)
  _qel_path_free_folder(${CMAKE_SOURCE_DIR})
endfunction()
