# FLINT, the factoriser of --complete, where Debian's libflint-dev does not serve: the static
# Linux program (Debian ships FLINT only as a shared library), and the Windows and web builds,
# for which Debian builds none of FLINT, GMP and MPFR. Each is built from Debian's source
# package by cmake/third_party.cmake: for Linux FLINT alone, over Debian's static GMP and MPFR
# (libgmp-dev, libmpfr-dev); for MinGW-w64 and emscripten GMP, MPFR over it and FLINT over
# both, cross-compiled (GMP in C, without its assembly, for WebAssembly). Without threads
# (the program has one) and without native tuning, so that the program runs on any processor
# of its target. A changed recipe is built again: remove third_party/prefix from the build
# folder. Sets flint_found, FLINT_INCLUDE_DIR, FLINT_LIBRARIES and flint_embedded (the
# files whose source packages the package's Built-Using names, with third-party versions
# in flint_built_using); otherwise says why and leaves --complete out of the build.
include(${CMAKE_CURRENT_LIST_DIR}/third_party.cmake)
set(flint_found OFF)
set(flint_built_using "")
# -O2 without FLINT's default -funroll-loops: less code for a fresh process to bring in, and
# its first factorisation of swinnerton_dyer_16 240 us rather than 280. Measured against it on
# whole runs (Swinnerton-Dyer's polynomial with --json and --complete, the factorisations in
# three and six letters), none faster: -Os (3 per cent slower in one letter, its instructions
# 4 per cent more), -O3 (as fast, 5 per cent more code), -fno-pie, code without alignment.
set(flint_cflags "-O2")
# Reentrant: each big integer of FLINT's its own GMP integer, where the default keeps a pool of
# them that its first use fills (4,000 integers initialised, 200 KB), which costs a fresh
# process more than the factorisation of the hardest polynomial the program hands over.
set(flint_configure_common "--prefix=@PREFIX@ --disable-shared --enable-static --disable-pthread --reentrant")

if(NOT CMAKE_CROSSCOMPILING)
  find_library(GMP_STATIC_LIBRARY NAMES libgmp.a)
  find_library(MPFR_STATIC_LIBRARY NAMES libmpfr.a)
  find_path(GMP_INCLUDE_DIR gmp.h)
  find_path(MPFR_INCLUDE_DIR mpfr.h)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(flint_cc clang)
  else()
    set(flint_cc gcc)
  endif()
  if(NOT GMP_STATIC_LIBRARY OR NOT MPFR_STATIC_LIBRARY OR NOT GMP_INCLUDE_DIR OR NOT MPFR_INCLUDE_DIR)
    message(STATUS "FLINT not built: it needs GMP's and MPFR's static libraries (Debian: libgmp-dev, libmpfr-dev)")
    return()
  endif()
  scomponi_third_party(flint SOURCE flint LIBRARY lib/libflint.a
                       CONFIGURE "./configure ${flint_configure_common} --with-gmp=/usr --with-mpfr=/usr CC=${flint_cc} AR=${CMAKE_AR} CFLAGS='${flint_cflags}'"
                       BUILD "make -j@JOBS@ library && make install")
  scomponi_build_third_party(why)
  if(why)
    message(STATUS "FLINT not built: ${why}; --complete is not built in")
    return()
  endif()
  set(FLINT_LIBRARIES ${third_party_prefix}/lib/libflint.a ${MPFR_STATIC_LIBRARY} ${GMP_STATIC_LIBRARY})
  set(flint_embedded ${GMP_STATIC_LIBRARY} ${MPFR_STATIC_LIBRARY})
  file(READ ${third_party_folder}/flint.version flint_built_using)
else()
  if(EMSCRIPTEN)
    find_program(flint_cc NAMES emcc)
    set(host none)
    set(flint_build wasm32-emscripten)
    set(gmp_options --disable-assembly)
    set(probe_emscripten yes)
  else()
    # x86_64-w64-mingw32-g++: its C compiler, and the target's triplet.
    get_filename_component(compiler "${CMAKE_CXX_COMPILER}" NAME)
    string(REPLACE "-g++" "-gcc" flint_cc "${compiler}")
    string(REPLACE "-g++" "" host "${compiler}")
    set(flint_build x86_64-MINGW64)
    set(gmp_options "")
    set(probe_emscripten "")
  endif()
  set(probe_compiler ${flint_cc})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/probe-compiler.in ${third_party_folder}/probe-compiler @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                  WORLD_EXECUTE)
  set(tools "CC=${flint_cc} AR=${CMAKE_AR} RANLIB=${CMAKE_RANLIB}")
  # Debian's source of GMP leaves its manual out, but not from the Makefile.in it ships: the
  # manual's folder gets a Makefile that does nothing.
  scomponi_third_party(gmp SOURCE gmp LIBRARY lib/libgmp.a
                       CONFIGURE "mkdir -p doc && printf 'all:\\n.DEFAULT:\\n\\t@:\\n' > doc/Makefile.in && ./configure --host=${host} --prefix=@PREFIX@ --disable-shared --enable-static ${gmp_options} ${tools} CFLAGS=-O2")
  scomponi_third_party(mpfr SOURCE mpfr4 LIBRARY lib/libmpfr.a DEPENDS gmp
                       CONFIGURE "./configure --host=${host} --prefix=@PREFIX@ --disable-shared --enable-static --with-gmp=@PREFIX@ ${tools} CFLAGS=-O2")
  # Processor affinity means nothing here (and MinGW has no cpu_set_t).
  scomponi_third_party(flint SOURCE flint LIBRARY lib/libflint.a DEPENDS gmp mpfr
                       CONFIGURE "./configure ${flint_configure_common} --disable-tls --build=${flint_build} --with-gmp=@PREFIX@ --with-mpfr=@PREFIX@ CC=${third_party_folder}/probe-compiler AR=${CMAKE_AR} CFLAGS='${flint_cflags}' && sed -i 's/FLINT_USES_CPUSET 1/FLINT_USES_CPUSET 0/' flint-config.h"
                       BUILD "make -j@JOBS@ CC=${flint_cc} library && make CC=${flint_cc} install")
  scomponi_build_third_party(why)
  if(why)
    message(STATUS "FLINT for ${CMAKE_SYSTEM_NAME} not built: ${why}; --complete is not built in")
    return()
  endif()
  set(FLINT_LIBRARIES ${third_party_prefix}/lib/libflint.a ${third_party_prefix}/lib/libmpfr.a
                      ${third_party_prefix}/lib/libgmp.a)
  if(WIN32)
    # Reentrant FLINT guards its few shared tables with POSIX mutexes: MinGW's winpthreads,
    # linked statically as the rest.
    list(APPEND FLINT_LIBRARIES pthread)
  endif()
  set(flint_embedded "")
endif()
set(flint_found ON)
set(FLINT_INCLUDE_DIR ${third_party_prefix}/include)
