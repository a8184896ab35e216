/*
 * Looks over one window that is already laid out and notes what an operator could not read or
 * reach. Inspect builds a label for the window and passes it to two independent passes: Geometry
 * compares sizes and positions, Texts walks titles, captions, hints, menus and column titles and
 * hands each string to Text. Both passes append readable lines to the shared findings list, which
 * grows from window to window. The helpers above them decide which controls are exempt and reduce
 * a string to the form that is compared.
 */
#include "WindowInspector.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabBar>
#include <QToolButton>
#include <QTableView>
#include <QTextDocument>
#include <QTreeView>

namespace {

// One matching character is enough for a finding. The last range takes in full-width forms, so
// English words followed by a full-width colon count as Chinese too.
const QRegularExpression& Chinese() {
    static const QRegularExpression re(
        QStringLiteral("[\\x{3000}-\\x{303F}\\x{3400}-\\x{4DBF}\\x{4E00}-\\x{9FFF}\\x{F900}-\\x{FAFF}\\x{FF00}-\\x{FFEF}]"));
    return re;
}

// A form's own key shown instead of its text ("Label1.Caption").
const QRegularExpression& FormKey() {
    // Anchored at both ends, so a sentence that merely mentions "Label1.Caption" does not match.
    // Text matches it against the plain form, so a key with a colon after it is still recognised.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.\\[\\]]*\\.(Caption|Hint|Items\\.CommaText)$"));
    return re;
}

// The text as the operator reads it: no mnemonic marks, no markup, no trailing colon or dots.
QString Plain(const QString& AText) {
    QString t = AText;
    // Markup goes first: with the ampersand step ahead of it, an entity such as "&lt;" would be
    // left as "lt;".
    if (Qt::mightBeRichText(t)) {
        QTextDocument doc;
        doc.setHtml(t);
        t = doc.toPlainText();
    }
    // Drops an ampersand unless another follows it: "&File" becomes "File", and "A && B" becomes
    // "A & B", as on screen.
    t.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    t = t.trimmed();
    while (t.endsWith(QLatin1Char(':')) || t.endsWith(QChar(0xFF1A)) || t.endsWith(QLatin1Char('.')))
        t.chop(1);
    // The second trim removes a space that stood before the colon: "Name :" is chopped to "Name "
    // and ends as "Name".
    return t.trimmed();
}

// Between the control and the window: a scrolled area (its content may lie outside the view)
// or the MDI area (its children are windows of their own).
bool InsideScrolledContent(const QWidget* AControl, const QWidget* AWindow) {
    // Starts at the parent, so the scroll area and its viewport are still checked themselves; only
    // what lies below the viewport is exempt.
    for (const QWidget* w = AControl->parentWidget(); w && w != AWindow; w = w->parentWidget()) {
        if (qobject_cast<const QMdiArea*>(w)) return true;
        const QWidget* parent = w->parentWidget();
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(parent); area && area->viewport() == w) return true;
    }
    return false;
}

// Controls without a face of their own, which a layout may give no room: an empty label.
// A pane the operator (or the window's design) folded away in a splitter, with its contents: it
// has no size on purpose and opens again by dragging its handle.
bool InsideCollapsedPane(const QWidget* AControl, const QWidget* AWindow) {
    // Starts at the control itself, since it may be the folded pane, and goes on upwards through
    // nested splitters.
    for (const QWidget* w = AControl; w && w != AWindow; w = w->parentWidget()) {
        const auto* splitter = qobject_cast<const QSplitter*>(w->parentWidget());
        if (!splitter) continue;
        const int index = splitter->indexOf(const_cast<QWidget*>(w));
        // The default of 1 makes an index without a size count as open, so only a real size of 0
        // exempts the control.
        if (index >= 0 && splitter->sizes().value(index, 1) == 0) return true;
    }
    return false;
}

// Used by Geometry to excuse a missing size. A label counts as empty only with no text, picture or
// movie.
bool MayBeEmpty(const QWidget* AControl) {
    if (auto* l = qobject_cast<const QLabel*>(AControl))
        return l->text().isEmpty() && l->pixmap().isNull() && !l->movie();
    if (auto* tabs = qobject_cast<const QTabBar*>(AControl)) return tabs->count() == 0;  // no window open
    return false;
}

