# Installs the build tree into a fresh prefix, builds the consumer project
# against that prefix alone and runs its programs for each release: the
# application, the program that takes the address of every function its
# headers declare, and for the 2003 release the same two in C and the C
# program that works on a part file. Then builds each release's application
# again without CMake, with the compiler and what pkg-config gives from the
# prefix's .pc files alone, and runs it.
#   -DBUILD_DIR=<build tree> -DCONSUMER_DIR=<consumer sources> -DWORK_DIR=<scratch>
#   -DCXX=<C++ compiler> -DCC=<C compiler> -DPKG_CONFIG=<pkg-config>
#   -DVERSION=<package version> -DFLAGS=<compile and link flags of the build tree>
#   -DGENERATOR=<generator>
foreach(var BUILD_DIR CONSUMER_DIR WORK_DIR CXX CC PKG_CONFIG VERSION GENERATOR)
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
foreach(file lib/cmake/carvell/carvellConfig.cmake lib/pkgconfig/carvell.pc include/carvell/common/hm_vd.h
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

# A C program starts from a part file (it has no call that makes a part):
# here an empty part in millimetres, in the host's part file format.
set(part_file ${WORK_DIR}/start.prt)
file(WRITE ${part_file} [[{"format": "carvell-part 1", "name": "start.prt", "units": "mm",
 "distance_tolerance": 0.01, "angle_tolerance": 0.5, "objects": []}
]])
run(${build}/part_c_carvell2003 ${part_file})
if(NOT run_output MATCHES "opened, made, saved and opened again")
  message(FATAL_ERROR "part_c_carvell2003 printed: ${run_output}")
endif()
message(STATUS "part_c_carvell2003: a part file opened, geometry made by the host's C calls, saved")

# Without CMake: each release's application compiled and linked in one line
# with `pkg-config --cflags --libs <release>` from the prefix alone, finding
# its libraries at run time by the RUNPATH of the prefix's lib folder.
set(ENV{PKG_CONFIG_LIBDIR} ${prefix}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
set(plain ${WORK_DIR}/pkg-config)
file(MAKE_DIRECTORY ${plain})
foreach(release carvell carvell2006 carvell2003 c_carvell2003)
  string(REPLACE "c_" "" library ${release})
  run(${PKG_CONFIG} --cflags --libs ${library})
  separate_arguments(package UNIX_COMMAND "${run_output}")
  run(${PKG_CONFIG} --variable=libdir ${library})
  string(STRIP "${run_output}" libdir)
  if(release STREQUAL "c_carvell2003")
    set(compile ${CC} -std=c11 ${CONSUMER_DIR}/app_2003.c)
    set(extra -lm)
  elseif(release STREQUAL "carvell2003")
    set(compile ${CXX} -std=c++17 ${CONSUMER_DIR}/app.cpp ${CONSUMER_DIR}/forms_2003.cpp)
    set(extra)
  else()
    set(compile ${CXX} -std=c++17 ${CONSUMER_DIR}/app.cpp ${CONSUMER_DIR}/forms_current.cpp)
    set(extra)
  endif()
  set(app ${plain}/app_${release})
  run(${compile} ${flags} -o ${app} ${package} -Wl,-rpath,${libdir} ${extra})
  run(${app})
  if(NOT run_output MATCHES "linked and ran")
    message(FATAL_ERROR "app_${release} (pkg-config) printed: ${run_output}")
  endif()
  check_loaded(${app} ${library})
  message(STATUS "app_${release}: built with pkg-config and run against ${prefix}")
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
