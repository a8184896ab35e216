#include "foundation/forms/TImageList.h"

#include "foundation/language/Language.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include <map>

namespace {

constexpr int kBitmapSize = 16;

// The program's bitmaps are drawn from the desktop style's standard images.
const std::map<QString, QStyle::StandardPixmap>& Resources() {
    static const std::map<QString, QStyle::StandardPixmap> resources = {
        {QStringLiteral("OK"), QStyle::SP_DialogOkButton},
        {QStringLiteral("Cancel"), QStyle::SP_DialogCancelButton},
        {QStringLiteral("Help"), QStyle::SP_DialogHelpButton},
        {QStringLiteral("CloseTabBMP"), QStyle::SP_TitleBarCloseButton},
    };
    return resources;
}

// Integer halves rounded toward zero, so an oversized bitmap is clipped equally.
QPoint CentreOffset(const QSize& cell, const QSize& bitmap) {
    return {(cell.width() - bitmap.width()) / 2, (cell.height() - bitmap.height()) / 2};
}

} // namespace

std::optional<QPixmap> LoadResourceBitmap(const QString& AName) {
    const auto it = Resources().find(AName);
    if (it == Resources().end()) return std::nullopt;
    const QIcon icon = QApplication::style()->standardIcon(it->second);
    QPixmap bitmap(kBitmapSize, kBitmapSize);
    bitmap.fill(Qt::transparent);
    QPainter p(&bitmap);
    icon.paint(&p, bitmap.rect());
    return bitmap;
}

void LoadImageList(TImageList& AImageList, const QStringList& AResNames) {
    const QSize cell(AImageList.Width(), AImageList.Height());
    for (const QString& name : AResNames) {
        const std::optional<QPixmap> bitmap = LoadResourceBitmap(name);
        if (!bitmap) {
            tarvik::ui::MessageBox(nullptr, name + QLatin1Char(' ') + GetLangString(QStringLiteral("ResNotFound")),
                                   GetLangString(QStringLiteral("MTInformation")), tarvik::ui::TMsgIcon::Error);
            continue;
        }
        QPixmap image(cell);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.drawPixmap(CentreOffset(cell, bitmap->size()), *bitmap);
        p.end();
        AImageList.Add(image);
    }
}
