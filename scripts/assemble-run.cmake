# Assembles RUN_DIR from BINARY_DIR/stage: programs and shipped texts are replaced,
# portraits only added where missing, and the user's own files are never touched.
file(MAKE_DIRECTORY ${RUN_DIR})
foreach(program tavmain mab tavtool libtavdocuments.so)
  if(EXISTS ${BINARY_DIR}/stage/${program})
    file(COPY ${BINARY_DIR}/stage/${program} DESTINATION ${RUN_DIR}
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                          WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
foreach(text tav1.txt tav.txt tav.doc)
  if(EXISTS ${BINARY_DIR}/stage/${text})
    file(COPY ${BINARY_DIR}/stage/${text} DESTINATION ${RUN_DIR})
  endif()
endforeach()
# tavtool's catalogues, where the build made them.
if(IS_DIRECTORY ${BINARY_DIR}/stage/locale)
  file(COPY ${BINARY_DIR}/stage/locale DESTINATION ${RUN_DIR})
endif()
file(GLOB portraits ${BINARY_DIR}/stage/r[1-6][1-8].pcx)
foreach(portrait ${portraits})
  get_filename_component(name ${portrait} NAME)
  if(NOT EXISTS ${RUN_DIR}/${name})
    file(COPY ${portrait} DESTINATION ${RUN_DIR})
  endif()
endforeach()
