# NTL for a target that Debian ships no build of it for (MinGW-w64, emscripten): built from
# Debian's source package in the build folder, once, and never copied into the repository. Sets
# ntl_found, NTL_INCLUDE_DIR and NTL_LIBRARY when it is there; otherwise says why and leaves
# --complete out of the build.
#
# The source comes with apt-get from the machine's own package sources, as a deb-src entry
# made from them in the build folder; NTL's configuration and build run the small programs
# they have just built, which here are Windows programs or WebAssembly ones: the compiler
# wrapper links each one (statically, or into one script) and leaves beside it a script that
# runs it under Wine, or with Node. NTL is built without GMP (its own big integers), threads
# or native tuning.
#
# NTL is built while the build is configured, before any `cmake --build -j N` is given, so its
# make runs SCOMPONI_NTL_JOBS jobs: by default the build's parallelism as CMake takes it from
# the environment (CMAKE_BUILD_PARALLEL_LEVEL, which `cmake --build` also follows), and one
# job, make's own default, when that is not set.
set(ntl_jobs 1)
if(NOT "$ENV{CMAKE_BUILD_PARALLEL_LEVEL}" STREQUAL "")
  set(ntl_jobs $ENV{CMAKE_BUILD_PARALLEL_LEVEL})
endif()
set(SCOMPONI_NTL_JOBS ${ntl_jobs} CACHE STRING "Jobs of make for NTL's own build (default: CMAKE_BUILD_PARALLEL_LEVEL, or 1)")
if(NOT SCOMPONI_NTL_JOBS MATCHES "^[1-9][0-9]*$")
  message(FATAL_ERROR "SCOMPONI_NTL_JOBS is '${SCOMPONI_NTL_JOBS}': a number of jobs, 1 or more, is needed")
endif()
set(ntl_folder ${CMAKE_BINARY_DIR}/ntl)
set(ntl_library ${ntl_folder}/build/src/ntl.a)
set(ntl_found OFF)

function(scomponi_ntl_step what)
  execute_process(${ARGN} RESULT_VARIABLE failed OUTPUT_FILE ${ntl_folder}/${what}.log
                  ERROR_FILE ${ntl_folder}/${what}.log)
  if(NOT failed EQUAL 0)
    set(ntl_step_failed "${what} (see ${ntl_folder}/${what}.log)" PARENT_SCOPE)
  endif()
endfunction()

if(NOT EXISTS ${ntl_library})
  message(STATUS "NTL for ${CMAKE_SYSTEM_NAME}: building it from Debian's source package (once, in ${ntl_folder})")
  file(REMOVE_RECURSE ${ntl_folder})
  file(MAKE_DIRECTORY ${ntl_folder}/apt/sources ${ntl_folder}/apt/lists/partial ${ntl_folder}/apt/cache/archives/partial
       ${ntl_folder}/source)
  # deb-src entries for the machine's own sources: deb822 files, and one-line ones.
  file(GLOB deb822 /etc/apt/sources.list.d/*.sources)
  set(entries "")
  foreach(file ${deb822})
    file(READ ${file} text)
    string(REGEX REPLACE "(^|\n)Types:[^\n]*" "\\1Types: deb-src" text "${text}")
    string(APPEND entries "${text}\n\n")
  endforeach()
  file(WRITE ${ntl_folder}/apt/sources/source.sources "${entries}")
  set(one_line "")
  foreach(file /etc/apt/sources.list)
    if(EXISTS ${file})
      file(STRINGS ${file} lines REGEX "^deb ")
      foreach(line ${lines})
        string(REGEX REPLACE "^deb " "deb-src " line "${line}")
        string(APPEND one_line "${line}\n")
      endforeach()
    endif()
  endforeach()
  file(WRITE ${ntl_folder}/apt/sources/source.list "${one_line}")
  set(apt apt-get -q -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=${ntl_folder}/apt/sources
      -o Dir::State::Lists=${ntl_folder}/apt/lists -o Dir::Cache=${ntl_folder}/apt/cache)
  set(ntl_step_failed "")
  if(EMSCRIPTEN)
    find_program(ntl_runner NAMES node nodejs)
    set(ntl_compiler_template ntl-compiler-node.in)
    if(NOT ntl_runner)
      set(ntl_step_failed "Node.js, which runs NTL's probe programs, is not installed")
    endif()
  else()
    find_program(wine_loader NAMES wine wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
    if(NOT wine_loader)
      find_program(wine_loader NAMES wine wine64)
    endif()
    set(ntl_compiler_template ntl-compiler.in)
    if(NOT wine_loader)
      set(ntl_step_failed "Wine, which runs NTL's probe programs, is not installed (Debian: wine64)")
    endif()
  endif()
  if(NOT ntl_step_failed)
    scomponi_ntl_step(update COMMAND ${apt} update)
  endif()
  if(NOT ntl_step_failed)
    scomponi_ntl_step(source COMMAND ${apt} source ntl WORKING_DIRECTORY ${ntl_folder}/source)
  endif()
  if(NOT ntl_step_failed)
    file(GLOB unpacked LIST_DIRECTORIES true ${ntl_folder}/source/ntl-*)
    list(FILTER unpacked EXCLUDE REGEX "\\.(dsc|tar\\..*|gz)$")
    if(NOT unpacked)
      set(ntl_step_failed "no unpacked source (dpkg-source, from dpkg-dev, unpacks it)")
    else()
      file(RENAME ${unpacked} ${ntl_folder}/build)
      configure_file(${CMAKE_CURRENT_LIST_DIR}/${ntl_compiler_template} ${ntl_folder}/compiler @ONLY
                     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                      WORLD_EXECUTE)
      scomponi_ntl_step(configure
                        COMMAND ./configure CXX=${ntl_folder}/compiler CXXFLAGS=-O2 NTL_GMP_LIP=off NTL_THREADS=off
                                NATIVE=off TUNE=generic
                        WORKING_DIRECTORY ${ntl_folder}/build/src)
    endif()
  endif()
  if(NOT ntl_step_failed)
    message(STATUS "NTL for ${CMAKE_SYSTEM_NAME}: make -j${SCOMPONI_NTL_JOBS} (SCOMPONI_NTL_JOBS)")
    scomponi_ntl_step(make COMMAND make -j${SCOMPONI_NTL_JOBS} AR=${CMAKE_AR} RANLIB=${CMAKE_RANLIB} all
                      WORKING_DIRECTORY ${ntl_folder}/build/src)
  endif()
  if(ntl_step_failed)
    message(STATUS "NTL for ${CMAKE_SYSTEM_NAME} not built: ${ntl_step_failed}; --complete is not built in")
    file(REMOVE ${ntl_library})
  endif()
endif()

if(EXISTS ${ntl_library})
  set(ntl_found ON)
  set(NTL_INCLUDE_DIR ${ntl_folder}/build/include)
  set(NTL_LIBRARY ${ntl_library})
  set(GMP_LIBRARY "")
endif()
