#include "platform/qt_resources.h"

#include <QtCore/qglobal.h>

// Resources compiled into the static UI library are registered only when asked for, and the
// macro must be used outside any namespace.
static void InitCorvaneResources() {
    Q_INIT_RESOURCE(corvane);
}

namespace corvane {

QIcon SharpIcon(const QPixmap& drawing) {
    QIcon icon;
    if (drawing.isNull())
        return icon;
    icon.addPixmap(drawing);
    for (int factor : {2, 3, 4}) {
        QPixmap larger =
            drawing.scaled(drawing.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        larger.setDevicePixelRatio(factor);
        icon.addPixmap(larger);
    }
    return icon;
}

QIcon SharpIcon(const QString& resource) {
    EnsureResources();
    return SharpIcon(QPixmap(resource));
}

void EnsureResources() {
    static bool done = false;
    if (!done) {
        InitCorvaneResources();
        done = true;
    }
}

} // namespace corvane
