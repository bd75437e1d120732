list(APPEND CORE_SOURCES
    platform/host.h
    platform/date.h
    platform/canvas.h
    platform/canvas.cpp
)
list(APPEND UI_SOURCES
    platform/qt_host.h
    platform/qt_host.cpp
    platform/qt_canvas.h
    platform/qt_canvas.cpp
    platform/qt_text.h
    platform/qt_text.cpp
    platform/qt_ansi_validator.h
    platform/qt_ansi_validator.cpp
    platform/qt_dialog_parts.h
    platform/qt_dialog_parts.cpp
    platform/qt_announce.h
    platform/qt_announce.cpp
    platform/qt_named_combo.h
    platform/qt_named_combo.cpp
    platform/qt_contrast.h
    platform/qt_contrast.cpp
    platform/qt_readonly_table.h
    platform/qt_readonly_table.cpp
    platform/qt_leave_check.h
    platform/qt_leave_check.cpp
    platform/qt_resources.h
    platform/qt_resources.cpp
    platform/qt_busy.cpp
    platform/qt_unix_signals.h
    platform/qt_unix_signals.cpp
)
list(APPEND CORE_SOURCES
    platform/ansi_text.h
    platform/ansi_text.cpp
)
