# Run by CPack in the staging folder before it packs a .deb: the files Debian's policy asks
# for and that `cmake --install` does not install (the man page gzipped, the changelog, the
# copyright file, and the lintian overrides).
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(root "${CPACK_TEMPORARY_DIRECTORY}")
# Each package's documentation folder bears its own name (scomponi or scomponi-static).
set(doc "${root}/usr/share/doc/${CPACK_DEBIAN_PACKAGE_NAME}")
file(MAKE_DIRECTORY "${doc}")
# Each build's own copyright file: what the static program contains, or what the shared one
# and its module link.
if(CPACK_SCOMPONI_STATIC)
  file(COPY_FILE "${CPACK_SCOMPONI_PACKAGING_DIR}/copyright" "${doc}/copyright")
else()
  file(COPY_FILE "${CPACK_SCOMPONI_PACKAGING_DIR}/copyright-shared" "${doc}/copyright")
endif()
# As Debian's dh_strip does: the compilers' notes, which nothing reads, out of every program
# and module (CPack has stripped their symbols).
file(GLOB_RECURSE elf_files "${root}/usr/bin/*" "${root}/usr/lib/*.so")
foreach(elf ${elf_files})
  execute_process(COMMAND strip --remove-section=.comment --remove-section=.note "${elf}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(CHMOD "${root}/usr/share/bash-completion/completions/scomponi" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ
     WORLD_READ)
file(COPY_FILE "${CPACK_SCOMPONI_PACKAGING_DIR}/changelog" "${doc}/changelog")
execute_process(COMMAND gzip -9nf "${doc}/changelog" "${root}/usr/share/man/man1/scomponi.1" COMMAND_ERROR_IS_FATAL ANY)
file(CHMOD "${doc}/copyright" "${doc}/changelog.gz" "${root}/usr/share/man/man1/scomponi.1.gz"
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# The lintian overrides of both packages, then the static program's own.
set(override "${root}/usr/share/lintian/overrides/${CPACK_DEBIAN_PACKAGE_NAME}")
file(MAKE_DIRECTORY "${root}/usr/share/lintian/overrides")
file(READ "${CPACK_SCOMPONI_PACKAGING_DIR}/lintian-overrides" overrides)
if(CPACK_SCOMPONI_STATIC)
  file(READ "${CPACK_SCOMPONI_PACKAGING_DIR}/lintian-overrides-static" static_overrides)
  string(APPEND overrides "${static_overrides}")
endif()
file(WRITE "${override}" "${overrides}")
file(CHMOD "${override}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
