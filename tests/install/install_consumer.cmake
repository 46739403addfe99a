# Installs the build tree into a fresh prefix, builds the consumer project
# against that prefix alone and runs its programs for each release: the
# application, the program that takes the address of every function its
# headers declare, and for the 2003 release the same two in C.
#   -DBUILD_DIR=<build tree> -DCONSUMER_DIR=<consumer sources> -DWORK_DIR=<scratch>
#   -DCXX=<C++ compiler> -DCC=<C compiler> -DVERSION=<package version>
#   -DFLAGS=<compile and link flags of the build tree>
#   -DGENERATOR=<generator>
foreach(var BUILD_DIR CONSUMER_DIR WORK_DIR CXX CC VERSION GENERATOR)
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
foreach(file lib/cmake/carvell/carvellConfig.cmake include/carvell/common/hm_vd.h
             include/carvell/release2003/hm_vd_curve.h include/carvell_host/common/host_types.h)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the installed tree has no ${file}")
  endif()
endforeach()

# Only the prefix: neither the source tree's headers nor the build tree's
# package can be found.
run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${build} -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_C_COMPILER=${CC} "-DCMAKE_CXX_FLAGS=${FLAGS}" "-DCMAKE_C_FLAGS=${FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}")
run(${CMAKE_COMMAND} --build ${build})

# Each program runs on the installed libraries, not on the build tree's,
# and finds each by its name with the package's version (its SONAME).
function(check_loaded program library)
  run(ldd ${program})
  string(REGEX MATCH "lib${library}\\.so\\.${VERSION} => ([^ ]+)" found "${run_output}")
  cmake_path(IS_PREFIX prefix "${CMAKE_MATCH_1}" NORMALIZE inside)
  if(NOT found OR NOT inside)
    message(FATAL_ERROR "${program} does not load lib${library}.so.${VERSION} from ${prefix}:\n${run_output}")
  endif()
endfunction()

foreach(release carvell carvell2006 carvell2003 c_carvell2003)
  string(REPLACE "c_" "" library ${release})
  # Every function that the headers on the target's include path declare
  # has its address taken: the program linked, and it loads.
  run(${build}/addresses_${release})
  check_loaded(${build}/addresses_${release} ${library})
  set(app ${build}/app_${release})
  run(${app})
  if(NOT run_output MATCHES "linked and ran")
    message(FATAL_ERROR "app_${release} printed: ${run_output}")
  endif()
  check_loaded(${app} ${library})
  message(STATUS "app_${release} and addresses_${release}: built and run against ${prefix}")
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
