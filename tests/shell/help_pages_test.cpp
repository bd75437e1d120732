/*
 * Checks the help pages built into the Qt resources. The contents page must load and be non-empty,
 * and each listed topic needs its own page with a heading, a link back to the contents, and a link
 * to it from the contents. A second test checks the wording of one page.
 */
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

// The resources live in the static UI library and are registered only when asked for. (The
// macro must stand outside any namespace.)
static void InitResources() {
    Q_INIT_RESOURCE(corvane);
}

namespace {

// Returns an empty string when the resource cannot be opened, so a missing page shows up as a
// failed isEmpty() or contains() check rather than as an error.
QString Read(const QString& name) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

const std::vector<int> kTopics = {100, 150, 200, 250, 300, 350, 450, 500,
                                  550, 600, 650, 700, 800, 900, 950};

} // namespace

TEST(HelpPages, EveryTopicHasAPageLinkedFromTheContents) {
    InitResources();
    const QString contents = Read(QStringLiteral(":/help/contents.html"));
    ASSERT_FALSE(contents.isEmpty());
    for (int topic : kTopics) {
        const QString page = QStringLiteral("topic_%1.html").arg(topic);
        // The page is checked for existence separately, so a missing page is reported as such and
        // not only as absent text.
        EXPECT_TRUE(QFile::exists(":/help/" + page)) << topic;
        const QString text = Read(":/help/" + page);
        EXPECT_TRUE(text.contains("<h1>")) << topic;
        EXPECT_TRUE(text.contains("href=\"contents.html\"")) << topic;
        EXPECT_TRUE(contents.contains("href=\"" + page + "\"")) << topic;
    }
}

TEST(HelpPages, ThePasswordPageSaysItIsNotEncryption) {
    InitResources();
    const QString text = Read(QStringLiteral(":/help/topic_650.html"));
    EXPECT_TRUE(text.contains("casual eyes")) << text.toStdString();
    EXPECT_TRUE(text.contains("not encryption")) << text.toStdString();
}
