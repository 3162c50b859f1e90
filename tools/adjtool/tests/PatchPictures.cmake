# The terrain patches' pictures pinned byte for byte (run after the scene of
# tests/Patches.hmt.txt is made into DIR): the first patch's heights, its base of 5 m and 6 m
# a row further along z coded in 16 bits over the box's 0 to 10 m (red the high byte, green
# the low), and its colours, the road's gravel at x 0 and the field's grass at x 2; both
# 2 x 2 texels, 32-bit, rows stored from the top.
set(_header "000002000000000000000000020002002028")
set(_expected_h "${_header}000080ff000080ff009999ff009999ff")
set(_expected_c "${_header}507896ff326e3cff507896ff326e3cff")
foreach(_kind h c)
  file(READ ${DIR}/Patches_0_0_${_kind}.tga _bytes HEX)
  if(NOT _bytes STREQUAL _expected_${_kind})
    message(FATAL_ERROR "Patches_0_0_${_kind}.tga: ${_bytes}, expected ${_expected_${_kind}}")
  endif()
endforeach()
foreach(_patch 0_0 1_0 0_1 1_1)
  foreach(_kind h c)
    if(NOT EXISTS ${DIR}/Patches_${_patch}_${_kind}.tga)
      message(FATAL_ERROR "no picture Patches_${_patch}_${_kind}.tga")
    endif()
  endforeach()
endforeach()
