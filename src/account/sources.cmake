# account subsystem
list(APPEND CORE_SOURCES
    account/account_state.h
    account/account_state.cpp
    account/register_layout.h
    account/register_layout.cpp
    account/scrolling.h
    account/scrolling.cpp
)
list(APPEND UI_SOURCES
    account/account_window.h
    account/account_window.cpp
)
