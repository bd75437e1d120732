# account subsystem
list(APPEND CORE_SOURCES
    account/account_state.h
    account/account_state.cpp
    account/account_guard.h
    account/account_guard.cpp
    account/register_columns.h
    account/register_columns.cpp
    account/register_layout.h
    account/register_layout.cpp
    account/register_table.h
    account/register_table.cpp
    account/scrolling.h
    account/scrolling.cpp
    account/print_driver.h
    account/print_driver.cpp
    account/recovery_file.h
    account/recovery_file.cpp
    account/version_restore.h
    account/version_restore.cpp
    account/versions_form.h
    account/versions_form.cpp
)
list(APPEND UI_SOURCES
    account/versions_dialog.h
    account/versions_dialog.cpp
    account/account_window.h
    account/account_window.cpp
    account/qt_register_accessible.h
    account/qt_register_accessible.cpp
    account/print_box_dialog.h
    account/print_box_dialog.cpp
)
list(APPEND CORE_SOURCES
    account/editing.h
    account/editing.cpp
    account/statement_import.h
    account/statement_import.cpp
    account/purge_form.h
    account/purge_form.cpp
    account/starting_balance_form.h
    account/starting_balance_form.cpp
)
list(APPEND UI_SOURCES
    account/purge_dialog.h
    account/purge_dialog.cpp
    account/starting_balance_dialog.h
    account/starting_balance_dialog.cpp
)
list(APPEND UI_SOURCES
    account/password_dialog.h
    account/password_dialog.cpp
)
list(APPEND CORE_SOURCES
    account/audit_command.h
    account/audit_command.cpp
    account/reconcile_command.h
    account/reconcile_command.cpp
)
