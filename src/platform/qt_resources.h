#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace corvane {

// Registers the images and help pages compiled into the program; safe to call more than once.
void EnsureResources();

// An icon of a pixel drawing that stays sharp on screens scaled by 2, 3 or 4: the drawing is
// enlarged by whole pixels for them, so its edges are never smoothed.
QIcon SharpIcon(const QPixmap& drawing);
// The same for an image of the resources (":/check_icon.xpm").
QIcon SharpIcon(const QString& resource);

} // namespace corvane
