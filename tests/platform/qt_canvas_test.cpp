#include "platform/qt_canvas.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "support/test_app.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {
QApplication& App() {
    return corvane::test::TestApp();
}
} // namespace

TEST(QtCanvas, MetricsComeFromTheFont) {
    App();
    QImage image(200, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QtCanvas canvas(painter);
    QFontMetrics metrics(painter.font());
    EXPECT_EQ(canvas.fontHeight(), metrics.height());
    EXPECT_EQ(canvas.charAdvance('W'), metrics.horizontalAdvance('W'));
    EXPECT_EQ(TextWidth(canvas, "Wi"),
              metrics.horizontalAdvance('W') + metrics.horizontalAdvance('i'));
    // The widest character is one of the 8-bit set, not the font's overall maximum.
    int widest = canvas.widestChar();
    EXPECT_GE(widest, canvas.charAdvance('W'));
    EXPECT_GE(widest, canvas.charAdvance('M'));
    EXPECT_LE(widest, 4 * metrics.averageCharWidth());
}

TEST(QtCanvas, DrawsTextLinesAndInversion) {
    App();
    QImage image(200, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QtCanvas canvas(painter);
        canvas.setBackgroundMode(BackgroundMode::Transparent);
        canvas.textOut(2, 2, "Deposit");
        canvas.line(0, 40, 200, 40, Pen{Colour{200, 0, 0}, 1, LineStyle::Solid});
        canvas.invertRect(Rect{150, 0, 200, 20});
    }
    int dark = 0;
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 30; ++y)
            dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 10) << "text was drawn";
    EXPECT_EQ(image.pixelColor(10, 40), QColor(200, 0, 0));
    EXPECT_EQ(image.pixelColor(160, 10), QColor(Qt::black)) << "white inverted to black";
}

TEST(QtCanvas, FramesAndRightAlignedTextStayInsideTheirRectangles) {
    App();
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QtCanvas canvas(painter);
        canvas.frameRect(Rect{0, 0, 120, 40}, Pen{});
        canvas.setBackgroundMode(BackgroundMode::Transparent);
        canvas.rightText(Rect{2, 5, 100, 5 + canvas.fontHeight()}, "88.50");
    }
    for (QPoint corner : {QPoint(0, 0), QPoint(119, 0), QPoint(0, 39), QPoint(119, 39)})
        EXPECT_EQ(image.pixelColor(corner), QColor(Qt::black)) << corner.x() << "," << corner.y();
    int rightmost = 0, leftmost = 120;
    for (int x = 1; x < 119; ++x)
        for (int y = 1; y < 39; ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                rightmost = std::max(rightmost, x);
                leftmost = std::min(leftmost, x);
            }
    EXPECT_LT(rightmost, 100);
    EXPECT_GT(rightmost, 90) << "against the right edge";
    EXPECT_GT(leftmost, 40);
}
