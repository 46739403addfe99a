# The 2003 mirror example beside the program that prints the current
# engine's figures, run from a folder whose path holds a space:
#  - with the helper beside it, every run's "current engine:" line is printed
#    and the example exits 0;
#  - with no helper, or one that fails, the example says so and exits non-zero.
#   -DPROGRAM=<example_mirror_2003> -DHELPER=<mirror_current_figures>
#   -DFAILING=<a program that prints nothing and exits 1> -DWORK_DIR=<scratch folder>
cmake_minimum_required(VERSION 3.25)
foreach(var PROGRAM HELPER FAILING WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "mirror_2003_helper.cmake needs -D${var}=...")
  endif()
endforeach()

# The example, and as its helper `helper` (nothing when empty), in a fresh
# folder "<case> with space"; run with an output folder of its own there.
function(run_example case helper)
  set(dir "${WORK_DIR}/${case} with space")
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}/output")
  file(COPY "${PROGRAM}" DESTINATION "${dir}")
  if(helper)
    file(COPY_FILE "${helper}" "${dir}/mirror_current_figures")
    file(CHMOD "${dir}/mirror_current_figures" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  endif()
  get_filename_component(name "${PROGRAM}" NAME)
  execute_process(COMMAND "${dir}/${name}" "${dir}/output"
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(code "${code}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")

run_example(beside "${HELPER}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "with its helper beside it the example failed (${code}):\n${out}\n${err}")
endif()
foreach(run inside outside loaded)
  if(NOT out MATCHES "current engine: ${run} ")
    message(FATAL_ERROR "the example printed no current engine's figures of the ${run} run:\n${out}\n${err}")
  endif()
endforeach()

foreach(case missing failing)
  if(case STREQUAL "missing")
    run_example(${case} "")
  else()
    run_example(${case} "${FAILING}")
  endif()
  if(code EQUAL 0)
    message(FATAL_ERROR "with the helper ${case} the example exited 0:\n${out}\n${err}")
  endif()
  if(NOT err MATCHES "mirror_current_figures")
    message(FATAL_ERROR "with the helper ${case} the example did not name it:\n${err}")
  endif()
endforeach()
message(STATUS "the example prints the current engine's figures from a path with a space, and fails without them")
file(REMOVE_RECURSE "${WORK_DIR}")
