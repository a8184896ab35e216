/*
 * Draws 16 by 16 pixel icons in code for a fixed table of names. DrawResourceGlyph folds the name
 * to lower case, finds its TGlyph in Glyphs() and lets Draw paint the shape in its colour on a
 * transparent pixmap. Draw sets a common pen and brush, and each shape then changes what it needs
 * or calls a helper such as DrawBadge. Painter state is not restored between steps, so the order
 * of pen, brush and drawing calls within a shape matters. Finished pixmaps are not kept: each
 * successful call paints a new one.
 */
#include "foundation/forms/ResourceGlyphs.h"

#include <QPainter>

#include <cmath>
#include <map>

namespace {

// Changing this alone does not scale the icons: most coordinates below are plain numbers laid out
// for a 16 pixel square.
constexpr int kSize = 16;

// A new shape also needs a case in Draw; the switch there has no default, so a shape without one
// would leave the pixmap empty.
enum class TShape {
    Check, Cross, Question, ArrowUp, ArrowDown, SmallArrowUp, SmallArrowDown, Plus, Minus, Folder, FolderOpen,
    Page, Pages, Sum, Lock, Unlock, Star, Magnifier, Printer, Columns, Info, Dot, Envelope, Person, Key, Camera,
    Clip, Pencil, Disk, Tree, MenuLines, Sort, Badge,
};

// One bitmap: its drawing, its main colour and, for a badge, the letters on it.
struct TGlyph {
    TShape shape;
    QRgb colour;
    // Read for TShape::Badge alone. The pointer is not copied, so it must point to a string
    // literal or other text that lives as long as the table.
    const char* text = "";
};

// Written as red, green, blue without alpha: 0x2E8B3A is 46, 139, 58. Draw must convert them with
// QColor::fromRgb, which ignores the alpha byte; read with alpha they would be fully transparent.
constexpr QRgb kGreen = 0x2E8B3A, kRed = 0xC62828, kBlue = 0x1565C0, kNavy = 0x283593, kAmber = 0xE0A000,
               kGrey = 0x555555, kTeal = 0x00796B, kBrown = 0x8D6E63, kPurple = 0x6A1B9A, kOrange = 0xEF6C00;

// Keys are lower case; lookups fold the asked name.
const std::map<QString, TGlyph>& Glyphs() {
    // Built at the first lookup and kept until the program ends. If a name is entered twice, the
    // map keeps the first entry and drops the later one without notice.
    static const std::map<QString, TGlyph> glyphs = {
        // dialog buttons and the window strip
        {"ok", {TShape::Check, kGreen}}, {"cancel", {TShape::Cross, kRed}}, {"help", {TShape::Question, kBlue}},
        {"closetabbmp", {TShape::Cross, kGrey}}, {"close", {TShape::Cross, kRed}}, {"winclose", {TShape::Cross, kGrey}},
        {"min", {TShape::Minus, kGrey}},
        // list windows, filters and line grids
        {"info", {TShape::Info, kBlue}}, {"asc", {TShape::ArrowUp, kNavy}}, {"desc", {TShape::ArrowDown, kNavy}},
        {"sum", {TShape::Sum, kNavy}}, {"columnproperties", {TShape::Columns, kBlue}},
        {"arrowdown", {TShape::SmallArrowDown, kGrey}}, {"arrowup", {TShape::SmallArrowUp, kGrey}},
        {"red", {TShape::Dot, kRed}}, {"containchild", {TShape::Tree, kTeal}}, {"popupmenu", {TShape::MenuLines, kGrey}},
        {"findgrid", {TShape::Magnifier, kNavy}}, {"find", {TShape::Magnifier, kNavy}},
        {"attachment", {TShape::Clip, kGrey}}, {"sort", {TShape::Sort, kNavy}}, {"addrow", {TShape::Plus, kGreen}},
        {"removerow", {TShape::Minus, kRed}}, {"up", {TShape::ArrowUp, kBlue}}, {"down", {TShape::ArrowDown, kBlue}},
        {"up1", {TShape::SmallArrowUp, kBlue}}, {"down1", {TShape::SmallArrowDown, kBlue}},
        {"expand", {TShape::Plus, kTeal}}, {"collspace", {TShape::Minus, kTeal}}, {"font", {TShape::Badge, kNavy, "A"}},
        {"lock", {TShape::Lock, kAmber}}, {"unlock", {TShape::Unlock, kAmber}},
        // folders and trees
        {"folderclose", {TShape::Folder, kAmber}}, {"folderopen", {TShape::FolderOpen, kAmber}},
        {"folderfile", {TShape::Page, kGrey}}, {"folderman", {TShape::Person, kBlue}}, {"jczl", {TShape::Page, kBlue}},
        // editing and files
        {"new", {TShape::Page, kGreen}}, {"edit", {TShape::Pencil, kOrange}}, {"delete", {TShape::Cross, kRed}},
        {"save", {TShape::Disk, kBlue}}, {"undo", {TShape::ArrowUp, kOrange}}, {"copy", {TShape::Pages, kGrey}},
        {"paste", {TShape::Pages, kBrown}}, {"import", {TShape::ArrowDown, kGreen}}, {"export", {TShape::ArrowUp, kGreen}},
        {"print", {TShape::Printer, kGrey}}, {"defprint", {TShape::Printer, kGreen}}, {"preview", {TShape::Magnifier, kGrey}},
        {"reportdesign", {TShape::Pencil, kBlue}}, {"top", {TShape::ArrowUp, kNavy}}, {"back", {TShape::SmallArrowUp, kNavy}},
        {"next", {TShape::SmallArrowDown, kNavy}}, {"bottom", {TShape::ArrowDown, kNavy}},
        {"orderclose", {TShape::Lock, kRed}}, {"dollor", {TShape::Badge, kGreen, "$"}},
        // sign-in, account sets, messages
        {"star", {TShape::Star, kAmber}}, {"key", {TShape::Key, kAmber}}, {"user", {TShape::Person, kBlue}},
        {"moreconn", {TShape::Badge, kTeal, "DB"}}, {"mysqllogo", {TShape::Badge, kBlue, "DB"}},
        {"qq", {TShape::Badge, kGrey, "Q"}}, {"skype", {TShape::Badge, kBlue, "S"}}, {"camra", {TShape::Camera, kGrey}},
        {"list", {TShape::MenuLines, kBlue}}, {"sendmail", {TShape::Envelope, kBlue}}, {"inbox", {TShape::Envelope, kGreen}},
        {"outbox", {TShape::Envelope, kOrange}}, {"send", {TShape::Envelope, kNavy}}, {"message", {TShape::Envelope, kTeal}},
        {"his", {TShape::Badge, kGrey, "H"}}, {"fav", {TShape::Star, kOrange}},
        // main window and navigation pages: letter badges by business area
        {"cg", {TShape::Badge, kBlue, "P"}}, {"djlr", {TShape::Pencil, kBlue}}, {"timer", {TShape::Badge, kGrey, "T"}},
        {"kc", {TShape::Badge, kTeal, "S"}}, {"calc", {TShape::Badge, kGrey, "="}}, {"home", {TShape::Badge, kBlue, "H"}},
        {"wuliu", {TShape::Badge, kBrown, "L"}}, {"xttx", {TShape::Info, kOrange}}, {"kcmx", {TShape::Badge, kTeal, "SD"}},
        {"ympd", {TShape::Badge, kPurple, "M"}}, {"prod", {TShape::Badge, kPurple, "PR"}},
        {"gfkh", {TShape::Person, kTeal}}, {"bmyg", {TShape::Person, kPurple}}, {"kfwf", {TShape::Folder, kTeal}},
        {"xtkz", {TShape::Key, kGrey}}, {"right", {TShape::Lock, kGrey}}, {"xtsz", {TShape::Columns, kGrey}},
        {"po", {TShape::Badge, kBlue, "PO"}}, {"pi", {TShape::Badge, kBlue, "PI"}}, {"in", {TShape::Badge, kGreen, "IN"}},
        {"out", {TShape::Badge, kRed, "OT"}}, {"move", {TShape::Badge, kTeal, "MV"}},
        {"quotation", {TShape::Badge, kOrange, "QT"}}, {"so", {TShape::Badge, kOrange, "SO"}},
        {"s", {TShape::Badge, kOrange, "S"}}, {"pomx", {TShape::Badge, kBlue, "PD"}}, {"pohz", {TShape::Sum, kBlue}},
        {"kcmxz", {TShape::Badge, kTeal, "SL"}}, {"szdj", {TShape::Badge, kTeal, "P"}}, {"sskc", {TShape::Badge, kTeal, "RT"}},
        {"klfx", {TShape::Badge, kTeal, "A"}}, {"rkhz", {TShape::Sum, kGreen}}, {"ckhz", {TShape::Sum, kRed}},
        {"dhhz", {TShape::Sum, kTeal}}, {"rkmx", {TShape::Badge, kGreen, "ID"}}, {"ckmx", {TShape::Badge, kRed, "OD"}},
        {"dhmx", {TShape::Badge, kTeal, "TD"}}, {"bzwz", {TShape::Badge, kGrey, "ST"}}, {"jywz", {TShape::Badge, kGrey, "SL"}},
        {"somx", {TShape::Badge, kOrange, "SD"}}, {"sohz", {TShape::Sum, kOrange}}, {"smx", {TShape::Badge, kOrange, "D"}},
        {"shz", {TShape::Sum, kPurple}}, {"xsyj", {TShape::Badge, kOrange, "%"}}, {"genpdb", {TShape::Badge, kPurple, "G"}},
        {"pdblr", {TShape::Pencil, kPurple}}, {"yqmx", {TShape::Badge, kPurple, "YD"}}, {"yqjz", {TShape::Lock, kPurple}},
        {"jzxy", {TShape::Badge, kPurple, "C"}}, {"pr", {TShape::Badge, kBrown, "PR"}}, {"prmx", {TShape::Badge, kBrown, "RD"}},
        {"prhz", {TShape::Sum, kBrown}}, {"scdhdlr", {TShape::Badge, kPurple, "MO"}}, {"scdhmx", {TShape::Badge, kPurple, "MD"}},
    };
    return glyphs;
}

// The y axis points down, so `top` is the smaller number. Triangle(true, 5, 11, 4) has its tip at
// (8, 5) and its base from (4, 11) to (12, 11); with false the tip is at (8, 11) and the base lies
// at y 5.
QPolygonF Triangle(bool up, qreal top, qreal bottom, qreal half) {
    const qreal mid = kSize / 2.0;
    return up ? QPolygonF({QPointF(mid, top), QPointF(mid + half, bottom), QPointF(mid - half, bottom)})
              : QPolygonF({QPointF(mid, bottom), QPointF(mid + half, top), QPointF(mid - half, top)});
}

void DrawArrow(QPainter& p, bool up, bool small) {
    if (small) {
        p.drawPolygon(Triangle(up, 5, 11, 4));
        return;
    }
    // Head and shaft meet at y 8. Pointing up, the head takes 1 to 8 and the shaft 8 to 15;
    // pointing down, the two swap places. The shaft runs from x 5.5 to 10.5, centred on 8 like the
    // head.
    p.drawPolygon(up ? Triangle(true, 1, 8, 6) : Triangle(false, 8, 15, 6));
    p.drawRect(up ? QRectF(5.5, 8, 5, 7) : QRectF(5.5, 1, 5, 7));
}

void DrawFolder(QPainter& p, const QColor& c, bool open) {
    // The back is lighter than the outline so that the front of an open folder, painted over it in
    // the full colour, stands out.
    p.setBrush(c.lighter(130));
    p.drawPolygon(QPolygonF({QPointF(1, 3), QPointF(6, 3), QPointF(7.5, 5), QPointF(15, 5), QPointF(15, 14), QPointF(1, 14)}));
    if (!open) return;
    p.setBrush(c);
    p.drawPolygon(QPolygonF({QPointF(3.5, 8), QPointF(15.5, 8), QPointF(13, 14), QPointF(1, 14)}));
}

// Takes its line colour from the painter's current pen, so the caller sets the pen first. It
// leaves a white brush and a one pixel pen behind; a caller that goes on to fill something must
// set its brush again.
void DrawPage(QPainter& p, const QRectF& r) {
    QColor ink = p.pen().color();
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(QPen(ink, 1));
    // Text lines start 3 below the top and stop more than 1 above the bottom. The single page,
    // from 1.5 to 14.5, gets lines at 4.5, 7, 9.5 and 12; the printer's short sheet, ending at
    // 7.5, gets just the one at 4.5.
    for (qreal y = r.top() + 3; y < r.bottom() - 1; y += 2.5) p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

void DrawLock(QPainter& p, bool open) {
    p.setBrush(Qt::NoBrush);
    // Both rectangles have their middle at y 5.5, where the half circle ends and the straight legs
    // begin. Change the height and the legs no longer join the arc.
    const QRectF shackle = open ? QRectF(7, 1.5, 6, 8) : QRectF(4, 1.5, 8, 8);
    // QPainter counts angles in sixteenths of a degree, so 180 * 16 is a half circle, here the
    // upper one.
    p.drawArc(shackle, 0, 180 * 16);
    p.drawLine(QPointF(shackle.left(), 5.5), QPointF(shackle.left(), 8));
    // On the open lock this line has no length and leaves only the round pen end, so the right leg
    // hangs free above the body.
    p.drawLine(QPointF(shackle.right(), 5.5), QPointF(shackle.right(), open ? 5.5 : 8));
    // The brush was switched off for the shackle; the body needs it back to be filled.
    p.setBrush(p.pen().color());
    p.drawRect(QRectF(2.5, 7.5, 11, 7));
}

void DrawBadge(QPainter& p, const QColor& c, const char* text) {
    p.setBrush(c);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QFont f = p.font();
    // Two letters such as "PO" must share the width of the badge and get 7 pixels; a single one
    // gets 11.
    f.setPixelSize(qstrlen(text) > 1 ? 7 : 11);
    f.setBold(true);
    p.setFont(f);
    // White only after the box is drawn, since the pen also draws the box's outline.
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, kSize, kSize), Qt::AlignCenter, QString::fromLatin1(text));
}

