# Run by cpack before it packs the staged files: takes the debug information
# out of the static libraries (the programs are stripped by cpack itself),
# keeping the archives reproducible.
file(GLOB_RECURSE archives "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.a")
foreach(archive IN LISTS archives)
  execute_process(COMMAND "${CPACK_ZIWEI_STRIP}" --strip-debug --enable-deterministic-archives "${archive}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
