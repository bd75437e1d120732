# account subsystem
