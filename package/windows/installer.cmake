# The Windows distribution: the zip's folder and tav-windows.zip (scripts/assemble-windows-zip
# .cmake), and from that folder the installer tav-setup-VERSION.exe, made by NSIS (Debian's
# package nsis), both in the build folder; make windows copies them to the top.
# Each program's icon and version resource.
enable_language(RC)
foreach(program tavmain mab tavtool)
  set(name ${program})
  if(program STREQUAL "tavmain")
    set(description "Тест Сонди: оболочка психолога")
  elseif(program STREQUAL "mab")
    set(description "Тест Сонди: показ портретов")
  else()
    set(description "Тест Сонди: база обследований из командной строки")
  endif()
  set(resources ${PROJECT_BINARY_DIR}/resources/${program}.rc)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/program.rc.in ${resources} @ONLY)
  target_sources(${program} PRIVATE ${resources})
  set_source_files_properties(${resources} TARGET_DIRECTORY ${program} PROPERTIES
                              OBJECT_DEPENDS ${TAV_ICON_FILE})
  add_dependencies(${program} tav_icons)
endforeach()

set(TAV_WINDOWS_ZIP ${PROJECT_BINARY_DIR}/tav-windows.zip)
set(TAV_WINDOWS_SETUP ${PROJECT_BINARY_DIR}/tav-setup-${PROJECT_VERSION}.exe)

# Assembled at every build, since the entries' date is the last commit's; the zip is replaced
# only when it comes out different, and only then is the installer made again.
add_custom_target(windows-zip ALL
  COMMAND ${CMAKE_COMMAND} -DBINARY_DIR=${PROJECT_BINARY_DIR} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
          -DZIP=${TAV_WINDOWS_ZIP} -P ${PROJECT_SOURCE_DIR}/scripts/assemble-windows-zip.cmake
  BYPRODUCTS ${TAV_WINDOWS_ZIP}
  VERBATIM)
add_dependencies(windows-zip tavmain mab tavtool tav_data tav_portraits tav_document_fonts)

find_program(TAV_MAKENSIS makensis)
if(NOT TAV_MAKENSIS)
  message(STATUS "makensis is missing (package nsis): the Windows installer is not made")
  return()
endif()
# makensis crashes reading UTF-8 input in the C locale (a machine with no LANG set).
add_custom_command(
  OUTPUT ${TAV_WINDOWS_SETUP}
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 ${TAV_MAKENSIS} -V2 -INPUTCHARSET UTF8 -DVERSION=${PROJECT_VERSION}
          -DFILES=${PROJECT_BINARY_DIR}/zip/tav -DOUTFILE=${TAV_WINDOWS_SETUP}
          -DICON=${TAV_ICON_FILE} ${CMAKE_CURRENT_LIST_DIR}/tav.nsi
  DEPENDS ${TAV_WINDOWS_ZIP} ${CMAKE_CURRENT_LIST_DIR}/tav.nsi ${TAV_ICON_FILE}
  VERBATIM)
add_custom_target(windows-installer ALL DEPENDS ${TAV_WINDOWS_SETUP})
add_dependencies(windows-installer windows-zip)
