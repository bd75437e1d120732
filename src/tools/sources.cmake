# tools subsystem
list(APPEND CORE_SOURCES
    tools/calendar_form.h
    tools/calendar_form.cpp
    tools/calculator_form.h
    tools/calculator_form.cpp
    tools/what_if_form.h
    tools/what_if_form.cpp
)
list(APPEND UI_SOURCES
    tools/qt_tool_window.h
    tools/qt_tool_window.cpp
    tools/calendar_dialog.h
    tools/calendar_dialog.cpp
    tools/calc_dialog.h
    tools/calc_dialog.cpp
    tools/what_if_dialog.h
    tools/what_if_dialog.cpp
)
