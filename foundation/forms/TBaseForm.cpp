#include "foundation/forms/TBaseForm.h"

#include "foundation/forms/CellNumbers.h"

#include "foundation/controls/ComponentTag.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TListView.h"
#include "foundation/forms/LangControls.h"
#include "foundation/forms/Multilanguage.h"
#include "foundation/forms/TFormLayout.h"
#include "foundation/forms/TMainFormLink.h"
#include "foundation/language/Language.h"
#include "platform/data/DataSet.h"
#include "platform/ini/TMemIniFile.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QMenu>
#include <QWindow>

namespace {
const char* const kPopupProperty = "PopupMenu";
const char* const kNumberEdit = "NumberEdit";
const char* const kToNext = "ToNext";
const char* const kHistory = "ComboBoxHistory";
const char* const kShownInArea = "ShownInArea";
} // namespace

TBaseForm::TBaseForm(QWidget* parent) : QDialog(parent) {}

TBaseForm::~TBaseForm() {
    // The dialog's own destructor deletes the children after this part of the object is
    // gone; the label editor losing focus then must not call back into it.
    if (edtCusLabel) {
        edtCusLabel->removeEventFilter(this);
        disconnect(edtCusLabel, nullptr, this, nullptr);
    }
}

QString TBaseForm::Section() const { return QString::fromLatin1(metaObject()->className()).mid(1); }

void TBaseForm::FormCreate() {
    if (FCreated) return;
    FCreated = true;
    // A form the developer sized on purpose keeps that size as part of its design; a form that
    // was never sized is still at the toolkit's placeholder size and is measured by its layout
    // when it is first shown.
    if (testAttribute(Qt::WA_Resized)) FDesignSize = size();
    BevelCusLabel = new QFrame(this);
    BevelCusLabel->setFrameShape(QFrame::Box);
    BevelCusLabel->setFrameShadow(QFrame::Raised);
    BevelCusLabel->hide();
    edtCusLabel = new QLineEdit(this);
    edtCusLabel->hide();
    edtCusLabel->installEventFilter(this);
    connect(edtCusLabel, &QLineEdit::editingFinished, this, &TBaseForm::edtCusLabelExit);
    for (QLabel* l : findChildren<QLabel*>())
        if (!l->objectName().isEmpty()) l->installEventFilter(this);
    FLanguage = new TMultilanguage(this, QString::fromLatin1(metaObject()->className()));
    FLanguage->SetActive(true);
}

QSize TBaseForm::DesignSize() const {
    if (FDesignSize.isValid()) return FDesignSize.expandedTo(LayoutMinimumSize());
    return layout() ? layout()->totalSizeHint() : size();
}

QSize TBaseForm::LayoutMinimumSize() const {
    return layout() ? layout()->totalMinimumSize() : minimumSize();
}

void TBaseForm::FormShow() { TFormLayout::Restore(*this); }

void TBaseForm::FormCloseQuery(bool& CanClose) {
    CanClose = true;
    TFormLayout::Store(*this);
}

void TBaseForm::DefineReportFields(QStringList&) {}

void TBaseForm::showEvent(QShowEvent* e) {
    // A window of the main window's area is created and shown once, when it opens. The area
    // hides and shows its windows again whenever another one opens or comes to the front (the
    // maximised windows are restored on the way): that is no new show. The window stays as the
    // operator left it, neither maximised again (which would restore every other window in
    // turn) nor its rows searched again.
    const bool inArea = qobject_cast<QMdiSubWindow*>(parentWidget()) != nullptr;
    if (inArea && property(kShownInArea).toBool()) {
        QDialog::showEvent(e);
        return;
    }
    FormCreate();
    QDialog::showEvent(e);
    if (e->spontaneous()) return;
    if (inArea) setProperty(kShownInArea, true);
    FormShow();
}

void TBaseForm::closeEvent(QCloseEvent* e) {
    bool can = true;
    if (!FClosing) FormCloseQuery(can);
    if (!can) {
        e->ignore();
        return;
    }
    FClosing = true;
    QDialog::closeEvent(e);
    FClosing = false;
}

void TBaseForm::done(int r) {
    bool can = true;
    if (!FClosing) FormCloseQuery(can);
    if (!can) return;
    FClosing = true;
    QDialog::done(r);
    FClosing = false;
}

// A modal dialog that is minimised takes the whole program down with it.
void TBaseForm::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange || IsMDIChild() || !isModal() || !isMinimized()) return;
    setWindowState(windowState() & ~Qt::WindowMinimized);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != this) w->showMinimized();
}

// --- pop-up items ----------------------------------------------------------------------

