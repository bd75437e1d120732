list(APPEND CORE_SOURCES
    statement/statement.h
    statement/account_side_file.h
    statement/account_side_file.cpp
    statement/sha256.h
    statement/sha256.cpp
    statement/import_key.h
    statement/import_key.cpp
    statement/import_entry.h
    statement/import_entry.cpp
    statement/statement_match.h
    statement/statement_match.cpp
    statement/import_preview_form.h
    statement/import_preview_form.cpp
)
list(APPEND UI_SOURCES
    statement/import_preview_dialog.h
    statement/import_preview_dialog.cpp
)
