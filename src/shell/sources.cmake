# shell subsystem
list(APPEND CORE_SOURCES
    shell/settings_forms.h
    shell/settings_forms.cpp
)
list(APPEND UI_SOURCES
    shell/settings_dialog.h
    shell/settings_dialog.cpp
    shell/version_settings_dialog.h
    shell/version_settings_dialog.cpp
)
list(APPEND UI_SOURCES
    shell/new_account_dialog.h
    shell/new_account_dialog.cpp
)
list(APPEND CORE_SOURCES
    shell/window_placement.h
    shell/window_placement.cpp
)
list(APPEND UI_SOURCES
    shell/frame_window.h
    shell/frame_window.cpp
    shell/qt_shortcut_menu.h
    shell/qt_shortcut_menu.cpp
    shell/about_dialog.h
    shell/about_dialog.cpp
    shell/qt_command_line.h
    shell/qt_command_line.cpp
)