// The control's pop-up menu, the base items behind a separator; none when they are there already.
QMenu* TBaseForm::PopupMenuOf(QWidget* AControl) {
    auto* menu = AControl->property(kPopupProperty).value<QMenu*>();
    if (menu && menu->property("BaseItems").toBool()) return nullptr;
    if (menu) {
        menu->addSeparator();
    } else {
        menu = new QMenu(AControl);
        AControl->setProperty(kPopupProperty, QVariant::fromValue(menu));
        AControl->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(AControl, &QWidget::customContextMenuRequested, menu,
                [AControl, menu](const QPoint& p) { menu->popup(AControl->mapToGlobal(p)); });
    }
    menu->setProperty("BaseItems", true);
    SetTag(menu, static_cast<int>(children().indexOf(AControl)));
    return menu;
}

void TBaseForm::AddGridPopupItems(QWidget* AGrid, bool ASelectAll) {
    QMenu* menu = PopupMenuOf(AGrid);
    if (!menu) return;
    TMainFormLink* link = MainFormLink();
    const QList<QAction*> edit = link ? link->EditActions() : QList<QAction*>();
    if (ASelectAll) {
        QAction* a = menu->addAction(edit.size() == 5 ? edit[4]->text() : QString());
        SetTag(a, 9);
        connect(a, &QAction::triggered, this, [this, AGrid] { MenuItemGridSelectAllClick(AGrid); });
    }
    // Both items keep their keys, so that a change of language reaches them too.
    QAction* prop = menu->addAction(QString());
    SetLangString(prop, QStringLiteral("columnproperty"));
    SetTag(prop, 10);
    connect(prop, &QAction::triggered, this, [this, AGrid] { MenuItemColumnPropertyClick(AGrid); });
    QMenu* sub = menu->addMenu(QString());
    SetLangString(sub->menuAction(), QStringLiteral("edit"));
    SetTag(sub->menuAction(), 11);
    for (QAction* a : edit) sub->addAction(a);
}

// One check item per column, ticked while the column shows. A later show only re-ticks them
// from the widths just restored.
void TBaseForm::AddListViewPopupItems(TListView* AListView) {
    const QString prefix = AListView->objectName() + QStringLiteral("_Columns_");
    if (QMenu* menu = PopupMenuOf(AListView)) {
        QMenu* sub = menu->addMenu(QString());
        SetLangString(sub->menuAction(), QStringLiteral("showhidecolumn"));
        for (int i = 0; i < AListView->ColumnCount(); ++i) {
            QAction* item = sub->addAction(AListView->ColumnCaption(i));
            item->setObjectName(prefix + QString::number(i));
            item->setCheckable(true);
            SetTag(item, i);
            item->setProperty("ListView", QVariant::fromValue<QObject*>(AListView));
            connect(item, &QAction::triggered, this, [this, item] { MenuItemClick(item); });
        }
        // A width set later, by the window or by dragging, keeps its tick right.
        connect(AListView->header(), &QHeaderView::sectionResized, sub, [sub, prefix, AListView](int logicalIndex) {
            if (QAction* item = sub->findChild<QAction*>(prefix + QString::number(logicalIndex)))
                item->setChecked(AListView->ColumnWidth(logicalIndex) > 0);
        });
    }
    const auto* menu = AListView->property(kPopupProperty).value<QMenu*>();
    for (QAction* item : menu->findChildren<QAction*>())
        if (item->objectName().startsWith(prefix)) item->setChecked(AListView->ColumnWidth(GetTag(item)) > 0);
}

void TBaseForm::MenuItemClick(QAction* AItem) {
    if (auto* lv = qobject_cast<TListView*>(AItem->property("ListView").value<QObject*>()))
        lv->SetColumnWidth(GetTag(AItem), AItem->isChecked() ? 100 : 0);
}

void TBaseForm::MenuItemColumnPropertyClick(QWidget* AGrid) {
    if (TMainFormLink* link = MainFormLink()) link->ShowColumnProperty(AGrid);
}

void TBaseForm::MenuItemGridSelectAllClick(QWidget* AGrid) {
    if (auto* g = qobject_cast<TDBGridH*>(AGrid)) GridSelectAll(g, true);
}

void TBaseForm::GridSelectAll(TDBGridH* ADBGrid, bool ASelect) {
    ADBGrid->clearSelection();
    if (ASelect) ADBGrid->selectAll();
    if (tarvik::data::TDataSet* ds = ADBGrid->DataSet(); ds && !ds->IsEmpty()) ds->First();
}

// --- key handlers ----------------------------------------------------------------------

