# Runs an example into a fresh folder and reads the product names of the
# STEP file it writes there.
#   -DPROGRAM=<example> -DWORK_DIR=<scratch folder> -DSTEP_FILE=<file name>
#   -DNAMES=<products the file must hold, ;-separated>
# Fails when the example fails, when a named product is missing, or when a
# product carries no name, the name of a shape type (what the kernel gives
# an unnamed one) or the name of its layer ("layer <n> body", what the host
# writes for an object the example left unnamed).
cmake_minimum_required(VERSION 3.25)
foreach(var PROGRAM WORK_DIR STEP_FILE NAMES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "step_products.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${PROGRAM} ${WORK_DIR} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed (${code}):\n${out}\n${err}")
endif()
set(step ${WORK_DIR}/${STEP_FILE})
if(NOT EXISTS ${step})
  message(FATAL_ERROR "${PROGRAM} wrote no ${STEP_FILE}")
endif()

# PRODUCT('<id>','<name>',...). The writer breaks long entities over lines,
# within a text as well, and a reader ignores the line ends: so does this one.
file(READ ${step} text)
string(REGEX REPLACE "[\r\n]" "" text "${text}")
string(REGEX MATCHALL "PRODUCT\\('[^']*', *'[^']*'" entities "${text}")
set(products)
foreach(entity IN LISTS entities)
  string(REGEX REPLACE "^PRODUCT\\('[^']*', *'([^']*)'$" "\\1" name "${entity}")
  list(APPEND products "${name}")
endforeach()
list(LENGTH products count)
if(count EQUAL 0)
  message(FATAL_ERROR "${STEP_FILE} holds no product")
endif()

set(shape_types SOLID COMPSOLID SHELL FACE WIRE EDGE VERTEX COMPOUND SHAPE)
foreach(product IN LISTS products)
  string(TOUPPER "${product}" upper)
  if(product STREQUAL "" OR upper IN_LIST shape_types OR product MATCHES "^layer [0-9]+ (body|curve|point)$")
    message(FATAL_ERROR "${STEP_FILE}: a product is named '${product}', not for its object")
  endif()
endforeach()
foreach(name IN LISTS NAMES)
  if(NOT name IN_LIST products)
    list(REMOVE_DUPLICATES products)
    message(FATAL_ERROR "${STEP_FILE} has no product ${name}; its products: ${products}")
  endif()
endforeach()
message(STATUS "${STEP_FILE}: ${count} products, ${NAMES} among them")
file(REMOVE_RECURSE ${WORK_DIR})
