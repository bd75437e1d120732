#include "platform/qt_canvas.h"

#include "platform/qt_text.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QtMath>

namespace corvane {

namespace {
QColor toQt(Colour c) {
    return QColor(c.r, c.g, c.b);
}
QRect toQt(const Rect& r) {
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}
} // namespace

QtCanvas::QtCanvas(QPainter& painter) : QtCanvas(painter, painter.fontMetrics()) {}

QtCanvas::QtCanvas(QPainter& painter, const QFontMetrics& metrics)
    : m_painter(painter), m_metrics(metrics), m_originalPen(painter.pen()),
      m_originalBrush(painter.brush()) {
    m_advances.fill(-1);
}

int QtCanvas::charAdvance(unsigned char c) {
    int& advance = m_advances[c];
    if (advance < 0)
        advance = m_metrics.horizontalAdvance(
            FromAnsi(std::string_view(reinterpret_cast<const char*>(&c), 1)));
    return advance;
}

int QtCanvas::fontHeight() {
    return m_metrics.height();
}

int QtCanvas::externalLeading() {
    return m_metrics.leading();
}

int QtCanvas::widestChar() {
    if (m_widest < 0) {
        m_widest = 0;
        for (int c = 0x20; c < 0x100; ++c) {
            const char byte = static_cast<char>(c);
            if (FromAnsi(std::string_view(&byte, 1)).at(0).isPrint())
                m_widest = std::max(m_widest, charAdvance(static_cast<unsigned char>(c)));
        }
    }
    return m_widest;
}

void QtCanvas::setTextColour(Colour c) {
    m_textColour = toQt(c);
    m_textPen = QPen(m_textColour);
}

void QtCanvas::setBackgroundMode(BackgroundMode mode) {
    m_opaque = mode == BackgroundMode::Opaque;
}

void QtCanvas::setBackgroundColour(Colour c) {
    m_background = toQt(c);
}

void QtCanvas::drawText(const QRect& box, int flags, std::string_view text) {
    QString s = FromAnsi(text);
    m_painter.save();
    if (m_opaque) {
        QRect used = m_painter.boundingRect(box, flags, s);
        m_painter.fillRect(used, m_background);
    }
    m_painter.setPen(m_textColour);
    m_painter.drawText(box, flags, s);
    m_painter.restore();
}

void QtCanvas::textOut(int x, int y, std::string_view text) {
    if (!m_opaque && onScreen()) {
        // A screen full of cells: the baseline is placed as the painter's single-line layout
        // places it (the same pixels), without laying the text out in a box and without saving
        // the painter's state for each cell. The pen stays; every drawing call sets its own.
        if (m_ascent < 0)
            m_ascent = QFontMetricsF(m_painter.font(), m_painter.device()).ascent();
        if (m_painter.pen() != m_textPen)
            m_painter.setPen(m_textPen);
        m_painter.drawText(QPointF(x, y + m_ascent), FromAnsi(text));
        return;
    }
    drawText(QRect(x, y, TextWidth(*this, text) + 1, fontHeight()),
             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text);
}

bool QtCanvas::onScreen() const {
    const QPaintDevice* device = m_painter.device();
    if (!device)
        return false;
    const int type = device->devType();
    return type == QInternal::Widget || type == QInternal::Image || type == QInternal::Pixmap;
}

void QtCanvas::centredText(const Rect& r, std::string_view text) {
    drawText(toQt(r), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
}

void QtCanvas::rightText(const Rect& r, std::string_view text) {
    drawText(toQt(r), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

QPen QtCanvas::qtPen(const Pen& pen) const {
    QPen p(toQt(pen.colour));
    p.setWidth(pen.width);
    p.setStyle(pen.style == LineStyle::Dotted ? Qt::DotLine : Qt::SolidLine);
    p.setCapStyle(Qt::FlatCap);
    return p;
}

// Lines and ellipses come by the thousand in a graph: they set the painter's pen and brush
// only when these change, and the painter gets its own back when the canvas goes.
void QtCanvas::usePenAndBrush(const Pen& pen, const QBrush* brush) {
    if (!m_penSet || !(pen == m_pen)) {
        m_pen = pen;
        m_qtPen = qtPen(pen);
        m_penSet = true;
    }
    if (m_painter.pen() != m_qtPen)
        m_painter.setPen(m_qtPen);
    if (brush && m_painter.brush() != *brush)
        m_painter.setBrush(*brush);
}

QtCanvas::~QtCanvas() {
    // A printer's painter may have ended its document already.
    if (!m_painter.isActive())
        return;
    m_painter.setPen(m_originalPen);
    m_painter.setBrush(m_originalBrush);
}

void QtCanvas::line(int x1, int y1, int x2, int y2, const Pen& pen) {
    usePenAndBrush(pen, nullptr);
    m_painter.drawLine(x1, y1, x2, y2);
}

void QtCanvas::fillRect(const Rect& r, Colour fill) {
    m_painter.fillRect(toQt(r), toQt(fill));
}

void QtCanvas::frameRect(const Rect& r, const Pen& pen) {
    m_painter.save();
    m_painter.setPen(qtPen(pen));
    m_painter.setBrush(Qt::NoBrush);
    // The outline lies inside the rectangle, as the classic Rectangle call draws it: a
    // painter's rectangle of width w outlines w + 1 pixels.
    m_painter.drawRect(QRect(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1));
    m_painter.restore();
}

void QtCanvas::ellipse(const Rect& r, const Pen& outline, Colour fill) {
    if (!m_brushSet || !(fill == m_fill)) {
        m_fill = fill;
        m_brush = QBrush(toQt(fill));
        m_brushSet = true;
    }
    usePenAndBrush(outline, &m_brush);
    m_painter.drawEllipse(toQt(r));
}

void QtCanvas::pie(const Rect& r, int x1, int y1, int x2, int y2, const Pen& outline, Colour fill) {
    QRectF box = toQt(r);
    QPointF c = box.center();
    // Angles in the painter's convention: counter-clockwise from 3 o'clock, y pointing up.
    auto angle = [&](int x, int y) { return qRadiansToDegrees(qAtan2(c.y() - y, x - c.x())); };
    double start = angle(x1, y1);
    double span = angle(x2, y2) - start;
    if (span <= 0)
        span += 360;
    m_painter.save();
    m_painter.setPen(qtPen(outline));
    m_painter.setBrush(toQt(fill));
    m_painter.drawPie(box, qRound(start * 16), qRound(span * 16));
    m_painter.restore();
}

void QtCanvas::invertRect(const Rect& r) {
    m_painter.save();
    m_painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    m_painter.fillRect(toQt(r), Qt::white);
    m_painter.restore();
}

} // namespace corvane
