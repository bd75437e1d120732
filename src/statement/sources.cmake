list(APPEND CORE_SOURCES
    statement/statement.h
    statement/account_side_file.h
)
