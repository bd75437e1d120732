# entry subsystem
