# Renders grpdist's drawing of an instance with Graphviz, as a setter
# would, and counts what the picture holds: a node for each group, the
# start and the end, at least EDGES edges, and ROUTE nodes filled as the
# route's ("all" for every node). The instance is INPUT, in plain decimal,
# or what `grpdist --make FEATURE` makes of seed 1.
# cmake -DGRPDIST=... -DDOT=... -DWORK=... (-DINPUT=... | -DFEATURE=...)
#       -DEDGES=... [-DROUTE=...] -P draw.cmake
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY "${WORK}")
if(DEFINED FEATURE)
  set(INPUT "${WORK}/${FEATURE}.in")
  execute_process(COMMAND ${GRPDIST} --make --seed 1 ${FEATURE} OUTPUT_FILE "${INPUT}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "grpdist --make ${FEATURE} exits ${status}")
  endif()
endif()
execute_process(COMMAND ${GRPDIST} --draw "${INPUT}" COMMAND ${DOT} -Tsvg
                OUTPUT_VARIABLE svg RESULT_VARIABLE statuses ERROR_VARIABLE said)
if(NOT statuses STREQUAL "0;0" AND NOT statuses STREQUAL "0")
  message(FATAL_ERROR "grpdist --draw | dot -Tsvg exits ${statuses}:\n${said}")
endif()
file(READ "${INPUT}" text)
string(REGEX MATCH "^[0-9]+[ \n]+([0-9]+)" _ "${text}")
math(EXPR NODES "${CMAKE_MATCH_1} + 2")
if(ROUTE STREQUAL "all")
  set(ROUTE ${NODES})
endif()
string(REGEX MATCHALL "<g id=\"node[0-9]+\" class=\"node\">" nodes "${svg}")
string(REGEX MATCHALL "<g id=\"edge[0-9]+\" class=\"edge\">" edges "${svg}")
string(REGEX MATCHALL "fill=\"#fde0dd\"" filled "${svg}")
list(LENGTH nodes node_count)
list(LENGTH edges edge_count)
list(LENGTH filled filled_count)
message("${INPUT}: ${node_count} nodes, ${edge_count} edges, ${filled_count} on the route")
if(NOT node_count EQUAL NODES OR edge_count LESS EDGES)
  message(FATAL_ERROR "expected ${NODES} nodes and at least ${EDGES} edges")
endif()
if(DEFINED ROUTE AND NOT filled_count EQUAL ROUTE)
  message(FATAL_ERROR "expected ${ROUTE} nodes filled as the route's")
endif()
