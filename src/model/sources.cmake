list(APPEND CORE_SOURCES
    model/fixed_text.h
    model/dates.h
    model/ansi_text.h
    model/ansi_text.cpp
    model/dates.cpp
    model/entry.h
    model/entry.cpp
    model/dll.h
    model/money.h
    model/money.cpp
    model/text_stream.h
    model/text_stream.cpp
    model/atomic_file.h
    model/atomic_file.cpp
    model/scramble.h
    model/scramble.cpp
    model/account_file.h
    model/account_file.cpp
    model/sort.h
    model/sort.cpp
    model/clipboard_format.h
    model/clipboard_format.cpp
    model/password_forms.h
    model/password_forms.cpp
)
list(APPEND UI_SOURCES
    model/password_dialog.h
    model/password_dialog.cpp
)
list(APPEND CORE_SOURCES
    model/exchange_order.h
    model/exchange_order.cpp
)
