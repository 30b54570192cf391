# Run by CPack after it has made each .deb: for the static program, the Built-Using field that
# Debian's policy asks of a package that embeds other source packages (CPack has no field for
# it), added by unpacking the package and building it again with dpkg-deb.
if(NOT CPACK_GENERATOR STREQUAL "DEB" OR NOT CPACK_SCOMPONI_BUILT_USING)
  return()
endif()
foreach(package ${CPACK_PACKAGE_FILES})
  set(unpacked "${package}.unpacked")
  file(REMOVE_RECURSE "${unpacked}")
  execute_process(COMMAND dpkg-deb -R "${package}" "${unpacked}" COMMAND_ERROR_IS_FATAL ANY)
  file(READ "${unpacked}/DEBIAN/control" control)
  string(REGEX REPLACE "\n(Description:)" "\nBuilt-Using: ${CPACK_SCOMPONI_BUILT_USING}\n\\1" control "${control}")
  file(WRITE "${unpacked}/DEBIAN/control" "${control}")
  execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build "${unpacked}" "${package}" OUTPUT_QUIET
                  COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${unpacked}")
endforeach()
