# The build-time tools of a cross build, compiled for the build machine by its own compiler
# and known here by their usual target names.
include(ExternalProject)
set(TAV_HOST_TOOLS psf_to_table utf8_to_cp866 make_portraits make_icon)
set(host_dir ${PROJECT_BINARY_DIR}/host-tools)
set(host_programs)
foreach(tool ${TAV_HOST_TOOLS})
  list(APPEND host_programs ${host_dir}/tools/${tool})
endforeach()

# The environment's cross compiler must not reach the inner build.
ExternalProject_Add(tav_host_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${host_dir}
  CMAKE_COMMAND ${CMAKE_COMMAND} -E env --unset=CC --unset=CXX ${CMAKE_COMMAND}
  CMAKE_ARGS -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAV_HOST_TOOLS_ONLY=ON -DTAV_TESTS=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${host_dir} --target ${TAV_HOST_TOOLS}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${host_programs}
  USES_TERMINAL_BUILD ON)

foreach(tool ${TAV_HOST_TOOLS})
  add_executable(${tool} IMPORTED GLOBAL)
  # They run directly, never through the emulator that runs the Windows programs.
  set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION ${host_dir}/tools/${tool}
                                           CROSSCOMPILING_EMULATOR "")
  add_dependencies(${tool} tav_host_tools)
endforeach()
