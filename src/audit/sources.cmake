# audit subsystem
