/*
 * Tests QtCanvas, which draws through a QPainter onto a QImage, by reading the painted pixels
 * back. Metrics are compared with QFontMetrics built from the painter's own font. Lines, frames,
 * inversion and right-aligned text are checked at chosen pixels or by scanning for dark pixels.
 * The longest test checks that text drawn at a point matches Qt's box layout pixel for pixel, and
 * that the painter's pen is left as the calls require. Each test paints inside a scope and reads
 * pixels only after the painter has ended.
 */
#include "platform/qt_canvas.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "support/test_app.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {
// Each test calls this first, so an application object exists before any font, painter or image
// work.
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
    // The expected values come from the very font the canvas reads from the painter, so the two
    // cannot differ by font choice.
    QFontMetrics metrics(painter.font());
    EXPECT_EQ(canvas.fontHeight(), metrics.height());
    EXPECT_EQ(canvas.charAdvance('W'), metrics.horizontalAdvance('W'));
    // Width of a string is expected to be the plain sum of its characters' advances, with nothing
    // added or taken off between W and i.
    EXPECT_EQ(TextWidth(canvas, "Wi"),
              metrics.horizontalAdvance('W') + metrics.horizontalAdvance('i'));
    // The widest character is one of the 8-bit set, not the font's overall maximum.
    int widest = canvas.widestChar();
    // The two lower bounds use wide letters; the upper bound of four average widths fails if some
    // far wider glyph is counted.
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
        // With a transparent background the text paints only its glyphs, so the dark-pixel count
        // below sees glyphs alone.
        canvas.setBackgroundMode(BackgroundMode::Transparent);
        canvas.textOut(2, 2, "Deposit");
        canvas.line(0, 40, 200, 40, Pen{Colour{200, 0, 0}, 1, LineStyle::Solid});
        // This rectangle covers the pixel (160, 10) checked below, which starts white.
        canvas.invertRect(Rect{150, 0, 200, 20});
    }
    // Only the left 100x30 area is scanned: the red line at y 40 and the inverted strip from x 150
    // lie outside it, so dark pixels there come from the text.
    int dark = 0;
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 30; ++y)
            dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 10) << "text was drawn";
    // A one-pixel solid line must give the pen's exact colour at a pixel on it, with no blending.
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
        // The default pen is expected to be black and the frame to reach the last column and row,
        // 119 and 39.
        canvas.frameRect(Rect{0, 0, 120, 40}, Pen{});
        canvas.setBackgroundMode(BackgroundMode::Transparent);
        // The box runs from x 2 to 100 and is one font height tall, starting at y 5.
        canvas.rightText(Rect{2, 5, 100, 5 + canvas.fontHeight()}, "88.50");
    }
    for (QPoint corner : {QPoint(0, 0), QPoint(119, 0), QPoint(0, 39), QPoint(119, 39)})
        EXPECT_EQ(image.pixelColor(corner), QColor(Qt::black)) << corner.x() << "," << corner.y();
    // Rows and columns 0, 119 and 39 are skipped so the frame's own pixels do not count as text.
    int rightmost = 0, leftmost = 120;
    for (int x = 1; x < 119; ++x)
        for (int y = 1; y < 39; ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                rightmost = std::max(rightmost, x);
                leftmost = std::min(leftmost, x);
            }
    // Rightmost below 100 keeps the text inside the box; above 90 shows it sits at the right edge;
    // leftmost above 40 shows it did not start at the left.
    EXPECT_LT(rightmost, 100);
    EXPECT_GT(rightmost, 90) << "against the right edge";
    EXPECT_GT(leftmost, 40);
}

// Text on the screen is placed by its baseline instead of being laid out in a box: the pixels
// are the same as the box layout's, in several fonts, sizes and styles, with accented letters,
// in colour and after a line has set another pen; and the pen the painter had comes back.
TEST(QtCanvas, TextOnTheScreenDrawsTheSamePixelsAsTheBoxLayout) {
    App();
    const char* texts[] = {"Check (1043) ",
                           "1234.56",
                           "6/3/96",
                           "Uncleared Transfer from savings",
                           "Wj|g_q",
                           "Caf\xe9 cr\xe8me \xfc\xdf",
                           "Automatic Withdrawal"};
    const char* families[] = {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"};
    // Rounds vary the font: round 5, for example, uses families[2], pixel size 9 + 5 = 14, bold
    // since 5 % 4 is 1, not italic since 5 % 6 is 5, and dark red since 5 % 3 is 2.
    for (int round = 0; round < 12; ++round) {
        QFont font(families[round % 3]);
        if (round % 2)
            font.setPixelSize(9 + round);
        else
            font.setPointSizeF(7.5 + round / 2.0);
        font.setBold(round % 4 == 1);
        font.setItalic(round % 6 == 2);
        QImage fast(400, 240, QImage::Format_RGB32), boxed(400, 240, QImage::Format_RGB32);
        fast.fill(Qt::white);
        boxed.fill(Qt::white);
        const QColor colour = round % 3 == 2 ? QColor(150, 0, 0) : QColor(Qt::black);
        // A green pen is put on the painter before the canvas exists, so the checks can tell
        // whether the canvas keeps or replaces it.
        QPen original(QColor(0, 90, 0));
        {
            QPainter painter(&fast);
            painter.setFont(font);
            painter.setPen(original);
            QtCanvas canvas(painter);
            canvas.setBackgroundMode(BackgroundMode::Transparent);
            canvas.setTextColour(Colour{static_cast<std::uint8_t>(colour.red()),
                                        static_cast<std::uint8_t>(colour.green()),
                                        static_cast<std::uint8_t>(colour.blue())});
            for (int i = 0; i < 7; ++i) {
                // Texts alternate between x 3 and x 193, rows 33 apart, shifted down by round % 3;
                // for i 3 in round 4 that is (193, 101).
                canvas.textOut(3 + i % 2 * 190, 1 + i * 33 + round % 3, texts[i]);
                // A line after every text means each later text is drawn after another pen has
                // been set.
                canvas.line(0, 230, 400, 230, Pen{Colour{0, 0, 200}, 1, LineStyle::Solid});
            }
            // The line's pen stays on the painter, so text drawn later in the loop has to apply
            // its own colour.
            EXPECT_EQ(painter.pen().color(), QColor(0, 0, 200));
        }
        {
            QPainter painter(&boxed);
            painter.setFont(font);
            QFontMetrics metrics(font);
            for (int i = 0; i < 7; ++i) {
                // Each byte becomes one Latin-1 character, so the canvas must draw the same
                // characters from the raw bytes for the images to match.
                const QString s = QString::fromLatin1(texts[i]);
                painter.setPen(colour);
                // The reference box is one pixel wider than the text's advance and one font height
                // tall, top-left aligned, unclipped.
                painter.drawText(
                    QRect(3 + i % 2 * 190, 1 + i * 33 + round % 3, metrics.horizontalAdvance(s) + 1,
                          metrics.height()),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, s);
                painter.setPen(QColor(0, 0, 200));
                painter.drawLine(0, 230, 400, 230);
            }
        }
        // Whole images are compared, covering every text, the lines and the white space around
        // them.
        EXPECT_TRUE(fast == boxed) << "round " << round;
        // A second painter on the same image starts with the green pen, apart from any line call.
        QPainter after(&fast);
        after.setPen(original);
        {
            QtCanvas canvas(after);
            canvas.setBackgroundMode(BackgroundMode::Transparent);
            canvas.textOut(0, 0, "x");
        }
        // Text drawn alone must hand the painter back the pen it found.
        EXPECT_EQ(after.pen(), original);
    }
}
