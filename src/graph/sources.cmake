# graph subsystem
