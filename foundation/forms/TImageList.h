#pragma once
// A list of equally sized images (tool bars, tree nodes, tab buttons), and the program's
// bitmaps by resource name.

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QStringList>

#include <optional>

class TImageList {
public:
    TImageList(int AWidth = 16, int AHeight = 16) : FWidth(AWidth), FHeight(AHeight) {}

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Count() const { return static_cast<int>(FImages.size()); }
    const QPixmap& Image(int AIndex) const { return FImages.at(AIndex); }
    // The picture for actions and tool buttons: scalable where the picture came from the icon
    // set, else the cell.
    QIcon Icon(int AIndex) const {
        const QIcon& icon = FIcons.at(AIndex);
        return icon.isNull() ? QIcon(FImages.at(AIndex)) : icon;
    }
    // A cell of the list's size; its transparent parts stay transparent.
    void Add(const QPixmap& ACell, const QIcon& AScalable = QIcon()) {
        FImages.append(ACell);
        FIcons.append(AScalable);
    }

private:
    int FWidth;
    int FHeight;
    QList<QPixmap> FImages;
    QList<QIcon> FIcons;
};

// The program's 16 x 16 bitmap of that name ("OK", "ArrowDown", "FolderOpen" ...): the picture
// of the shipped icon set, else the program's own drawing; none when the program has no
// picture of that name.
std::optional<QPixmap> LoadResourceBitmap(const QString& AName);

class QAbstractButton;
// Puts the named bitmap on a button as its glyph; a name without a bitmap leaves the button
// without one (its caption still tells what it does).
void LoadGlyph(QAbstractButton* AButton, const QString& AName);

// Appends the named bitmaps in order, each centred on a cell of the list's size (a larger
// bitmap is clipped equally on both sides). A name without a bitmap is reported in a message
// box and skipped.
void LoadImageList(TImageList& AImageList, const QStringList& AResNames);
