# reconcile subsystem
list(APPEND CORE_SOURCES
    reconcile/reconcile_start_form.h
    reconcile/reconcile_start_form.cpp
    reconcile/reconcile_form.h
    reconcile/reconcile_form.cpp
    reconcile/reconcile_undo.h
    reconcile/reconcile_undo.cpp
)
list(APPEND UI_SOURCES
    reconcile/reconcile_start_dialog.h
    reconcile/reconcile_start_dialog.cpp
    reconcile/reconcile_dialog.h
    reconcile/reconcile_dialog.cpp
)
