# The Windows backends: console text screen and keys, the presenter's GDI window, waveOut
# tones, child programs, the printer and the POSIX calls mingw-w64 lacks.
target_sources(tav_platform PRIVATE win32/child_program.cpp win32/printer.cpp win32/posix_shim.cpp)
target_link_libraries(tav_platform PUBLIC winspool gdi32)

# What both backends share: the key tables and the tones.
add_library(tav_win32_input STATIC win32/key_map.cpp win32/tones.cpp)
target_link_libraries(tav_win32_input PUBLIC tav_platform tav_common winmm)

add_library(tav_win32_console STATIC win32/console.cpp win32/start_folder.cpp)
target_link_libraries(tav_win32_console PUBLIC tav_win32_input shell32)

add_library(tav_win32_window STATIC win32/gdi_window.cpp)
target_link_libraries(tav_win32_window PUBLIC tav_win32_input gdi32 user32)

# What each program's main installs: the same entry points as the terminal and SDL2 backends.
add_library(tav_shell_backend INTERFACE)
target_link_libraries(tav_shell_backend INTERFACE tav_win32_console)
add_library(tav_presenter_backend INTERFACE)
target_link_libraries(tav_presenter_backend INTERFACE tav_win32_window)

# The headless backend of the tests, its PNG pictures written without libpng.
target_sources(tav_headless PRIVATE headless/headless_graphics.cpp win32/png_file.cpp)