// A one-line text or a button narrower than its text.
bool CutText(const QWidget* AControl) {
    // A word-wrapped label is passed over because it can go on to another line instead of being
    // cut.
    if (auto* l = qobject_cast<const QLabel*>(AControl); l && !l->wordWrap() && !l->text().isEmpty())
        return l->width() < l->minimumSizeHint().width();
    // A tool button is passed over, since it can hold a text while showing only its icon.
    if (auto* b = qobject_cast<const QAbstractButton*>(AControl); b && !qobject_cast<const QToolButton*>(b))
        return !b->text().isEmpty() && b->width() < b->minimumSizeHint().width();
    return false;
}

} // namespace

QString WindowName(const QWidget* AWindow) {
    // Both values go into one arg call, so a "%1" inside a window title is not taken for a
    // placeholder.
    return QStringLiteral("%1 '%2'").arg(QString::fromLatin1(AWindow->metaObject()->className()), AWindow->windowTitle());
}

// Unnamed parents are left out, while an unnamed control itself appears as "?": an edit in Panel1
// without a name gives "Panel1/? (QLineEdit)".
QString ControlPath(const QWidget* AControl, const QWidget* AWindow) {
    QStringList names;
    for (const QWidget* w = AControl; w && w != AWindow; w = w->parentWidget())
        if (!w->objectName().isEmpty() || w == AControl) names.prepend(w->objectName().isEmpty() ? QStringLiteral("?") : w->objectName());
    return QStringLiteral("%1 (%2)").arg(names.join(QLatin1Char('/')), QString::fromLatin1(AControl->metaObject()->className()));
}

void TWindowInspector::Inspect(QWidget* AWindow, const QString& AHow) {
    const QString name = WindowName(AWindow) + QStringLiteral(" [") + AHow + QLatin1Char(']');
    Geometry(AWindow, name);
    Texts(AWindow, name);
}

void TWindowInspector::Geometry(QWidget* AWindow, const QString& AName) {
    // Stops here because every control would otherwise be measured against an empty rectangle.
    // Inspect still checks the texts.
    if (AWindow->width() <= 0 || AWindow->height() <= 0) {
        FFindings << AName + QStringLiteral(": the window has no size");
        return;
    }
    if (QLayout* layout = AWindow->layout()) {
        const QSize minimum = layout->totalMinimumSize();
        if (AWindow->width() < minimum.width() || AWindow->height() < minimum.height())
            FFindings << AName + QStringLiteral(": %1x%2 is smaller than its layout's minimum %3x%4 (minimum size %5x%6)")
                                     .arg(AWindow->width()).arg(AWindow->height())
                                     .arg(minimum.width()).arg(minimum.height())
                                     .arg(AWindow->minimumWidth()).arg(AWindow->minimumHeight());
    }
    const QRect area = AWindow->rect();
    for (QWidget* c : AWindow->findChildren<QWidget*>()) {
        // findChildren also returns dialogs and menus owned by this window; they are windows with
        // coordinates of their own.
        if (c->isWindow() || !c->isVisibleTo(AWindow) || InsideScrolledContent(c, AWindow)) continue;
        // A control's position is relative to its parent, so it is mapped first: at x 10 in a
        // panel at x 200 it starts at 210, and with a width of 100 it overruns a window 300 wide.
        const QRect r(c->mapTo(AWindow, QPoint(0, 0)), c->size());
        // The chain gives at most one geometry finding per control, with a missing size taking
        // precedence.
        if ((c->width() <= 0 || c->height() <= 0) && !MayBeEmpty(c) && !InsideCollapsedPane(c, AWindow))
            FFindings << AName + QStringLiteral(": control %1 has no size (%2x%3)")
                                     .arg(ControlPath(c, AWindow)).arg(c->width()).arg(c->height());
        else if (!area.contains(r) && c->width() > 0 && c->height() > 0)
            FFindings << AName + QStringLiteral(": control %1 at %2,%3 %4x%5 lies outside the window's %6x%7")
                                     .arg(ControlPath(c, AWindow)).arg(r.x()).arg(r.y()).arg(r.width())
                                     .arg(r.height()).arg(area.width()).arg(area.height());
        else if (CutText(c))
            FFindings << AName + QStringLiteral(": the text of %1 is cut: %2 wide of the %3 it needs")
                                     .arg(ControlPath(c, AWindow)).arg(c->width()).arg(c->minimumSizeHint().width());
    }
}

