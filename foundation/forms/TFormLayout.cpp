/*
 * Keeps what the operator changed on a form (window size, grid columns, head panels and shortcuts)
 * in the form's own section of one ini file. Restore and Store walk the same child objects and
 * pick a helper by type, so the keys read by a Restore helper must match those written by its
 * Store partner. Reader falls back to the current look, and Writer skips values already stored.
 * Object names build the keys: renaming a control cuts it off from its stored layout.
 */
#include "foundation/forms/TFormLayout.h"

#include "foundation/controls/ComponentTag.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TListView.h"
#include "foundation/forms/TBaseForm.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/ini/TMemIniFile.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QHeaderView>
#include <QKeySequence>

namespace {

QString LayoutFileName() { return GetExePath() + QStringLiteral("ColWidth.ini"); }

// Colours are stored as the system stores them: red in the low byte, blue in the third.
int ColorToInt(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }
// Undoes ColorToInt: red 255 with green 128 is stored as 255 + 128 * 256 = 33023, and the masks
// give back 255, 128 and a blue of 0. Transparency is not kept.
QColor IntToColor(int v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

// Reads one form's section, values falling back to what the form shows now.
struct Reader {
    // Held by reference, so the ini object must outlive the reader.
    const TMemIniFile& ini;
    QString section;

    int Int(const QString& key, int def) const { return ini.ReadInteger(section, key, def); }
    bool Has(const QString& key) const { return ini.ValueExists(section, key); }

    // Starts from a copy of the current font, so a missing key leaves that part unchanged. With
    // withColor false the stored colour is not even read.
    TGridFont Font(const QString& prefix, const TGridFont& current, bool withColor = true) const {
        TGridFont f = current;
        f.Charset = Int(prefix + ".Charset", current.Charset);
        if (f.Charset == 0) f.Charset = 1;
        if (withColor) f.Color = IntToColor(Int(prefix + ".Color", ColorToInt(current.Color)));
        const int size = Int(prefix + ".Size", current.Font.pointSize());
        // pointSize() is -1 for a font sized in pixels, and setPointSize needs a positive number,
        // so such a font keeps its size.
        if (size > 0) f.Font.setPointSize(size);
        f.Font.setFamily(ini.ReadString(section, prefix + ".Name", current.Font.family()));
        IntToFontStyle(Int(prefix + ".Style", FontStyleToInt(current.Font)), f.Font);
        return f;
    }
};

// Writes values that differ from the stored ones and remembers whether any did.
struct Writer {
    TMemIniFile& ini;
    QString section;
    bool changed = false;

    // A missing key reads as storedDefault. The default of -100 equals no usual value, so the
    // first store writes even a width of -1; a caller that passes its own default leaves the key
    // out while the value still equals it.
    void Int(const QString& key, int value, int storedDefault = -100) {
        if (ini.ReadInteger(section, key, storedDefault) == value) return;
        ini.WriteInteger(section, key, value);
        changed = true;
    }
    void Str(const QString& key, const QString& value) {
        // A missing key reads as an empty string, so an empty value is not written for a key that
        // does not exist yet.
        if (ini.ReadString(section, key, QString()) == value) return;
        ini.WriteString(section, key, value);
        changed = true;
    }
    void Font(const QString& prefix, const TGridFont& f, bool withColor = true) {
        Int(prefix + ".Charset", f.Charset);
        if (withColor) Int(prefix + ".Color", ColorToInt(f.Color));
        Int(prefix + ".Size", f.Font.pointSize());
        Str(prefix + ".Name", f.Font.family());
        Int(prefix + ".Style", FontStyleToInt(f.Font));
    }
};

QList<QObject*> Components(TBaseForm& form) { return form.findChildren<QObject*>(); }

bool IsTotalsGrid(const TImpStringgrid* g) {
    return g->objectName().compare(QStringLiteral("sgTotal"), Qt::CaseInsensitive) == 0;
}

void RestoreDBGrid(TDBGridH& g, const Reader& r, TMemIniFile& ini, const QString& section) {
    const QString n = g.objectName();
    bool original = false;
    for (int i = 0; i < g.ColumnCount(); ++i) {
        const QString key = n + '.' + g.Columns(i)->FieldName() + ".OriginalIndex";
        // Records the position each column has before SetIndex below reorders the grid. The column
        // dialog needs this number to find a column's caption in the language files.
        if (ini.ReadInteger(section, key, -1) != i) {
            ini.WriteInteger(section, key, i);
            original = true;
        }
    }
    // Written out at once, because the column dialog reads the positions through an ini object of
    // its own while the form is still open.
    if (original) ini.UpdateFile();
    g.SetAutoColumnWidth(r.Int(n + ".AutoColumnWidth", 1) != 0);
    QStringList fields;
    for (int i = 0; i < g.ColumnCount(); ++i) {
        TDBGridColumn* c = g.Columns(i);
        fields << c->FieldName();
        c->SetWidth(r.Int(n + '.' + c->FieldName() + ".Width", c->Width()));
    }
    // Goes by field name, since SetIndex moves columns during the loop. Going by number, moving A
    // of A, B, C to the end would give B, C, A, and number 1 would then be C, with B passed over.
    for (const QString& f : fields) {
        TDBGridColumn* c = g.ToColumn(f);
        if (!c) continue;
        const QString p = n + '.' + f;
        // The grid's rows grow with the largest font the operator chose for a column.
        if (const int size = r.Int(p + ".Font.Size", 0); size > g.font().pointSize()) {
            QFont font = g.font();
            font.setPointSize(size);
            g.setFont(font);
        }
        if (r.Has(p + ".Alignment")) c->SetAlignment(static_cast<TAlignment>(r.Int(p + ".Alignment", 0)));
        c->SetFont(r.Font(p + ".Font", c->Font()));
        if (r.Has(p + ".Title.Alignment"))
            c->SetTitleAlignment(static_cast<TAlignment>(r.Int(p + ".Title.Alignment", 0)));
        c->SetTitleFont(r.Font(p + ".Title.Font", c->TitleFont()));
        c->SetIndex(r.Int(p + ".Index", c->Index()));
    }
}

void StoreDBGrid(const TDBGridH& g, Writer& w) {
    const QString n = g.objectName();
    w.Int(n + ".AutoColumnWidth", g.AutoColumnWidth() ? 1 : 0, 1);
    for (int i = 0; i < g.ColumnCount(); ++i) {
        const TDBGridColumn* c = g.Columns(i);
        const QString p = n + '.' + c->FieldName();
        w.Int(p + ".Width", c->Width());
        w.Int(p + ".Alignment", c->Alignment());
        w.Font(p + ".Font", c->Font());
        w.Int(p + ".Title.Alignment", c->TitleAlignment());
        w.Font(p + ".Title.Font", c->TitleFont());
        // The place in the grid is the stored index, so a column the operator moved returns there
        // through SetIndex.
        w.Int(p + ".Index", i);
    }
}

void RestoreStringGrid(TImpStringgrid& g, const Reader& r) {
    const QString n = g.objectName();
    g.SetDefaultRowHeight(std::max(24, r.Int(n + ".DefaultRowHeight", g.DefaultRowHeight())));
    for (int i = g.FixedCols(); i < g.ColCount(); ++i) {
        // Columns are keyed by number here, not by field name, as in "grid.ColWidths[3]". Adding a
        // column in the middle would hand the later ones their neighbour's settings.
        const int w = r.Int(QString("%1.ColWidths[%2]").arg(n, QString::number(i)), g.ColWidths(i));
        g.SetColWidths(i, w);
        // A width of -1 marks a hidden column. It is made read-only as in the column dialog, which
        // lifts this again when the column is shown.
        if (w == -1) g.Columns()->Items(i)->SetReadOnly(true);
    }
    for (int i = 0; i < g.ColCount(); ++i) {
        TImpColumn* c = g.Columns()->Items(i);
        const QString p = QString("%1.Columns[%2]").arg(n, QString::number(i));
        c->SetAlignment(static_cast<TAlignment>(r.Int(p + ".Alignment", c->Alignment())));
        // A money column hidden from the operator keeps its own colour.
        c->SetFont(r.Font(p + ".Font", c->Font(), c->PasswordChar() != QLatin1Char('*')));
        if (r.Has(p + ".Title.Alignment"))
            c->Title()->SetAlignment(static_cast<TAlignment>(r.Int(p + ".Title.Alignment", 0)));
        c->Title()->SetFont(r.Font(p + ".Title.Font", c->Title()->Font()));
    }
    // Widths stored under other titles or fonts (another interface language) are only where the
    // automatic widths start: a column still grows to its title and texts, a wider one stays.
    g.SetAutoColumnWidth(r.Int(n + ".AutoColumnWidth", 1) != 0);
}

void StoreStringGrid(const TImpStringgrid& g, Writer& w) {
    const QString n = g.objectName();
    w.Int(n + ".DefaultRowHeight", g.DefaultRowHeight());
    w.Int(n + ".AutoColumnWidth", g.AutoColumnWidth() ? 1 : 0, 1);
    for (int i = g.FixedCols(); i < g.ColCount(); ++i)
        w.Int(QString("%1.ColWidths[%2]").arg(n, QString::number(i)), g.ColWidths(i));
    for (int i = 0; i < g.ColCount(); ++i) {
        const TImpColumn* c = g.Columns()->Items(i);
        const QString p = QString("%1.Columns[%2]").arg(n, QString::number(i));
        w.Int(p + ".Alignment", c->Alignment());
        // Leaves the colour out under the same test as RestoreStringGrid, so the masking colour
        // does not get into the file.
        w.Font(p + ".Font", c->Font(), c->PasswordChar() != QLatin1Char('*'));
        w.Int(p + ".Title.Alignment", c->Title()->Alignment());
        w.Font(p + ".Title.Font", c->Title()->Font());
    }
}

QString ListViewKey(const TListView &lv, int i) {
    return QString("%1.Columns[%2].Width").arg(lv.objectName(), QString::number(i));
}

void RestoreListView(TListView& lv, const Reader& r) {
    for (int i = 0; i < lv.ColumnCount(); ++i) lv.SetColumnWidth(i, r.Int(ListViewKey(lv, i), lv.ColumnWidth(i)));
}

void StoreListView(const TListView& lv, Writer& w) {
    for (int i = 0; i < lv.ColumnCount(); ++i) w.Int(ListViewKey(lv, i), lv.ColumnWidth(i));
}

// The panels of a flow panel keep whether the operator shows them and where they stand,
// which is also their tab order.
QList<QWidget*> FlowPanels(const TFlowPanel& fp) {
    QList<QWidget*> panels;
    for (int i = 0; i < fp.ControlCount(); ++i)
        if (QWidget* w = fp.Controls(i); w && !w->objectName().isEmpty()) panels << w;
    return panels;
}

void RestoreFlowPanel(TFlowPanel& fp, const Reader& r) {
    // FlowPanels returns a list of its own, so SetControlIndex can reorder the panel without
    // disturbing this loop.
    for (QWidget* panel : FlowPanels(fp)) {
        const QString n = panel->objectName();
        // isHidden() tells whether the panel itself was hidden. isVisible() would also be false
        // while the window around it is not on the screen.
        panel->setVisible(r.Int(n + ".Visible", panel->isHidden() ? 0 : 1) != 0);
        fp.SetControlIndex(panel, r.Int(n + ".TabOrder", fp.ControlIndex(panel)));
    }
}

void StoreFlowPanel(const TFlowPanel& fp, Writer& w) {
    for (QWidget* panel : FlowPanels(fp)) {
        const QString n = panel->objectName();
        // A shown panel without a key is not written, because the default is 1 as well. The
        // default of -1 below differs from every real position, so the order is written the first
        // time.
        w.Int(n + ".Visible", panel->isHidden() ? 0 : 1, 1);
        w.Int(n + ".TabOrder", fp.ControlIndex(panel), -1);
    }
}

// The screen area a window of the form may cover (without panels and docks).
QSize AvailableArea(const QWidget& AForm) {
    const QScreen* screen = AForm.screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    // Without a screen the size is invalid (-1 by -1), which RestoredSize takes as no upper limit.
    return screen ? screen->availableGeometry().size() : QSize();
}

} // namespace

QSize TFormLayout::RestoredSize(const QSize& ADesign, const QSize& AMinimum, const QSize& AStored,
                                const QSize& AAvailable) {
    // A stored size smaller than the layout needs comes from other texts or fonts, or from a
    // damaged file: the form opens at its design size instead. A stored or designed size larger
    // than the screen would put controls out of reach.
    const auto fit = [](int design, int minimum, int stored, int available) {
        // With design 800, minimum 600 and 1366 available, a stored 1000 stays, 500 or a missing 0
        // gives 800, and 1600 is cut to 1366. Width and height are judged apart. The screen limit
        // comes last and wins even over the minimum.
        int v = stored >= minimum && stored > 0 ? stored : design;
        if (available > 0) v = std::min(v, available);
        return v;
    };
    return QSize(fit(ADesign.width(), AMinimum.width(), AStored.width(), AAvailable.width()),
                 fit(ADesign.height(), AMinimum.height(), AStored.height(), AAvailable.height()));
}

void TFormLayout::Restore(TBaseForm& AForm) {
    TMemIniFile ini(LayoutFileName());
    const QString section = AForm.Section();
    const Reader r{ini, section};
    if (!AForm.IsMDIChild()) {
        // A maximized form gets no size here. An MDI child gets neither state nor size, and Store
        // leaves both out for it too.
        if (r.Int("isMaximized", 0) == 1) {
            AForm.setWindowState(AForm.windowState() | Qt::WindowMaximized);
        } else {
            // A minimum the form set itself from other texts never keeps a control out of view.
            const QSize needed = AForm.LayoutMinimumSize();
            // Only raises the minimum, each direction for itself: 300 by 500 with 400 by 200
            // needed becomes 400 by 500. It has to come before resize, which keeps to the minimum
            // size.
            if (AForm.minimumWidth() < needed.width() || AForm.minimumHeight() < needed.height())
                AForm.setMinimumSize(AForm.minimumSize().expandedTo(needed));
            AForm.resize(RestoredSize(AForm.DesignSize(), AForm.LayoutMinimumSize(),
                                      QSize(r.Int("Width", 0), r.Int("Height", 0)), AvailableArea(AForm)));
        }
    }
    // The list is complete before the loop starts, so objects added to the form on the way, such
    // as by the popup calls, are not visited.
    for (QObject* o : Components(AForm)) {
        // Without a name there is no key to read from or write to.
        if (o->objectName().isEmpty()) continue;
        if (auto* g = qobject_cast<TDBGridH*>(o)) {
            // A title click on a grid of several selected rows would lose the selection.
            if (g->MultiSelect()) g->OnTitleClick = nullptr;
            AForm.AddGridPopupItems(g, g->MultiSelect());
            RestoreDBGrid(*g, r, ini, section);
        } else if (auto* sg = qobject_cast<TImpStringgrid*>(o); sg && !IsTotalsGrid(sg)) {
            if (sg->ColCount() > 0) AForm.AddGridPopupItems(sg, false);
            RestoreStringGrid(*sg, r);
        } else if (auto* lv = qobject_cast<TListView*>(o)) {
            RestoreListView(*lv, r);
            if (lv->ColumnCount() > 0) AForm.AddListViewPopupItems(lv);
        } else if (auto* fp = qobject_cast<TFlowPanel*>(o)) {
            RestoreFlowPanel(*fp, r);
        } else if (auto* a = qobject_cast<QAction*>(o)) {
            const QString key = a->objectName() + ".ShortCut";
            // An action without a key keeps its designed shortcut, while a key with an empty text
            // removes it.
            if (r.Has(key)) a->setShortcut(QKeySequence(ini.ReadString(section, key, QString())));
        }
    }
}

void TFormLayout::Store(TBaseForm& AForm) {
    TMemIniFile ini(LayoutFileName());
    Writer w{ini, AForm.Section()};
    if (!AForm.IsMDIChild()) {
        const bool maximized = AForm.isMaximized();
        w.Int("isMaximized", maximized ? 1 : 0, 0);
        // The size of a maximized window is not stored, so the last normal size stays in the file
        // for the next time the form opens unmaximized.
        if (!maximized) {
            w.Int("Width", AForm.width());
            w.Int("Height", AForm.height());
        }
    }
    for (QObject* o : Components(AForm)) {
        if (o->objectName().isEmpty()) continue;
        if (auto* g = qobject_cast<TDBGridH*>(o)) {
            StoreDBGrid(*g, w);
        } else if (auto* sg = qobject_cast<TImpStringgrid*>(o); sg && !IsTotalsGrid(sg)) {
            StoreStringGrid(*sg, w);
        } else if (auto* lv = qobject_cast<TListView*>(o)) {
            StoreListView(*lv, w);
        } else if (auto* fp = qobject_cast<TFlowPanel*>(o)) {
            StoreFlowPanel(*fp, w);
        } else if (auto* a = qobject_cast<QAction*>(o); a && GetTag(a) == 1) {
            // Written directly, not through Writer::Str, which would take an empty shortcut
            // without a key for unchanged and so lose its removal. Only actions with tag 1 get
            // here, the mark ApplyHotKeys sets in the column dialog.
            ini.WriteString(w.section, a->objectName() + ".ShortCut",
                            a->shortcut().toString(QKeySequence::PortableText));
            w.changed = true;
        }
    }
    // Until this call the new values exist only in the ini object.
    if (w.changed) ini.UpdateFile();
}
