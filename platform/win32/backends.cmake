# The Windows backends: console text screen and keys, the presenter's GDI window, waveOut
# tones, child programs, the printer, the date, and files in binary mode.
target_sources(tav_platform PRIVATE win32/child_program.cpp win32/printer.cpp win32/system_date.cpp win32/standard_output.cpp
                                    win32/binary_mode.cpp)
target_link_libraries(tav_platform PUBLIC winspool gdi32)

# What both window backends share: the key tables.
add_library(tav_win32_keys STATIC win32/key_map.cpp)
target_link_libraries(tav_win32_keys PUBLIC tav_platform tav_common)

add_library(tav_win32_tones STATIC win32/tones.cpp)
target_link_libraries(tav_win32_tones PUBLIC tav_platform winmm)

add_library(tav_win32_console STATIC win32/console.cpp win32/start_folder.cpp)
target_link_libraries(tav_win32_console PUBLIC tav_win32_keys shell32)

add_library(tav_win32_window STATIC win32/gdi_window.cpp)
target_link_libraries(tav_win32_window PUBLIC tav_win32_keys gdi32 user32)

# What each program's main installs (platform/backends.h).
add_library(tav_shell_backend INTERFACE)
target_link_libraries(tav_shell_backend INTERFACE tav_win32_console tav_win32_tones)
add_library(tav_presenter_backend INTERFACE)
target_link_libraries(tav_presenter_backend INTERFACE tav_win32_window tav_win32_tones)

