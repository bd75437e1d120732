# corvane-cli: the core alone, no Qt.
list(APPEND CLI_SOURCES
    cli/cli_host.h
    cli/cli_host.cpp
    cli/output.h
    cli/output.cpp
    cli/cli_options.h
    cli/cli_options.cpp
    cli/cli_password.h
    cli/cli_password.cpp
    cli/register_printer.h
    cli/register_printer.cpp
    cli/cli_commands.h
    cli/cli_commands.cpp
    cli/main.cpp
)
