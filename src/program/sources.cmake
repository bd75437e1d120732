# program-wide records: what lives from the frame's creation to the end of the program
list(APPEND CORE_SOURCES
    program/program_settings.h
    program/program_settings.cpp
    program/recent_files.h
    program/recent_files.cpp
    program/account_open_request.h
    program/account_open_request.cpp
    program/commands.h
    program/menus.h
    program/menus.cpp
    program/program.h
    program/column_widths.h
    program/frame_context.h
    program/comment_list.h
    program/comment_list.cpp
    program/program_files.h
    program/program_files.cpp
)
list(APPEND CORE_SOURCES
    program/new_account_form.h
    program/new_account_form.cpp
)
