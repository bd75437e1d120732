# entry subsystem
list(APPEND CORE_SOURCES
    entry/customize_comments_form.h
    entry/customize_comments_form.cpp
)
list(APPEND UI_SOURCES
    entry/customize_comments_dialog.h
    entry/customize_comments_dialog.cpp
)
list(APPEND CORE_SOURCES
    entry/entry_session.h
)
list(APPEND CORE_SOURCES
    entry/entry_form.h
    entry/entry_form.cpp
)
list(APPEND UI_SOURCES
    entry/entry_dialog.h
    entry/entry_dialog.cpp
)
list(APPEND CORE_SOURCES
    entry/entry_series.h
    entry/entry_series.cpp
)
