/*
 * Checks that FilesFromCommandLine turns program arguments into files to open. Each path is made
 * absolute against the current directory with its bytes kept, and its title is the file name.
 */
#include "shell/qt_command_line.h"

#include "support/test_app.h"
#include "support/test_data.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::TempDir;

TEST(CommandLine, NamedFilesAreMadeAbsoluteAndKeepTheirBytes) {
    corvane::test::TestApp();
    TempDir dir;
    const QString before = QDir::currentPath();
    // Moves into a temporary directory so relative arguments resolve to a known absolute path; the
    // old directory is restored at the end.
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.path().string())));
    const std::string here = QDir::currentPath().toStdString();

    struct Case {
        QStringList arguments;
        std::vector<std::string> paths;
        std::vector<std::string> titles;
    };
    // The first argument is the program name and is never a file. An empty argument yields no file
    // either.
    const Case cases[] = {
        {{"corvane"}, {}, {}},
        {{"corvane", "/a b/Épargne.cor"}, {"/a b/Épargne.cor"}, {"Épargne.cor"}},
        {{"corvane", "sub/x.cor", "y.cor"},
         {here + "/sub/x.cor", here + "/y.cor"},
         {"x.cor", "y.cor"}},
        // Options Qt left alone are no files; after "--" everything is.
        {{"corvane", "-unknown", "", "--", "-odd.cor"}, {here + "/-odd.cor"}, {"-odd.cor"}},
        // Titles are file names too: the file system's bytes, whatever the characters.
        {{"corvane", "/k/Ωmega.cor"}, {"/k/Ωmega.cor"}, {"Ωmega.cor"}},
    };
    for (const Case& c : cases) {
        const std::vector<FileChoice> files = FilesFromCommandLine(c.arguments);
        std::vector<std::string> paths, titles;
        for (const FileChoice& f : files) {
            paths.push_back(f.path);
            titles.push_back(f.title);
        }
        EXPECT_EQ(paths, c.paths) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(titles, c.titles) << c.arguments.join(' ').toStdString();
    }
    QDir::setCurrent(before);
}
