# The third-party libraries that Debian ships no build of for this build (FLINT's static
# library, which libflint-dev leaves out; GMP, MPFR and FLINT for MinGW-w64 and emscripten):
# built from Debian's source packages in the build folder, once, and never copied into the
# repository.
#
#   scomponi_third_party(NAME SOURCE LIBRARY [DEPENDS ...] CONFIGURE ... [BUILD ...])
#   scomponi_build_third_party(RESULT)
#
# declare the libraries, then build those whose LIBRARY (a path under the shared prefix,
# ${third_party_prefix}) is not there yet; RESULT is set to "" when every one is there, to why
# otherwise. SOURCE is the Debian source package; CONFIGURE and BUILD are shell commands run
# in its unpacked source, where @PREFIX@ stands for the shared prefix and @JOBS@ for the
# number of jobs (BUILD defaults to make -j@JOBS@ && make install). Each library's output
# goes to third_party/NAME.log.
#
# The sources come with apt-get from the machine's own package sources, as deb-src entries
# made from them in the build folder, all in one call. The libraries whose dependencies are
# built are built at the same time, each by its own process (execute_process runs its
# commands at once), and their makes each run SCOMPONI_THIRD_PARTY_JOBS jobs: by default the
# build's parallelism as CMake takes it from the environment (CMAKE_BUILD_PARALLEL_LEVEL,
# which `cmake --build` also follows), and otherwise the machine's processors. They are built
# while the build is configured, so that the configuration knows whether --complete can be
# built in.
if(NOT "$ENV{CMAKE_BUILD_PARALLEL_LEVEL}" STREQUAL "")
  set(third_party_jobs $ENV{CMAKE_BUILD_PARALLEL_LEVEL})
else()
  cmake_host_system_information(RESULT third_party_jobs QUERY NUMBER_OF_LOGICAL_CORES)
endif()
set(SCOMPONI_THIRD_PARTY_JOBS ${third_party_jobs} CACHE STRING
    "Jobs of make for each third-party library's build (default: CMAKE_BUILD_PARALLEL_LEVEL, or the processors)")
if(NOT SCOMPONI_THIRD_PARTY_JOBS MATCHES "^[1-9][0-9]*$")
  message(FATAL_ERROR "SCOMPONI_THIRD_PARTY_JOBS is '${SCOMPONI_THIRD_PARTY_JOBS}': a number of jobs, 1 or more, is needed")
endif()
set(third_party_folder ${CMAKE_BINARY_DIR}/third_party)
set(third_party_prefix ${third_party_folder}/prefix)
set(third_party_names "")

function(scomponi_third_party name)
  cmake_parse_arguments(PARSE_ARGV 1 library "" "SOURCE;LIBRARY" "DEPENDS;CONFIGURE;BUILD")
  if(NOT library_BUILD)
    set(library_BUILD "make -j@JOBS@ && make install")
  endif()
  foreach(field SOURCE LIBRARY DEPENDS CONFIGURE BUILD)
    set(third_party_${name}_${field} "${library_${field}}" PARENT_SCOPE)
  endforeach()
  set(third_party_names ${third_party_names} ${name} PARENT_SCOPE)
endfunction()

