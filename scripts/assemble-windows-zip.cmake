# Packs BINARY_DIR/stage into ZIP: one folder "tav" with the two programs, the text bases,
# the description and the demo portraits, as an examiner unpacks and starts it on Windows.
set(folder ${BINARY_DIR}/zip/tav)
file(REMOVE_RECURSE ${BINARY_DIR}/zip)
file(MAKE_DIRECTORY ${folder})
file(GLOB portraits ${BINARY_DIR}/stage/r[1-6][1-8].pcx)
foreach(file tavmain.exe mab.exe tav1.txt tav.txt tav.doc)
  list(APPEND files ${BINARY_DIR}/stage/${file})
endforeach()
file(COPY ${files} ${portraits} DESTINATION ${folder})
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip --mtime=2000-01-01 tav
                WORKING_DIRECTORY ${BINARY_DIR}/zip RESULT_VARIABLE packed)
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "Could not write ${ZIP}")
endif()
file(SIZE ${ZIP} size)
message(STATUS "${ZIP}: ${size} bytes")
