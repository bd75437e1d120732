#include "platform/qt_resources.h"

#include <QtCore/qglobal.h>

// Resources compiled into the static UI library are registered only when asked for, and the
// macro must be used outside any namespace.
static void InitCorvaneResources() {
    Q_INIT_RESOURCE(corvane);
}

namespace corvane {

void EnsureResources() {
    static bool done = false;
    if (!done) {
        InitCorvaneResources();
        done = true;
    }
}

} // namespace corvane
