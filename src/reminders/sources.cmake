# reminders subsystem
list(APPEND CORE_SOURCES
    reminders/reminder_dates.h
    reminders/reminder_dates.cpp
    reminders/reminder_file.h
    reminders/reminder_file.cpp
    reminders/reminders_form.h
    reminders/reminders_form.cpp
    reminders/add_reminders_form.h
    reminders/add_reminders_form.cpp
)
list(APPEND UI_SOURCES
    reminders/reminders_dialog.h
    reminders/reminders_dialog.cpp
    reminders/add_reminders_dialog.h
    reminders/add_reminders_dialog.cpp
)
list(APPEND CORE_SOURCES
    reminders/reminder.h
    reminders/reminder.cpp
    reminders/reminder_merge.h
    reminders/reminder_merge.cpp
)