# deb-src entries for the machine's own sources, deb822 files and one-line ones, and apt-get
# with its state in `folder`.
function(scomponi_source_apt folder result)
  file(MAKE_DIRECTORY ${folder}/sources ${folder}/lists/partial ${folder}/cache/archives/partial)
  file(GLOB deb822 /etc/apt/sources.list.d/*.sources)
  set(entries "")
  foreach(file ${deb822})
    file(READ ${file} text)
    string(REGEX REPLACE "(^|\n)Types:[^\n]*" "\\1Types: deb-src" text "${text}")
    string(APPEND entries "${text}\n\n")
  endforeach()
  file(WRITE ${folder}/sources/source.sources "${entries}")
  set(one_line "")
  if(EXISTS /etc/apt/sources.list)
    file(STRINGS /etc/apt/sources.list lines REGEX "^deb ")
    foreach(line ${lines})
      string(REGEX REPLACE "^deb " "deb-src " line "${line}")
      string(APPEND one_line "${line}\n")
    endforeach()
  endif()
  file(WRITE ${folder}/sources/source.list "${one_line}")
  set(${result} apt-get -q -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=${folder}/sources
      -o Dir::State::Lists=${folder}/lists -o Dir::Cache=${folder}/cache PARENT_SCOPE)
endfunction()

function(scomponi_build_third_party result)
  set(pending "")
  foreach(name ${third_party_names})
    if(NOT EXISTS ${third_party_prefix}/${third_party_${name}_LIBRARY})
      list(APPEND pending ${name})
    endif()
  endforeach()
  if(NOT pending)
    set(${result} "" PARENT_SCOPE)
    return()
  endif()
  string(TIMESTAMP start "%s")
  message(STATUS "Third-party libraries for ${CMAKE_SYSTEM_NAME}: building ${pending} from Debian's source packages "
                 "(once, in ${third_party_folder}, make -j${SCOMPONI_THIRD_PARTY_JOBS} each: "
                 "SCOMPONI_THIRD_PARTY_JOBS)")
  file(MAKE_DIRECTORY ${third_party_folder} ${third_party_prefix})
  find_program(apt_get apt-get)
  find_program(dpkg_source dpkg-source)
  if(NOT apt_get OR NOT dpkg_source)
    set(${result} "apt-get and dpkg-source (Debian: apt, dpkg-dev) fetch and unpack the sources" PARENT_SCOPE)
    return()
  endif()
  scomponi_source_apt(${third_party_folder}/apt apt)
  set(sources "")
  foreach(name ${pending})
    file(REMOVE_RECURSE ${third_party_folder}/${name})
    list(APPEND sources ${third_party_${name}_SOURCE})
  endforeach()
  list(REMOVE_DUPLICATES sources)
  execute_process(COMMAND ${apt} update RESULT_VARIABLE failed OUTPUT_FILE ${third_party_folder}/apt.log
                  ERROR_FILE ${third_party_folder}/apt.log)
  if(failed EQUAL 0)
    file(REMOVE_RECURSE ${third_party_folder}/source)
    file(MAKE_DIRECTORY ${third_party_folder}/source)
    execute_process(COMMAND ${apt} source ${sources} WORKING_DIRECTORY ${third_party_folder}/source
                    RESULT_VARIABLE failed OUTPUT_FILE ${third_party_folder}/source.log
                    ERROR_FILE ${third_party_folder}/source.log)
  endif()
  if(NOT failed EQUAL 0)
    set(${result} "apt-get could not fetch ${sources} (see ${third_party_folder}/apt.log and source.log)"
        PARENT_SCOPE)
    return()
  endif()
  # Each library in a copy of its unpacked source, with a script of its steps.
  foreach(name ${pending})
    set(source ${third_party_${name}_SOURCE})
    file(GLOB unpacked LIST_DIRECTORIES true ${third_party_folder}/source/${source}-*)
    list(FILTER unpacked EXCLUDE REGEX "\\.(dsc|tar\\..*|gz)$")
    if(NOT unpacked)
      set(${result} "no unpacked source of ${source} (dpkg-source, from dpkg-dev, unpacks it)" PARENT_SCOPE)
      return()
    endif()
    file(COPY ${unpacked}/ DESTINATION ${third_party_folder}/${name})
    # The version, for the package's Built-Using.
    file(GLOB dsc ${third_party_folder}/source/${source}_*.dsc)
    file(STRINGS ${dsc} version REGEX "^Version: ")
    string(REGEX REPLACE "^Version: " "" version "${version}")
    file(WRITE ${third_party_folder}/${name}.version "${source} (= ${version})")
    set(steps "${third_party_${name}_CONFIGURE} && ${third_party_${name}_BUILD}")
    string(REPLACE "@PREFIX@" "${third_party_prefix}" steps "${steps}")
    string(REPLACE "@JOBS@" "${SCOMPONI_THIRD_PARTY_JOBS}" steps "${steps}")
    file(WRITE ${third_party_folder}/${name}.sh
         "#!/bin/sh\ncd '${third_party_folder}/${name}' || exit\n(${steps}) > '${third_party_folder}/${name}.log' 2>&1\n")
  endforeach()
  # Level by level: every library whose dependencies are all built, at the same time.
  set(built "")
  foreach(name ${third_party_names})
    if(NOT name IN_LIST pending)
      list(APPEND built ${name})
    endif()
  endforeach()
  while(pending)
    set(level "")
    foreach(name ${pending})
      set(ready ON)
      foreach(dependency ${third_party_${name}_DEPENDS})
        if(NOT dependency IN_LIST built)
          set(ready OFF)
        endif()
      endforeach()
      if(ready)
        list(APPEND level ${name})
      endif()
    endforeach()
    if(NOT level)
      set(${result} "the dependencies of ${pending} are never built" PARENT_SCOPE)
      return()
    endif()
    set(commands "")
    foreach(name ${level})
      list(APPEND commands COMMAND sh ${third_party_folder}/${name}.sh)
    endforeach()
    message(STATUS "Third-party libraries for ${CMAKE_SYSTEM_NAME}: ${level}")
    execute_process(${commands} RESULTS_VARIABLE statuses)
    foreach(name status IN ZIP_LISTS level statuses)
      if(NOT status EQUAL 0 OR NOT EXISTS ${third_party_prefix}/${third_party_${name}_LIBRARY})
        file(REMOVE ${third_party_prefix}/${third_party_${name}_LIBRARY})
        set(${result} "${name} did not build (see ${third_party_folder}/${name}.log)" PARENT_SCOPE)
        return()
      endif()
    endforeach()
    list(APPEND built ${level})
    list(REMOVE_ITEM pending ${level})
  endwhile()
  string(TIMESTAMP end "%s")
  math(EXPR seconds "${end} - ${start}")
  message(STATUS "Third-party libraries for ${CMAKE_SYSTEM_NAME}: built in ${seconds} s")
  set(${result} "" PARENT_SCOPE)
endfunction()
