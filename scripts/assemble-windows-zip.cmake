# Packs BINARY_DIR/stage into ZIP: one folder "tav" with the three programs, the text bases,
# the description, the demo portraits, the documents' fonts, ЧИТАЙТЕ.txt and the licence, as an examiner unpacks and
# starts it on Windows; the installer is made from the same folder. Every entry is dated by
# the last commit, so the same commit gives the same zip.
set(folder ${BINARY_DIR}/zip/tav)
file(REMOVE_RECURSE ${BINARY_DIR}/zip)
file(MAKE_DIRECTORY ${folder})
file(GLOB portraits ${BINARY_DIR}/stage/r[1-6][1-8].pcx)
foreach(file tavmain.exe mab.exe tavtool.exe tav1.txt tav.txt tav.doc)
  list(APPEND files ${BINARY_DIR}/stage/${file})
endforeach()
file(COPY ${files} ${portraits} DESTINATION ${folder})
# The drawn documents' fonts and their licence, in the folder fonts beside the programs.
file(GLOB fonts ${BINARY_DIR}/stage/fonts/*.ttf)
file(COPY ${fonts} ${BINARY_DIR}/stage/fonts/LICENSE.txt DESTINATION ${folder}/fonts)

# Texts for Notepad: CRLF line ends, and UTF-8 marked by its byte order mark.
function(windows_text source target)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${target} "${text}")
endfunction()
windows_text(${SOURCE_DIR}/package/windows/readme.txt ${folder}/ЧИТАЙТЕ.txt)
windows_text(${SOURCE_DIR}/LICENSE ${folder}/LICENSE.txt)
# The PDF library built into the programs, and its notice.
windows_text(${SOURCE_DIR}/third_party/libharu/COPYING ${folder}/LICENSE-libharu.txt)

set(ENV{TZ} UTC)
execute_process(COMMAND git -C ${SOURCE_DIR} log -1 "--date=format-local:%Y-%m-%d %H:%M:%S"
                        --format=%cd
                OUTPUT_VARIABLE committed OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE dated ERROR_QUIET)
if(NOT dated EQUAL 0 OR committed STREQUAL "")
  message(STATUS "No commit to date the zip's entries by: dated 2000-01-01")
  set(committed "2000-01-01 00:00:00")
endif()
# The same bytes from the same files and commit, replaced only when different, so what is made
# from the zip is made again only then.
execute_process(COMMAND python3 ${SOURCE_DIR}/package/windows/pack_zip.py ${folder} ${ZIP}
                        ${committed}
                RESULT_VARIABLE packed)
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "Could not write ${ZIP}")
endif()
file(SIZE ${ZIP} size)
message(STATUS "${ZIP}: ${size} bytes, entries dated ${committed} UTC")
