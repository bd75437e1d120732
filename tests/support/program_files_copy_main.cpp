// A running copy of the program in miniature, for the tests of two copies in one data folder:
// reads the program-wide files of the folder named on its command line as the frame does, then
// takes commands from its standard input, one a line, and answers each with a line.
//   reminder TEXT   adds a reminder (the 10th, due the 15th)
//   comment TEXT    puts a comment first
//   uncomment TEXT  deletes the first comment of that text
//   gray            turns the gray print background on
//   open PATH       enters an account file in the recent files
//   save            writes the files as the exit does
#include "program/program.h"
#include "program/program_files.h"

#include <iostream>
#include <string>

int main(int argc, char* argv[]) {
    if (argc != 2)
        return 2;
    corvane::Program program;
    program.configDirectory = std::string(argv[1]) + "/";
    corvane::LoadProgramFiles(program);
    corvane::LoadProgramReminders(program);
    std::cout << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::size_t space = line.find(' ');
        const std::string command = line.substr(0, space);
        const std::string text = space == std::string::npos ? "" : line.substr(space + 1);
        if (command == "reminder") {
            corvane::Reminders r;
            r.remindMonth = "5";
            r.remindDay = "10";
            r.remindYear = "2026";
            r.dueMonth = "5";
            r.dueDay = "15";
            r.dueYear = "2026";
            r.amount = ".";
            r.description = text;
            program.reminders.reminderList.Insert(0, r);
        } else if (command == "comment") {
            program.comments.InsertFirst(text);
        } else if (command == "uncomment") {
            for (std::int32_t p = 1; p <= program.comments.count(); ++p)
                if (program.comments.Get(p).view() == text) {
                    program.comments.Remove(p);
                    break;
                }
        } else if (command == "gray") {
            program.settings.printGrayBackground = true;
        } else if (command == "open") {
            program.recentFiles.EnterFile(text.substr(text.rfind('/') + 1), text);
        } else if (command == "save") {
            if (!corvane::SaveProgramFiles(program))
                std::cout << "failed ";
        } else {
            std::cout << "unknown ";
        }
        std::cout << "done" << std::endl;
    }
    return 0;
}
