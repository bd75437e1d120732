# audit subsystem
list(APPEND CORE_SOURCES
    audit/audit_searches.h
    audit/audit_searches.cpp
    audit/audit_form.h
    audit/audit_form.cpp
)
list(APPEND UI_SOURCES
    audit/audit_dialog.h
    audit/audit_dialog.cpp
)
