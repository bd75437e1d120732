/*
 * Drives the Qt dialog that edits the list of comments, on screen and through its form, checking
 * labels, buttons, typed-text filtering and the list actions against the CommentList being edited.
 * Each test builds an Open: a ScriptedHost that records messages and help requests, a CommentList,
 * the form over both, and the dialog, shown and activated. Controls are found by object names of
 * the form "id<n>". The last test runs the dialog modally through RunCustomizeCommentsDialog. A
 * zero-delay timer acts inside that modal loop and must end it.
 */
#include "entry/customize_comments_dialog.h"

#include "entry/customize_comments_form.h"
#include "program/comment_list.h"
#include "support/scripted_host.h"
#include "support/test_app.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::ScriptedHost;

namespace {

using Texts = std::vector<std::string>;

void EnsureApplication() {
    corvane::test::TestApp();
}

// Controls are found by object name "id" plus the number; a missing one fails the test with that
// number in the message.
template <typename T> T* Control(QWidget* dialog, int id) {
    T* control = dialog->findChild<T*>(QStringLiteral("id%1").arg(id));
    EXPECT_NE(control, nullptr) << id;
    return control;
}

// Types any characters, as a keyboard layout would; QTest's helpers know only ASCII.
void Type(QWidget* widget, const QString& text) {
    // Each character goes out as a press and a release whose text is that character and whose key
    // is unknown, so the edit filters it as it would typed input.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

QStringList Shown(QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// A dialog on screen with its form, as the entry dialog would open it.
struct Open {
    // The form holds host and comments by reference, so they are declared, and therefore built,
    // before it; the dialog is made last, in the constructor.
    ScriptedHost host;
    CommentList comments;
    CustomizeCommentsForm form{host, comments};
    std::unique_ptr<CustomizeCommentsDialog> dialog;

    explicit Open(const Texts& texts = {}) {
        EnsureApplication();
        for (const std::string& t : texts)
            comments.Append(t);
        // The comments are appended before the dialog exists, so it shows them as soon as it is
        // built.
        dialog = std::make_unique<CustomizeCommentsDialog>(form);
        dialog->show();
        // Activating the window lets QTest's key clicks reach the focused edit.
        QApplication::setActiveWindow(dialog.get());
    }
    QLineEdit* edit() { return Control<QLineEdit>(dialog.get(), 222); }
    QListWidget* list() { return Control<QListWidget>(dialog.get(), 221); }
    void click(int id) { Control<QPushButton>(dialog.get(), id)->click(); }
};

} // namespace

TEST(CustomizeCommentsDialog, ShowsTheTemplateAndTheComments) {
    Open o({"Food", "Rent"});
    EXPECT_EQ(o.dialog->windowTitle(), "Customize Comments");
    const std::pair<int, const char*> buttons[] = {{1, "&Add"},   {220, "&Delete"},
                                                   {223, "&Top"}, {224, "A&lphabetize"},
                                                   {2, "&Ok"},    {225, "&Help"}};
    for (auto [id, label] : buttons)
        EXPECT_EQ(Control<QPushButton>(o.dialog.get(), id)->text(), label);
    // Add is the default button, so Return in the edit adds the comment, as the next test relies
    // on.
    EXPECT_TRUE(Control<QPushButton>(o.dialog.get(), 1)->isDefault());
    QStringList labels;
    for (QLabel* l : o.dialog->findChildren<QLabel*>())
        labels << l->text();
    EXPECT_TRUE(labels.contains("New Comment"));
    EXPECT_TRUE(labels.contains("Existing Comments"));
    EXPECT_EQ(Shown(o.list()), (QStringList{"Food", "Rent"}));
}

TEST(CustomizeCommentsDialog, EnterAddsTheTypedComment) {
    Open o;
    o.edit()->setFocus();
    // Return adds "Rent" and the Add button then adds "Food"; each new comment goes first, giving
    // Food, Rent, and the dialog stays open afterwards.
    QTest::keyClicks(o.edit(), "Rent");
    QTest::keyClick(o.edit(), Qt::Key_Return);
    QTest::keyClicks(o.edit(), "Food");
    o.click(1);
    EXPECT_EQ(o.comments.texts(), (Texts{"Food", "Rent"}));
    EXPECT_EQ(Shown(o.list()), (QStringList{"Food", "Rent"}));
    EXPECT_TRUE(o.edit()->text().isEmpty());
    EXPECT_TRUE(o.dialog->isVisible());
}

TEST(CustomizeCommentsDialog, RefusesCharactersWithoutAWindowsByte) {
    Open o;
    // Ω has no Windows byte and is dropped as it is typed; é and € are kept, stored as the single
    // bytes \xe9 and \x80, and shown decoded again in the list.
    Type(o.edit(), QString::fromUtf8("Caf\u00e9 \u03a9\u20ac"));
    EXPECT_EQ(o.edit()->text(), QString::fromUtf8("Caf\u00e9 \u20ac"));
    o.click(1);
    EXPECT_EQ(o.comments.texts(), Texts{"Caf\xe9 \x80"});
    EXPECT_EQ(Shown(o.list()), QStringList{QString::fromUtf8("Caf\u00e9 \u20ac")});
}

TEST(CustomizeCommentsDialog, DeleteTopAndAlphabetizeUseTheSelectedLine) {
    Open o({"b", "C", "a"});
    // Row 1 is "C"; deleting it refills the list, which leaves nothing selected, so the following
    // Top is refused with "Need to Choose".
    o.list()->setCurrentRow(1);
    o.click(220);
    EXPECT_EQ(o.comments.texts(), (Texts{"b", "a"}));
    EXPECT_EQ(Shown(o.list()), (QStringList{"b", "a"}));
    EXPECT_TRUE(o.list()->selectedItems().isEmpty());

    o.click(223); // nothing selected
    EXPECT_EQ(o.host.captions(), std::vector<std::string>{"Need to Choose"});
    EXPECT_EQ(o.comments.texts(), (Texts{"b", "a"}));

    o.list()->setCurrentRow(1);
    o.click(223);
    EXPECT_EQ(Shown(o.list()), (QStringList{"a", "b"}));

    // "B" goes into the CommentList without the dialog; Alphabetize sorts the list itself and
    // refills the view, and capitals sort before lower case, giving B, a, b.
    o.comments.Append("B");
    o.click(224);
    EXPECT_EQ(o.comments.texts(), (Texts{"B", "a", "b"}));
    EXPECT_EQ(Shown(o.list()), (QStringList{"B", "a", "b"}));
}

TEST(CustomizeCommentsDialog, HelpAsksForTopic500) {
    Open o;
    o.click(225);
    EXPECT_EQ(o.host.helpTopics, std::vector<int>{500});
    EXPECT_TRUE(o.dialog->isVisible());
}

TEST(CustomizeCommentsDialog, EscapeAndOkCloseTheModalDialogKeepingTheChanges) {
    EnsureApplication();
    for (bool escape : {true, false}) {
        ScriptedHost host;
        CommentList comments;
        // The timer fires once the modal loop in RunCustomizeCommentsDialog is running; the lambda
        // types and adds "Rent", then closes by Escape or by OK.
        QTimer::singleShot(0, [escape] {
            QWidget* d = QApplication::activeModalWidget();
            if (!d) {
                ADD_FAILURE() << "no modal dialog";
                // With no modal dialog up, any window named CustomizeDialog is closed so the run
                // returns instead of waiting for ever.
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->objectName() == "CustomizeDialog")
                        w->close();
                return;
            }
            EXPECT_EQ(d->objectName(), "CustomizeDialog");
            QTest::keyClicks(Control<QLineEdit>(d, 222), "Rent");
            Control<QPushButton>(d, 1)->click();
            if (escape)
                QTest::keyClick(d, Qt::Key_Escape);
            else
                Control<QPushButton>(d, 2)->click();
            if (d->isVisible()) {
                ADD_FAILURE() << "still open";
                d->close();
            }
        });
        RunCustomizeCommentsDialog(nullptr, host, comments);
        // Escape does not undo what was added: both ways leave "Rent" in the list.
        EXPECT_EQ(comments.texts(), Texts{"Rent"});
    }
}
