# reminders subsystem
