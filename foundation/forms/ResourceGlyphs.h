#pragma once
// The program's button and tree bitmaps, drawn in code from one description per name so
// that no image files ship. Names are looked up without regard to case, as the desktop
// looks up program resources ("Red" and "red" are one bitmap).

#include <QPixmap>
#include <QString>

#include <optional>

// The 16 x 16 bitmap of that name, transparent around the drawing; none for an unknown name.
std::optional<QPixmap> DrawResourceGlyph(const QString& AName);
