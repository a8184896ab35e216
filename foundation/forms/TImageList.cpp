/*
 * Turns resource names into button icons and image list entries. Both loaders look names up
 * through LoadResourceBitmap, which prefers the theme's icon to a drawn glyph. When it yields no
 * bitmap, LoadGlyph clears the button's icon without a message, while LoadImageList tells the user
 * and goes on.
 */
#include "foundation/forms/TImageList.h"

#include "foundation/forms/ResourceGlyphs.h"
#include "foundation/forms/ThemeIcons.h"
#include "foundation/language/Language.h"
#include "platform/ui/MessageBox.h"

#include <QAbstractButton>
#include <QPainter>

namespace {

// Integer halves rounded toward zero, so an oversized bitmap is clipped equally.
QPoint CentreOffset(const QSize& cell, const QSize& bitmap) {
    return {(cell.width() - bitmap.width()) / 2, (cell.height() - bitmap.height()) / 2};
}

} // namespace

std::optional<QPixmap> LoadResourceBitmap(const QString& AName) {
    if (const QIcon icon = ThemeIcon(AName); !icon.isNull()) return icon.pixmap(16, 16);
    return DrawResourceGlyph(AName);
}

void LoadGlyph(QAbstractButton* AButton, const QString& AName) {
    const std::optional<QPixmap> bitmap = LoadResourceBitmap(AName);
    AButton->setIcon(bitmap ? QIcon(*bitmap) : QIcon());
}

void LoadImageList(TImageList& AImageList, const QStringList& AResNames) {
    const QSize cell(AImageList.Width(), AImageList.Height());
    for (const QString& name : AResNames) {
        const std::optional<QPixmap> bitmap = LoadResourceBitmap(name);
        if (!bitmap) {
            tarvik::ui::MessageBox(nullptr, name + QLatin1Char(' ') + GetLangString(QStringLiteral("ResNotFound")),
                                   GetLangString(QStringLiteral("MTInformation")), tarvik::ui::TMsgIcon::Error);
            // Nothing is added for this name, so the entries that follow no longer match their
            // positions in AResNames.
            continue;
        }
        QPixmap image(cell);
        // A new QPixmap starts with undefined content, which would show around a bitmap smaller
        // than the cell.
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.drawPixmap(CentreOffset(cell, bitmap->size()), *bitmap);
        p.end();
        AImageList.Add(image, ThemeIcon(name));
    }
}
