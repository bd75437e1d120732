// The drawing leaves out the marks and lines that later ones cover; the picture must stay the
// same as with every one of them drawn.
#include "graph/graph_drawing.h"

#include "platform/qt_canvas.h"
#include "support/test_app.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace corvane;

namespace {

QImage Draw(const std::vector<Balances>& points, Cents deficit, QSize size, bool drawHidden) {
    test::TestApp();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    QtCanvas canvas(painter);
    LineGraphWork work;
    work.drawHidden = drawHidden;
    DrawLineGraph(canvas, size.width(), size.height(), points, deficit, &work);
    return image;
}

struct Shape {
    int points;
    int step;        // the largest change from one point to the next, in cents
    int newDayEvery; // one point in so many starts a new day
    QSize size;
};

TEST(LinePicture, LeavingOutCoveredMarksAndLinesKeepsThePicture) {
    const Shape shapes[] = {
        {3000, 400, 3, {300, 200}},    // dozens of points to a column, small steps
        {3000, 40000, 2, {300, 200}},  // large jumps between neighbours
        {20000, 1500, 3, {1040, 540}}, // the dialog's area, many points to a column
        {400, 5000, 1, {1040, 540}},   // fewer points than columns
        {5000, 100, 50, {640, 480}},   // long runs of points on one day
    };
    std::mt19937 rng(1213);
    for (const Shape& shape : shapes) {
        std::vector<Balances> points;
        int year = 1990, month = 1, day = 1;
        Cents value = 0, lowest = 0;
        for (int i = 0; i < shape.points; ++i) {
            if (i > 0 && static_cast<int>(rng() % static_cast<unsigned>(shape.newDayEvery)) == 0 &&
                ++day > 28) {
                day = 1;
                if (++month > 12) {
                    month = 1;
                    ++year;
                }
            }
            value +=
                static_cast<Cents>(rng() % static_cast<unsigned>(2 * shape.step + 1)) - shape.step;
            lowest = std::min(lowest, value);
            Balances p;
            p.month = std::to_string(month);
            p.day = std::to_string(day);
            p.year = std::to_string(year);
            p.value = value;
            points.push_back(p);
        }
        const QImage drawn = Draw(points, -lowest, shape.size, false);
        const QImage everything = Draw(points, -lowest, shape.size, true);
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                differing += drawn.pixel(x, y) != everything.pixel(x, y);
        EXPECT_EQ(differing, 0) << shape.points << " points on " << shape.size.width() << " x "
                                << shape.size.height();
    }
}

} // namespace
