# shell subsystem