void TBaseForm::ToNextKeyPress(QObject*, QChar& Key) {
    if (Key != QLatin1Char('\r')) return;
    Key = QChar();
    focusNextChild();
}

// A key the number edit does not take is not typed, and the balloon says what the text would
// have become; the editing keys (Ctrl+A, Ctrl+V and the like) pass.
void TBaseForm::edtNumberKeyPress(QObject* Sender, QChar& Key) {
    static const QString allowed = QStringLiteral("\b\r+-0123456789Ee");
    // Tab, Escape and the other control keys keep their meaning: only typed characters are
    // judged (Tab refused here kept the operator in the number field).
    if (Key.unicode() >= 32 && !allowed.contains(Key) && Key != QLocale().decimalPoint().at(0)) {
        const QChar refused = Key;
        Key = QChar();
        QApplication::beep();
        if (auto* edit = qobject_cast<QLineEdit*>(Sender); edit && !edit->isReadOnly())
            TellEditNumberKeyRefused(edit, refused);
    }
    ToNextKeyPress(Sender, Key);
}

void TBaseForm::BindNumberEdit(QWidget* AEdit) {
    AEdit->setProperty(kNumberEdit, true);
    AEdit->installEventFilter(this);
}

void TBaseForm::ComboBoxExit(QComboBox* Sender) {
    const QString text = Sender->currentText().trimmed();
    if (!text.isEmpty() && Sender->findText(text, Qt::MatchExactly) < 0) Sender->addItem(text);
}

void TBaseForm::BindComboBoxHistory(QComboBox* ABox) {
    ABox->setProperty(kHistory, true);
    ABox->installEventFilter(this);
}

void TBaseForm::BindToNext(QWidget* AEdit) {
    AEdit->setProperty(kToNext, true);
    AEdit->installEventFilter(this);
}

// --- label renaming --------------------------------------------------------------------

void TBaseForm::LabelClick(QLabel* ALabel) {
    BevelCusLabel->hide();
    FCusLabel = ALabel;
    edtCusLabel->setParent(ALabel->parentWidget());
    edtCusLabel->setGeometry(ALabel->geometry().adjusted(-4, -4, 4, 4));
    edtCusLabel->setText(ALabel->text());
    edtCusLabel->setFont(ALabel->font());
    edtCusLabel->show();
    edtCusLabel->raise();
    edtCusLabel->setFocus();
    edtCusLabel->selectAll();
}

// A renamed label goes to the custom text file under the form's section at once.
void TBaseForm::edtCusLabelExit() {
    if (!FCusLabel || !edtCusLabel->isVisible()) return;
    edtCusLabel->hide();
    QLabel* l = FCusLabel;
    FCusLabel = nullptr;
    if (edtCusLabel->text() == l->text()) return;
    l->setText(edtCusLabel->text());
    const QString file = GetCustomLanguageFileName();
    if (!QFile::exists(file)) {
        QFile f(file);
        if (f.open(QIODevice::WriteOnly)) f.write("[strings]\r\n");
    }
    TMemIniFile ini(file);
    ini.WriteString(Section(), l->objectName() + QStringLiteral(".Caption"), l->text());
    ini.UpdateFile();
    LoadLanguageStrings();
}

bool TBaseForm::eventFilter(QObject* watched, QEvent* event) {
    if (auto* l = qobject_cast<QLabel*>(watched)) {
        switch (event->type()) {
        case QEvent::Enter:
            BevelCusLabel->setParent(l->parentWidget());
            BevelCusLabel->setGeometry(l->geometry().adjusted(-4, -4, 4, 4));
            BevelCusLabel->show();
            BevelCusLabel->lower();
            break;
        case QEvent::Leave: BevelCusLabel->hide(); break;
        case QEvent::MouseButtonRelease: LabelClick(l); break;
        default: break;
        }
        return false;
    }
    if (event->type() == QEvent::FocusOut && watched->property(kHistory).toBool())
        ComboBoxExit(static_cast<QComboBox*>(watched));
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    if (watched == edtCusLabel) {
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            edtCusLabelExit();
            return true;
        }
        return false;
    }
    const bool number = watched->property(kNumberEdit).toBool();
    const bool toNext = watched->property(kToNext).toBool();
    if ((number || toNext) && !k->text().isEmpty() && !(number && (k->modifiers() & Qt::ControlModifier))) {
        QChar key = k->text().at(0);
        if (number) edtNumberKeyPress(watched, key);
        else ToNextKeyPress(watched, key);
        return key.isNull();
    }
    return QDialog::eventFilter(watched, event);
}
