# Installs the build tree into a fresh prefix, builds the consumer project
# against that prefix alone and runs its program for each release.
#   -DBUILD_DIR=<build tree> -DCONSUMER_DIR=<consumer sources> -DWORK_DIR=<scratch>
#   -DCXX=<compiler> -DFLAGS=<compile and link flags of the build tree>
#   -DGENERATOR=<generator>
foreach(var BUILD_DIR CONSUMER_DIR WORK_DIR CXX GENERATOR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "install_consumer.cmake needs -D${var}=...")
  endif()
endforeach()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "${command}\nfailed (${code}):\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

set(prefix ${WORK_DIR}/prefix)
set(build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${WORK_DIR})

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
foreach(file lib/cmake/carvell/carvellConfig.cmake include/carvell/hm_vd.h
             include/carvell/release2003/hm_vd_curve.h include/carvell_host/host_types.h)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the installed tree has no ${file}")
  endif()
endforeach()

# Only the prefix: neither the source tree's headers nor the build tree's
# package can be found.
run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${build} -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
    -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}")
run(${CMAKE_COMMAND} --build ${build})

foreach(release carvell carvell2006 carvell2003)
  run(${build}/app_${release})
  if(NOT run_output MATCHES "linked and ran")
    message(FATAL_ERROR "app_${release} printed: ${run_output}")
  endif()
  # The program runs on the installed libraries, not on the build tree's.
  run(ldd ${build}/app_${release})
  string(REGEX MATCH "lib${release}\\.so => ([^ ]+)" found "${run_output}")
  cmake_path(IS_PREFIX prefix "${CMAKE_MATCH_1}" NORMALIZE inside)
  if(NOT inside)
    message(FATAL_ERROR "app_${release} loads lib${release}.so from '${CMAKE_MATCH_1}', not from ${prefix}")
  endif()
  message(STATUS "app_${release}: built and run against ${prefix}")
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
