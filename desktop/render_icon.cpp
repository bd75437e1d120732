// Renders one of the program's icons as PNG files for the desktop's icon theme:
//   corvane_render_icon INPUT OUTPUT_FOLDER NAME SIZE...
// writes OUTPUT_FOLDER/SIZExSIZE/NAME.png for each size (NAME may hold a folder: apps/x);
//   corvane_render_icon --svg INPUT OUTPUT.svg
// writes the scalable version: each pixel a square, so it is sharp at any size.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {

// The icons are pixel drawings: enlarge by whole pixels, so the edges stay sharp, and smooth
// only the last step down to a size that is not a whole multiple.
QImage render(const QImage& source, int size) {
    const int side = std::max(source.width(), source.height());
    const int factor = std::max(1, (size + side - 1) / side);
    QImage image =
        source.scaled(side * factor, side * factor, Qt::KeepAspectRatio, Qt::FastTransformation);
    if (image.width() != size)
        image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

// Runs of one colour along each row, as rectangles of whole pixels.
QByteArray svg(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    QByteArray out;
    out += QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                          "viewBox=\"0 0 %1 %2\" shape-rendering=\"crispEdges\">\n")
               .arg(image.width())
               .arg(image.height())
               .toUtf8();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width();) {
            const QRgb colour = image.pixel(x, y);
            int end = x + 1;
            while (end < image.width() && image.pixel(end, y) == colour)
                ++end;
            if (qAlpha(colour) != 0)
                out += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"1\" "
                                      "fill=\"#%4\"/>\n")
                           .arg(x)
                           .arg(y)
                           .arg(end - x)
                           .arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                           .toUtf8();
            x = end;
        }
    }
    out += "</svg>\n";
    return out;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 4 && QString::fromLatin1(argv[1]) == QStringLiteral("--svg")) {
        const QImage source(QString::fromLocal8Bit(argv[2]));
        if (source.isNull()) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[2]);
            return 1;
        }
        QFile file(QString::fromLocal8Bit(argv[3]));
        if (!QDir().mkpath(QFileInfo(file).path()) || !file.open(QIODevice::WriteOnly) ||
            file.write(svg(source)) < 0) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]);
            return 1;
        }
        return 0;
    }
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s INPUT OUTPUT_FOLDER NAME SIZE...\n", argv[0]);
        return 2;
    }
    const QImage source(QString::fromLocal8Bit(argv[1]));
    if (source.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 1 || size > 1024) {
            std::fprintf(stderr, "%s: bad size %s\n", argv[0], argv[i]);
            return 2;
        }
        const QString file = QStringLiteral("%1/%2x%2/%3.png").arg(folder).arg(size).arg(name);
        if (!QDir().mkpath(QFileInfo(file).path()) || !render(source, size).save(file, "PNG")) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(file));
            return 1;
        }
    }
    return 0;
}