// The pen and brush set here are what each case starts from: a two pixel line with round ends, and
// a solid fill in the glyph's colour. Polylines such as the check mark are not filled whatever the
// brush; closed shapes are, unless the case turns the brush off.
void Draw(QPainter& p, const TGlyph& g) {
    const QColor c = QColor::fromRgb(g.colour);
    p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(c);
    switch (g.shape) {
    case TShape::Check: p.drawPolyline(QPolygonF({QPointF(2, 8), QPointF(6, 12), QPointF(14, 3)})); break;
    case TShape::Cross:
        p.drawLine(QPointF(3, 3), QPointF(13, 13));
        p.drawLine(QPointF(13, 3), QPointF(3, 13));
        break;
    // Uses its own letter and ignores g.text, as Info does.
    case TShape::Question: DrawBadge(p, c, "?"); break;
    case TShape::ArrowUp: DrawArrow(p, true, false); break;
    case TShape::ArrowDown: DrawArrow(p, false, false); break;
    case TShape::SmallArrowUp: DrawArrow(p, true, true); break;
    case TShape::SmallArrowDown: DrawArrow(p, false, true); break;
    // Draws only the upright stroke and takes the level one from Minus, so a change to Minus
    // alters the plus sign as well.
    case TShape::Plus: p.drawLine(QPointF(8, 2), QPointF(8, 14)); [[fallthrough]];
    case TShape::Minus: p.drawLine(QPointF(2, 8), QPointF(14, 8)); break;
    case TShape::Folder: DrawFolder(p, c, false); break;
    case TShape::FolderOpen: DrawFolder(p, c, true); break;
    // A one pixel line centred on a half coordinate covers exactly one row or column of pixels, so
    // the thin outlines here and below use values such as 3.5 to stay sharp under antialiasing.
    case TShape::Page: p.setPen(QPen(c, 1)); DrawPage(p, QRectF(3.5, 1.5, 9, 13)); break;
    case TShape::Pages:
        p.setPen(QPen(c, 1));
        DrawPage(p, QRectF(1.5, 1.5, 8, 10));
        // Drawn second so that its white fill covers the corner of the first page and it appears
        // to lie in front.
        DrawPage(p, QRectF(6.5, 4.5, 8, 10));
        break;
    case TShape::Sum: p.drawPolyline(QPolygonF({QPointF(13, 3), QPointF(3, 3), QPointF(8, 8), QPointF(3, 13), QPointF(13, 13)})); break;
    case TShape::Lock: DrawLock(p, false); break;
    case TShape::Unlock: DrawLock(p, true); break;
    case TShape::Star: {
        QPolygonF star;
        // Ten corners 36 degrees apart, with radius 7.5 for the tips and 3 for the notches.
        // Subtracting a quarter turn puts the first tip on top: i = 0 gives (8, 1), and i = 5
        // gives the lower notch at (8, 11.5). The centre is at y 8.5 because the lower tips reach
        // down only to about 14.6.
        for (int i = 0; i < 10; ++i) {
            const qreal r = i % 2 ? 3 : 7.5;
            const qreal a = M_PI / 5 * i - M_PI / 2;
            star << QPointF(8 + r * std::cos(a), 8.5 + r * std::sin(a));
        }
        p.setPen(QPen(c.darker(130), 1));
        p.drawPolygon(star);
        break;
    }
    case TShape::Magnifier:
        // Without a brush the lens stays transparent and shows the background.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2, 2, 8, 8));
        p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
        break;
    case TShape::Printer:
        p.setPen(QPen(c, 1));
        DrawPage(p, QRectF(4.5, 1.5, 7, 6));
        // DrawPage left the brush white, so the printer's body needs the colour again. The white
        // sheet below is drawn last, over the lower edge of the body.
        p.setBrush(c);
        p.drawRect(QRectF(1.5, 7.5, 13, 5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 11.5, 7, 3));
        break;
    case TShape::Columns:
        p.setPen(QPen(c, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setBrush(c);
        // Painted over the white table as its header row; the two lines that follow divide the
        // whole height into three columns.
        p.drawRect(QRectF(1.5, 2.5, 13, 3));
        p.drawLine(QPointF(6, 2.5), QPointF(6, 13.5));
        p.drawLine(QPointF(10.5, 2.5), QPointF(10.5, 13.5));
        break;
    case TShape::Info: DrawBadge(p, c, "i"); break;
    case TShape::Dot: p.drawEllipse(QRectF(3, 3, 10, 10)); break;
    case TShape::Envelope:
        p.setPen(QPen(c, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 3.5, 13, 9));
        p.drawPolyline(QPolygonF({QPointF(1.5, 3.5), QPointF(8, 9), QPointF(14.5, 3.5)}));
        break;
    case TShape::Person:
        p.drawEllipse(QRectF(5, 1.5, 6, 6));
        // The ellipse runs to y 19, beyond the pixmap, but only its upper half from 9 to 14 is
        // drawn, which makes the shoulders.
        p.drawChord(QRectF(2.5, 9, 11, 10), 0, 180 * 16);
        break;
    case TShape::Key:
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(1.5, 5, 6, 6));
        // The stem starts at x 7.5, the right edge of the ring, and turns down at its end to form
        // one tooth; the next line adds the second.
        p.drawPolyline(QPolygonF({QPointF(7.5, 8), QPointF(14.5, 8), QPointF(14.5, 11)}));
        p.drawLine(QPointF(11.5, 8), QPointF(11.5, 10.5));
        break;
    case TShape::Camera:
        p.drawRoundedRect(QRectF(1.5, 4.5, 13, 9), 2, 2);
        p.drawRect(QRectF(5.5, 2.5, 5, 2));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(5.5, 6.5, 5, 5));
        break;
    case TShape::Clip:
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(5, 1.5, 6, 13), 3, 3);
        p.drawLine(QPointF(8, 5), QPointF(8, 11));
        break;
    case TShape::Pencil:
        p.drawLine(QPointF(3, 13), QPointF(12, 4));
        // The thin darker stroke marks the point of the pencil, at the lower end of the thick
        // diagonal.
        p.setPen(QPen(c.darker(150), 1));
        p.drawLine(QPointF(2, 14), QPointF(4, 14));
        break;
    case TShape::Disk:
        p.drawRect(QRectF(2, 2, 12, 12));
        p.setBrush(Qt::white);
        // No outline on the label, or the disk would show a border around the white field.
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(4.5, 3, 7, 4));
        break;
    case TShape::Tree:
        p.setPen(QPen(c, 1.5));
        p.drawLine(QPointF(3, 2), QPointF(3, 13));
        p.drawLine(QPointF(3, 7), QPointF(8, 7));
        p.drawLine(QPointF(3, 13), QPointF(8, 13));
        // The small boxes are centred on the branches: a box from 5.5 with height 3 has its middle
        // at y 7, and one from 11.5 at y 13.
        p.drawRect(QRectF(1.5, 1, 3, 3));
        p.drawRect(QRectF(8.5, 5.5, 5, 3));
        p.drawRect(QRectF(8.5, 11.5, 5, 3));
        break;
    case TShape::MenuLines:
        for (qreal y : {4.0, 8.0, 12.0}) p.drawLine(QPointF(3, y), QPointF(13, y));
        break;
    case TShape::Sort:
        // The small arrow ends at y 11, which leaves the rows at 12 and 14.5 for the two lines
        // beneath it.
        DrawArrow(p, true, true);
        p.setPen(QPen(c, 1.5));
        for (qreal y : {12.0, 14.5}) p.drawLine(QPointF(3, y), QPointF(13, y));
        break;
    case TShape::Badge: DrawBadge(p, c, g.text); break;
    }
}

} // namespace

// Case does not matter, so "FolderOpen" finds "folderopen", but blanks are not trimmed. An unknown
// or empty name gives nullopt, which lets the caller tell a missing glyph from a drawn one.
std::optional<QPixmap> DrawResourceGlyph(const QString& AName) {
    const auto it = Glyphs().find(AName.toLower());
    if (it == Glyphs().end()) return std::nullopt;
    QPixmap bitmap(kSize, kSize);
    // A new QPixmap holds undefined pixels; without this fill they would show around the shape.
    bitmap.fill(Qt::transparent);
    QPainter p(&bitmap);
    p.setRenderHint(QPainter::Antialiasing);
    Draw(p, it->second);
    return bitmap;
}