void TWindowInspector::Text(const QString& AText, const QString& AWindowName, const QString& AControl,
                            const char* AWhat) {
    if (AText.trimmed().isEmpty()) return;
    const QString what = QLatin1String(AWhat);
    // Checked in an English run only; Latin letters in a Chinese run are no finding. The key check
    // below runs either way, so one text can give two findings.
    if (!FChinese && AText.contains(Chinese()))
        FFindings << AWindowName + QStringLiteral(": %1 of %2 is not in English: \"%3\"").arg(what, AControl, AText);
    const QString plain = Plain(AText);
    const auto key = FKeys.constFind(plain);
    // A key that reads the same as its translation is no fault: key "Save" with value "Save..."
    // passes, but with a Chinese value, showing "Save" means the translation was not applied.
    if (FormKey().match(plain).hasMatch() || (key != FKeys.constEnd() && Plain(key.value()) != plain))
        FFindings << AWindowName + QStringLiteral(": %1 of %2 shows the language key \"%3\"").arg(what, AControl, plain);
}

void TWindowInspector::MenuTexts(const QList<QAction*>& AActions, const QString& AName, const QString& APath,
                                 int ADepth) {
    for (QAction* a : AActions) {
        if (a->isSeparator() || !a->isVisible()) continue;
        // The path grows with each submenu, which is how the items below LanguageMenu are
        // recognised.
        const QString control = APath + QLatin1Char('/') + (a->objectName().isEmpty() ? a->text() : a->objectName());
        // The language menu names each language in its own words, whatever the interface's.
        if (!APath.endsWith(QLatin1String("LanguageMenu"))) Text(a->text(), AName, control, "menu item");
        // An action without a hint of its own derives one from its text. Skipping equal strings
        // avoids double findings and keeps a language's own name from being reported as a hint.
        if (a->toolTip() != a->text()) Text(a->toolTip(), AName, control, "hint");
        // The depth limit ends the walk even if a menu leads back to itself.
        if (QMenu* sub = a->menu(); sub && ADepth < 4) MenuTexts(sub->actions(), AName, control, ADepth + 1);
    }
}

void TWindowInspector::Texts(QWidget* AWindow, const QString& AName) {
    Text(AWindow->windowTitle(), AName, QStringLiteral("the window"), "title");
    for (QWidget* c : AWindow->findChildren<QWidget*>()) {
        // Must come before the window test below, which would drop menus because they are popup
        // windows.
        if (auto* menu = qobject_cast<QMenu*>(c)) {
            // Context menus are not shown yet, but their items are what the operator will read.
            MenuTexts(menu->actions(), AName, menu->objectName().isEmpty() ? QStringLiteral("menu") : menu->objectName());
            continue;
        }
        // Unlike Geometry, this keeps scrolled content: it may lie out of view, but its words must
        // still be right.
        if (c->isWindow() || !c->isVisibleTo(AWindow)) continue;
        const QString control = ControlPath(c, AWindow);
        Text(c->toolTip(), AName, control, "hint");
        if (auto* l = qobject_cast<QLabel*>(c)) Text(l->text(), AName, control, "text");
        else if (auto* b = qobject_cast<QAbstractButton*>(c)) Text(b->text(), AName, control, "caption");
        else if (auto* g = qobject_cast<QGroupBox*>(c)) Text(g->title(), AName, control, "title");
        else if (auto* bar = qobject_cast<QMenuBar*>(c)) MenuTexts(bar->actions(), AName, QStringLiteral("menu bar"));
        else if (auto* tabs = qobject_cast<QTabBar*>(c)) {
            for (int i = 0; i < tabs->count(); ++i) {
                Text(tabs->tabText(i), AName, control, "tab");
                Text(tabs->tabToolTip(i), AName, control, "tab hint");
            }
        } else if (auto* view = qobject_cast<QAbstractItemView*>(c); view && view->model()) {
            const auto* table = qobject_cast<QTableView*>(view);
            const auto* tree = qobject_cast<QTreeView*>(view);
            // Only tables and trees with a visible header have titles to read. A header is an item
            // view too, but is neither, so its titles are not read twice.
            const bool titles = (table && table->horizontalHeader()->isVisible()) || (tree && !tree->isHeaderHidden());
            for (int col = 0; titles && col < view->model()->columnCount(); ++col) {
                if ((table && table->isColumnHidden(col)) || (tree && tree->isColumnHidden(col))) continue;
                Text(view->model()->headerData(col, Qt::Horizontal).toString(), AName, control, "column title");
            }
        }
    }
}
