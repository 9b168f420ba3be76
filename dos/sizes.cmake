# Prints how a DOS program fills its segment: its sections, from lld's map,
# and the stack top, from the MZ header of the program itself.
# cmake -DMAP=... -DEXE=... -P sizes.cmake
get_filename_component(name ${EXE} NAME)
file(STRINGS ${MAP} lines)
foreach(line IN LISTS lines)
  # "     VMA      LMA     Size Align Out     In      Symbol"
  if(line MATCHES "^ +([0-9a-f]+) +[0-9a-f]+ +([0-9a-f]+) +[0-9]+ (\\.(text|rodata|data|bss))$")
    math(EXPR size "0x${CMAKE_MATCH_2}")
    math(EXPR at "0x${CMAKE_MATCH_1}")
    message(STATUS "${name}: ${CMAKE_MATCH_3} at ${at}, ${size} bytes")
  endif()
endforeach()
file(READ ${EXE} sp OFFSET 16 LIMIT 2 HEX)
string(SUBSTRING ${sp} 0 2 low)
string(SUBSTRING ${sp} 2 2 high)
math(EXPR top "0x${high}${low}")
message(STATUS "${name}: the stack ends at ${top}, 16384 bytes below it; the segment has 65536")
