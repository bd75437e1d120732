list(APPEND CORE_SOURCES
    export/export_text.h
    export/export_text.cpp
    export/account_export.h
    export/account_export.cpp
    export/export_file.h
    export/export_file.cpp
    export/export_command.h
    export/export_command.cpp
)
