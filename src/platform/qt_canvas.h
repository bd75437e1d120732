#pragma once

#include "platform/canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <array>

namespace corvane {

// Draws on whatever the painter is painting: a widget, an image or a printer page.
class QtCanvas : public Canvas {
public:
    explicit QtCanvas(QPainter& painter);
    // With the metrics of a device that the painter has not begun on yet (a printer whose
    // document is not open).
    QtCanvas(QPainter& painter, const QFontMetrics& metrics);
    ~QtCanvas() override;
    QtCanvas(const QtCanvas&) = delete;
    QtCanvas& operator=(const QtCanvas&) = delete;

    int charAdvance(unsigned char c) override;
    int fontHeight() override;
    int externalLeading() override;
    int widestChar() override;

    void setTextColour(Colour c) override;
    void setBackgroundMode(BackgroundMode mode) override;
    void setBackgroundColour(Colour c) override;

    void textOut(int x, int y, std::string_view text) override;
    void centredText(const Rect& r, std::string_view text) override;
    void rightText(const Rect& r, std::string_view text) override;

    void line(int x1, int y1, int x2, int y2, const Pen& pen) override;
    void fillRect(const Rect& r, Colour fill) override;
    void frameRect(const Rect& r, const Pen& pen) override;
    void ellipse(const Rect& r, const Pen& outline, Colour fill) override;
    void pie(const Rect& r, int x1, int y1, int x2, int y2, const Pen& outline,
             Colour fill) override;
    void invertRect(const Rect& r) override;

private:
    QPen qtPen(const Pen& pen) const;
    void drawText(const QRect& box, int flags, std::string_view text);
    void usePenAndBrush(const Pen& pen, const QBrush* brush);
    // A widget, an image or a pixmap: not a printer, whose layout of text is its own.
    bool onScreen() const;

    QPainter& m_painter;
    QFontMetrics m_metrics;
    std::array<int, 256> m_advances{};
    int m_widest = -1;
    qreal m_ascent = -1; // of the painter's font, once text is drawn
    QColor m_textColour = Qt::black;
    QPen m_textPen{Qt::black};
    QColor m_background = Qt::white;
    bool m_opaque = true;
    QPen m_originalPen;
    QBrush m_originalBrush;
    Pen m_pen;
    QPen m_qtPen;
    bool m_penSet = false;
    Colour m_fill;
    QBrush m_brush;
    bool m_brushSet = false;
};

} // namespace corvane
