# shell subsystem
list(APPEND CORE_SOURCES
    shell/program_settings.h
    shell/program_settings.cpp
    shell/settings_forms.h
    shell/settings_forms.cpp
)
list(APPEND UI_SOURCES
    shell/settings_dialog.h
    shell/settings_dialog.cpp
)
list(APPEND CORE_SOURCES
    shell/recent_files.h
    shell/recent_files.cpp
    shell/new_account_form.h
    shell/new_account_form.cpp
    shell/account_open_request.h
    shell/account_open_request.cpp
)
list(APPEND UI_SOURCES
    shell/new_account_dialog.h
    shell/new_account_dialog.cpp
)
list(APPEND CORE_SOURCES
    shell/commands.h
    shell/menus.h
    shell/menus.cpp
    shell/program.h
    shell/frame_context.h
)
list(APPEND UI_SOURCES
    shell/frame_window.h
    shell/frame_window.cpp
    shell/about_dialog.h
    shell/about_dialog.cpp
    shell/command_line.h
    shell/command_line.cpp
)
