# Installs the build into a fresh prefix, then builds and runs a small C program against it,
# once through find_package(orbeline) and once through pkg-config.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${out}\n${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
foreach(file include/orbeline/orbeline.h include/orbeline/host.h)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the install lacks ${file}")
  endif()
endforeach()
file(GLOB_RECURSE libraries ${prefix}/*/liborbeline.so)
file(GLOB_RECURSE configs ${prefix}/*/orbelineConfig.cmake)
file(GLOB_RECURSE pcs ${prefix}/*/orbeline.pc)
if(NOT libraries OR NOT configs OR NOT pcs)
  message(FATAL_ERROR "the install lacks the library, its CMake package or its pkg-config file")
endif()
list(GET libraries 0 library)
get_filename_component(libdir ${library} DIRECTORY)
list(GET pcs 0 pc)
get_filename_component(pcdir ${pc} DIRECTORY)

# The installed program runs from the prefix without LD_LIBRARY_PATH, from any folder.
file(GLOB_RECURSE programs ${prefix}/*/orbeline)
list(FILTER programs INCLUDE REGEX "/bin/orbeline$")
if(NOT programs)
  message(FATAL_ERROR "the install lacks the orbeline program")
endif()
list(GET programs 0 program)
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${program} -e "? CREVERSE(\"abc\")"
  WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "cba")
  message(FATAL_ERROR "the installed program does not run on its own (${status}): ${out}${err}")
endif()

# find_package
run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/consumer -G ${GENERATOR}
    -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/consumer)
run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${libdir} ${WORK_DIR}/consumer/consumer)
message(STATUS "find_package: ${last_output}")

# pkg-config
find_program(PKG_CONFIG pkg-config)
if(NOT PKG_CONFIG)
  message(STATUS "pkg-config is not installed; the pkg-config half is skipped")
  return()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pcdir} ${PKG_CONFIG} --cflags --libs orbeline
  RESULT_VARIABLE status OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pkg-config does not know the installed orbeline")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pcdir} ${PKG_CONFIG} --variable=libdir orbeline
  OUTPUT_VARIABLE pc_libdir OUTPUT_STRIP_TRAILING_WHITESPACE)
# As the README shows for a prefix the loader does not search: the library's folder as run path.
run(${C_COMPILER} ${CONSUMER_DIR}/main.c ${flags} -Wl,-rpath,${pc_libdir} -o ${WORK_DIR}/consumer_pc)
run(${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${WORK_DIR}/consumer_pc)
message(STATUS "pkg-config: ${last_output}")
