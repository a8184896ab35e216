/*
 * Builds the widgets, actions and menus of a list window and carries its rows from the query to
 * the grid. A search assembles the statement, opens Query1, rebinds the columns, repeats the sort
 * in force, hooks the field text handlers and then filters. The field names last bound decide
 * whether the grid keeps its columns or gets new ones. The handlers put on the fields point back
 * at the window, so the destructor takes them off the data set. Creation comes before showing:
 * FormCreate sets up placeholder fields and the settings section, and FormShow then matches the
 * actions to the buttons still offered.
 */
#include "foundation/lists/TBaseDataForm.h"

#include "datamodule/DM.h"
#include "foundation/common/DBSettings.h"
#include "foundation/controls/ComponentTag.h"
#include "foundation/controls/NamedAction.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/forms/LangControls.h"
#include "foundation/forms/TImageList.h"
#include "foundation/forms/TMainFormLink.h"
#include "foundation/language/Language.h"
#include "foundation/lists/DataExchange.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/data/Field.h"
#include "platform/ini/TMemIniFile.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using tarvik::data::TFieldType;

// A formatter that hides a value must yield exactly this text, since IsMaskedField recognises a
// masked field by comparing with it.
const QString TBaseDataForm::MaskText = QStringLiteral("*****");

namespace {

// The parent must already have a layout; buttons stand in it in the order of the calls. Without a
// focus policy a click leaves the focus where it was, for instance in the keyword box.
QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setFocusPolicy(Qt::NoFocus);
    parent->layout()->addWidget(b);
    return b;
}

// A button whose caption is the language strings' text of `key`, following the language.
QPushButton* LangButton(QWidget* parent, const char* name, const char* key) {
    QPushButton* b = Button(parent, name, QString());
    SetLangString(b, QLatin1String(key));
    return b;
}

QToolButton* SpeedButton(QWidget* parent, const char* name, const QString& text, bool checkable) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setCheckable(checkable);
    b->setAutoRaise(true);
    parent->layout()->addWidget(b);
    return b;
}

QAction* Action(QObject* parent, const char* name, const QString& text, const QKeySequence& key = {}) {
    QAction* a = NamedAction(parent, name, text);
    a->setShortcut(key);
    // The shortcut answers only while the focus is inside a widget that holds the action, so
    // several open list windows can each use Ctrl+F or F5 without becoming ambiguous.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    return a;
}

// Restores the arrow cursor however the search ends.
struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    // Override cursors form a stack; a copy would pop it a second time and take away a cursor that
    // someone else had set.
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

} // namespace

// The static lives inside the function, so it exists at the first call, whatever the start-up
// order of the modules. It is returned by reference for the installer to assign to, and stays
// empty until then, so callers test it first.
std::function<void(TBaseDataForm&)>& TBaseDataForm::ReportMenuBuilder() {
    static std::function<void(TBaseDataForm&)> builder;
    return builder;
}

std::function<void(TBaseDataForm&, int, const QString&)>& TBaseDataForm::ReportPrinter() {
    static std::function<void(TBaseDataForm&, int, const QString&)> printer;
    return printer;
}

bool TBaseDataForm::ReportVarNames(const QString& VarName, const QString& AName, const QStringList& AAliases) {
    if (VarName.compare(AName, Qt::CaseInsensitive) == 0) return true;
    for (const QString& line : AAliases) {
        // The first line whose name matches decides; later lines of the same name are not looked
        // at.
        if (line.section(QLatin1Char('='), 0, 0).compare(AName, Qt::CaseInsensitive) != 0) continue;
        // Everything after the first "=" is the caption: "Qty=Stock=now" gives "Stock=now". A line
        // without "=" gives an empty caption, which matches nothing.
        const QString caption = line.section(QLatin1Char('='), 1);
        return !caption.isEmpty() && VarName.compare(caption, Qt::CaseInsensitive) == 0;
    }
    return false;
}

// Only what needs no override is done here. A virtual call from this constructor would not reach
// the derived window, so its columns wait for FormCreate.
TBaseDataForm::TBaseDataForm(QWidget* parent) : TBaseMDIChildForm(parent), FDataSource(&Query1) {
    CreateComponents();
}

TBaseDataForm::~TBaseDataForm() {
    // Leaving the window moves the focus out of its edits while they can still react.
    hide();
    // Taken off after the hide, so that the focus change it causes still reaches eventFilter,
    // while later events of the two edits do not.
    edtKeyWord->removeEventFilter(this);
    edtKeyWord->lineEdit()->removeEventFilter(this);
    if (FDataSource) {
        // The data set may be one the window does not own and may live on; its handlers capture
        // this window and would be called on a destroyed object. A data set given to SetDataSource
        // must therefore still exist at this point.
        FDataSource->OnFilterRecord = nullptr;
        for (int i = 0; i < FDataSource->FieldCount(); ++i) FDataSource->Fields(i).OnGetText = nullptr;
    }
    TMemIniFile ini(LayoutFile());
    QStringList history;
    for (int i = 0; i < edtKeyWord->count(); ++i) history << edtKeyWord->itemText(i);
    ini.WriteString(FSection, QStringLiteral("FullTextSearch"), ToCommaText(history));
    ini.UpdateFile();
    // Query1 is a member and is destroyed before the child widgets, which QWidget's destructor
    // deletes later. The grid has to let go of it first.
    DBGrid1->SetDataSet(nullptr);
}

// Stacks the window from top to bottom: the band with sorting and keyword, the result description,
// the grid with its totals row, and the button strip. Within a band, the order of creation is the
// order on screen.
void TBaseDataForm::CreateComponents() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    PanelClient = new QWidget(this);
    PanelClient->setObjectName(QStringLiteral("PanelClient"));
    root->addWidget(PanelClient);
    auto* client = new QVBoxLayout(PanelClient);
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);

    PanelGridBand = new QWidget(PanelClient);
    PanelGridBand->setObjectName(QStringLiteral("PanelGridBand"));
    new QHBoxLayout(PanelGridBand);
    PanelGridBand->layout()->setContentsMargins(2, 2, 2, 2);
    sbtnTotal = SpeedButton(PanelGridBand, "sbtnTotal", QStringLiteral("Σ"), true);
    sbtnasc = SpeedButton(PanelGridBand, "sbtnasc", QStringLiteral("↑"), true);
    sbtndesc = SpeedButton(PanelGridBand, "sbtndesc", QStringLiteral("↓"), true);
    auto* order = new QButtonGroup(this);
    // Once one direction is checked, the group keeps exactly one of the two pressed; clicking the
    // pressed button does not release it.
    order->setExclusive(true);
    order->addButton(sbtnasc);
    order->addButton(sbtndesc);
    sbtnasc->setChecked(true);
    cboFields1 = new QComboBox(PanelGridBand);
    cboFields1->setObjectName(QStringLiteral("cboFields1"));
    cboFields1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    PanelGridBand->layout()->addWidget(cboFields1);
    btnMoreSort = Button(PanelGridBand, "btnMoreSort", QStringLiteral("..."));
    static_cast<QHBoxLayout*>(PanelGridBand->layout())->addStretch(1);
    sbtnColumnProperty = SpeedButton(PanelGridBand, "sbtnColumnProperty", QString(), false);
    SetLangString(sbtnColumnProperty, QStringLiteral("columnproperty"));
    SetLangString(sbtnColumnProperty, QStringLiteral("columnproperty"), TLangRole::Hint);
    edtKeyWord = new QComboBox(PanelGridBand);
    edtKeyWord->setObjectName(QStringLiteral("edtKeyWord"));
    edtKeyWord->setEditable(true);
    // Enter would otherwise add the typed text to the list by itself; the history is kept by
    // KeyWordHistoryExit instead.
    edtKeyWord->setInsertPolicy(QComboBox::NoInsert);
    edtKeyWord->setMinimumWidth(180);
    PanelGridBand->layout()->addWidget(edtKeyWord);
    client->addWidget(PanelGridBand);

    PanelSearchResultDesc = new QLabel(PanelClient);
    PanelSearchResultDesc->setObjectName(QStringLiteral("PanelSearchResultDesc"));
    PanelSearchResultDesc->setAutoFillBackground(true);
    PanelSearchResultDesc->hide();
    // A QLabel has no click signal, so its mouse events have to be watched through the event
    // filter.
    PanelSearchResultDesc->installEventFilter(this);
    client->addWidget(PanelSearchResultDesc);

    PanelData = new QWidget(PanelClient);
    PanelData->setObjectName(QStringLiteral("PanelData"));
    auto* data = new QVBoxLayout(PanelData);
    data->setContentsMargins(0, 0, 0, 0);
    data->setSpacing(0);
    DBGrid1 = new TDBGridH(PanelData);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDefaultRowHeight(20);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    data->addWidget(DBGrid1, 1);
    sgTotal = new TImpStringgrid(PanelData);
    sgTotal->setObjectName(QStringLiteral("sgTotal"));
    sgTotal->SetFixedRows(0);
    sgTotal->SetFixedCols(0);
    sgTotal->SetRowCount(1);
    sgTotal->SetColCount(1);
    // Without scroll bars of its own the totals row does not scroll apart from the grid;
    // SyncTotalsColumns moves it along.
    sgTotal->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgTotal->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row follows the grid's columns by their pixel offset, whatever way the grid scrolls.
    sgTotal->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Room for one row and the frame above and below it: a row of 20 with a frame of 1 gives 22.
    sgTotal->setFixedHeight(sgTotal->DefaultRowHeight() + 2 * sgTotal->frameWidth());
    sgTotal->setFocusPolicy(Qt::NoFocus);
    data->addWidget(sgTotal);
    client->addWidget(PanelData, 1);

    EditBtnsPanel = new QWidget(PanelClient);
    EditBtnsPanel->setObjectName(QStringLiteral("EditBtnsPanel"));
    new QHBoxLayout(EditBtnsPanel);
    BtnSearch = LangButton(EditBtnsPanel, "BtnSearch", "ListSearch");
    BtnPrint = LangButton(EditBtnsPanel, "BtnPrint", "ListPrint");
    btnRepSetup = Button(EditBtnsPanel, "btnRepSetup", QStringLiteral("▾"));
    BtnPreview = LangButton(EditBtnsPanel, "BtnPreview", "ListPreview");
    BtnReportDesign = LangButton(EditBtnsPanel, "BtnReportDesign", "ListDesign");
    BtnSaveAs = LangButton(EditBtnsPanel, "BtnSaveAs", "ListSaveAs");
    btnRefresh = LangButton(EditBtnsPanel, "btnRefresh", "ListRefresh");
    static_cast<QHBoxLayout*>(EditBtnsPanel->layout())->addStretch(1);
    btnClose = LangButton(EditBtnsPanel, "btnClose", "ListClose");
    // Printing, preview and design come with the report engine: shown once it has installed
    // its print routine (a list that prints nothing hides them again).
    for (QPushButton* b : {BtnPrint, btnRepSetup, BtnPreview, BtnReportDesign}) b->setVisible(bool(ReportPrinter()));
    // Stays hidden until FormCreate finds an export routine installed.
    BtnSaveAs->hide();
    client->addWidget(EditBtnsPanel);

    // Two actions with nearly the same name: ActionSearch (Ctrl+F) only puts the focus into the
    // keyword box, while Action_Search runs Action_SearchExecute.
    ActionSearch = Action(this, "ActionSearch", QString(), QKeySequence(Qt::CTRL | Qt::Key_F));
    Action_Search = Action(this, "Action_Search", QString());
    Action_Print = Action(this, "Action_Print", QString(), QKeySequence(Qt::CTRL | Qt::Key_P));
    Action_Preview = Action(this, "Action_Preview", QString());
    Action_Design = Action(this, "Action_Design", QString());
    Action_SaveAs = Action(this, "Action_SaveAs", QString(), QKeySequence(Qt::CTRL | Qt::Key_O));
    Action_Refresh = Action(this, "Action_Refresh", QString(), QKeySequence(Qt::Key_F5));
    Action_Exit = Action(this, "Action_Exit", QString());
    for (const auto& [action, key] : {std::pair{ActionSearch, "ListSearch"}, std::pair{Action_Search, "ListSearch"}, std::pair{Action_Print, "ListPrint"},
                                      std::pair{Action_Preview, "ListPreview"}, std::pair{Action_Design, "ListDesign"}, std::pair{Action_SaveAs, "ListSaveAs"},
                                      std::pair{Action_Refresh, "ListRefresh"}, std::pair{Action_Exit, "ListClose"}})
        SetLangString(action, QLatin1String(key));
    // The shortcuts depend on this: their context is the widget the action was added to, here the
    // whole window.
    addActions({ActionSearch, Action_Search, Action_Print, Action_Preview, Action_Design, Action_SaveAs,
                Action_Refresh, Action_Exit});
    connect(ActionSearch, &QAction::triggered, this, [this] {
        if (edtKeyWord->isVisible() && edtKeyWord->isEnabled()) edtKeyWord->setFocus();
    });
    connect(Action_Search, &QAction::triggered, this, &TBaseDataForm::Action_SearchExecute);
    connect(Action_Print, &QAction::triggered, this, [this] { PrintReport(0, QString()); });
    connect(Action_Preview, &QAction::triggered, this, [this] { PrintReport(1, QString()); });
    connect(Action_Design, &QAction::triggered, this, [this] { PrintReport(2, QString()); });
    connect(Action_SaveAs, &QAction::triggered, this, [this] {
        // Looked up at the moment of use; with no export routine installed the action does
        // nothing.
        if (DataExchange().ExportGridsToFile) DataExchange().ExportGridsToFile({DBGrid1}, sgTotal);
    });
    connect(Action_Refresh, &QAction::triggered, this, &TBaseDataForm::DoSearch);
    connect(Action_Exit, &QAction::triggered, this, &QWidget::close);
    // The buttons go through the actions, so button, menu entry and shortcut share one path, and
    // disabling an action stops all three.
    connect(BtnSearch, &QPushButton::clicked, Action_Search, &QAction::trigger);
    connect(BtnPrint, &QPushButton::clicked, Action_Print, &QAction::trigger);
    connect(BtnPreview, &QPushButton::clicked, Action_Preview, &QAction::trigger);
    connect(BtnReportDesign, &QPushButton::clicked, Action_Design, &QAction::trigger);
    connect(BtnSaveAs, &QPushButton::clicked, Action_SaveAs, &QAction::trigger);
    connect(btnRefresh, &QPushButton::clicked, Action_Refresh, &QAction::trigger);
    connect(btnClose, &QPushButton::clicked, Action_Exit, &QAction::trigger);

    PopupMenuReport = new QMenu(this);
    PopupMenuReport->setObjectName(QStringLiteral("PopupMenuReport"));
    connect(btnRepSetup, &QPushButton::clicked, this,
            [this] { PopupMenuReport->popup(btnRepSetup->mapToGlobal(QPoint(0, btnRepSetup->height()))); });
    PopupMenuEdit = new QMenu(this);
    PopupMenuEdit->setObjectName(QStringLiteral("PopupMenuEdit"));
    PopupMenuEdit->addAction(Action_Search);
    PopupMenuEdit->addAction(Action_Refresh);
    PopupMenuEdit->addSeparator();
    PopupMenuEdit->addAction(Action_Print);
    PopupMenuEdit->addAction(Action_Preview);
    PopupMenuEdit->addAction(Action_Design);
    PopupMenuEdit->addSeparator();
    PopupMenuEdit->addAction(Action_SaveAs);
    DBGrid1->setProperty("PopupMenu", QVariant::fromValue(PopupMenuEdit));
    // Without this policy customContextMenuRequested is not emitted. For a scroll area such as the
    // grid, the signal's point is in viewport coordinates, hence the mapping through viewport()
    // below.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenuEdit->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The keyword is applied one second after the last change of the text, because each change
    // restarts the timer: keys at 0, 0.4 and 0.9 seconds lead to one run at 1.9. Enter applies it
    // at once.
    Timer1->setInterval(1000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TBaseDataForm::ApplyKeyWord);
    connect(edtKeyWord, &QComboBox::editTextChanged, this, [this] {
        Timer1->stop();
        Timer1->start();
    });
    connect(edtKeyWord->lineEdit(), &QLineEdit::returnPressed, this, &TBaseDataForm::ApplyKeyWord);
    edtKeyWord->installEventFilter(this);
    edtKeyWord->lineEdit()->installEventFilter(this);

    connect(cboFields1, &QComboBox::currentIndexChanged, this, [this] {
        // The flag keeps changes made by the code, such as putting the index back after a language
        // switch, from being taken for the user's choice of a sort field.
        if (!FUpdatingSortBox) cboFields1Change();
    });
    // Connected to clicked, not toggled: toggled would fire for both buttons of the group on one
    // click, and also when code checks a button.
    connect(sbtnasc, &QToolButton::clicked, this, &TBaseDataForm::cboFields1Change);
    connect(sbtndesc, &QToolButton::clicked, this, &TBaseDataForm::cboFields1Change);
    connect(btnMoreSort, &QPushButton::clicked, this, &TBaseDataForm::btnMoreSortClick);
    connect(sbtnTotal, &QToolButton::clicked, this, &TBaseDataForm::sbtnTotalClick);
    connect(sbtnColumnProperty, &QToolButton::clicked, this, &TBaseDataForm::sbtnColumnPropertyClick);
    DBGrid1->OnTitleClick = [this](int AColumnIndex) { DBGrid1TitleClick(AColumnIndex); };
    DBGrid1->AfterDrawColumnCell = [this](QObject*, QPainter*, const QRect& r, int col, TDBGridColumn*, bool) {
        AutoWidthCell(r, col);
    };
    // The totals row follows the columns as they are painted: once per painting of the cells
    // or of the titles (see eventFilter), not once per cell.
    DBGrid1->viewport()->installEventFilter(this);
    DBGrid1->horizontalHeader()->viewport()->installEventFilter(this);
    connect(DBGrid1->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { SyncTotalsColumns(); });
}

// One file serves the list windows, each under its own section. The name is appended directly, so
// GetExePath has to end with a separator.
QString TBaseDataForm::LayoutFile() const { return GetExePath() + QStringLiteral("ColWidth.ini"); }

void TBaseDataForm::SetDataSource(TDataSet* ADataSet) {
    FDataSource = ADataSet;
    // Emptied so that BindColumns does not take its early way out when the same data set with the
    // same fields is set again. The field handlers and the filter are not touched here; they
    // follow with the next DoSearch.
    FBoundFields.clear();
    BindColumns();
}

void TBaseDataForm::FormCreate() {
    // The named columns exist before the first search, so that the layout and the stored
    // sort order find them.
    if (FDataSource == &Query1 && Query1.FieldCount() == 0) {
        std::vector<tarvik::data::TFieldDef> defs;
        // The String type is a placeholder. BindColumns compares names only, so a search that
        // returns the same names in the same order keeps these columns and the layout applied to
        // them.
        for (const TListColumn& c : ListColumns()) defs.push_back({c.FieldName, TFieldType::String, 0});
        if (!defs.empty()) Query1.SetFieldDefs(defs);
    }
    BindColumns();
    // Kept for the destructor, which writes the keyword history under it when overrides of the
    // derived window can no longer be called.
    FSection = Section();
    // Export is offered once the data-exchange module has installed it.
    if (DataExchange().ExportGridsToFile) BtnSaveAs->show();
    TBaseMDIChildForm::FormCreate();
    BuildReportMenu();
    TMemIniFile ini(LayoutFile());
    const QString history = ini.ReadString(Section(), QStringLiteral("FullTextSearch"), QString());
    if (!history.isEmpty()) {
        // Filling the box changes its text; without the blocker editTextChanged would start Timer1
        // and apply a keyword nobody typed.
        QSignalBlocker block(edtKeyWord);
        edtKeyWord->addItems(FromCommaText(history));
        // Adding items to an empty combo box selects the first one, so the selection and the text
        // are cleared to open the window without a keyword.
        edtKeyWord->setCurrentIndex(-1);
        edtKeyWord->setEditText(QString());
    }
    sbtnTotal->setChecked(ini.ReadInteger(Section(), QStringLiteral("AutoTotal"), 1) != 0);
    // Asks isHidden rather than isVisible: before the window is shown isVisible is false for every
    // child, whereas isHidden tells whether the button itself was hidden.
    sgTotal->setVisible(!sbtnTotal->isHidden() && sbtnTotal->isChecked());
}

void TBaseDataForm::FormShow() {
    TBaseMDIChildForm::FormShow();
    // Each action follows its button, so a derived window withdraws a command by hiding the button
    // before this runs. An invisible action also drops out of the menu, and its shortcut stops
    // working.
    Action_Search->setVisible(!BtnSearch->isHidden());
    Action_Print->setVisible(!BtnPrint->isHidden());
    Action_Preview->setVisible(!BtnPreview->isHidden());
    Action_Design->setVisible(!BtnReportDesign->isHidden());
    Action_SaveAs->setVisible(!BtnSaveAs->isHidden());
    Action_Refresh->setVisible(!btnRefresh->isHidden());
    btnRepSetup->setVisible(!BtnPrint->isHidden());
    const std::pair<QToolButton*, const char*> glyphs[] = {
        {sbtnasc, "Asc"}, {sbtndesc, "Desc"}, {sbtnTotal, "Sum"}, {sbtnColumnProperty, "ColumnProperties"}};
    for (const auto& [button, name] : glyphs) {
        button->setToolTip(button->text());
        LoadGlyph(button, QLatin1String(name));
    }
    RestoreSort();
    SetLangString(edtKeyWord, QStringLiteral("ListKeyWordHint"), TLangRole::Placeholder);
}

void TBaseDataForm::BuildReportMenu() {
    if (ReportMenuBuilder()) ReportMenuBuilder()(*this);
}

void TBaseDataForm::LanguageChanged(QObject* Sender) {
    TBaseMDIChildForm::LanguageChanged(Sender);
    static const char* const kKeys[] = {"columnproperty", "edit", "ItemProperty", "CustomerProperty",
                                        "SupplierProperty", "canceltotal"};
    // Searches the menus at any depth below the window, including those a derived window adds, and
    // retitles entries by tag. Entries with other tags keep their text.
    for (QMenu* menu : findChildren<QMenu*>()) {
        for (QAction* a : menu->actions()) {
            const int tag = GetTag(a);
            if (tag == 9) {
                TMainFormLink* link = MainFormLink();
                const QList<QAction*> edit = link ? link->EditActions() : QList<QAction*>();
                // Tag 9 borrows the caption of the main form's fifth edit action; the size check
                // guards the index and leaves the old text when there is no main form.
                if (edit.size() == 5) a->setText(edit[4]->text());
            } else if (tag >= 10 && tag <= 15) {
                // Tags 10 to 15 index the six keys: tag 12 takes kKeys[2], "ItemProperty". The
                // order of the keys must therefore match the tags.
                a->setText(GetLangString(QLatin1String(kKeys[tag - 10])));
            }
        }
    }
    // The choice is remembered by position, because the titles in the box change with the language
    // and could not be found again by text.
    const int at = cboFields1->currentIndex();
    FillSortBox();
    FUpdatingSortBox = true;
    cboFields1->setCurrentIndex(at);
    FUpdatingSortBox = false;
    BuildReportMenu();
    // The titles of the columns the window names, as when it bound its rows.
    for (const TListColumn& c : ListColumns())
        if (TDBGridColumn* column = DBGrid1->ToColumn(c.FieldName); column && !c.Title.isEmpty()) column->SetTitleCaption(c.Title);
    RefreshTotals();  // the count's caption is the language's
}

void TBaseDataForm::sbtnColumnPropertyClick() {
    if (TMainFormLink* link = MainFormLink()) link->ShowColumnProperty(DBGrid1);
}

void TBaseDataForm::PrintReport(int AMode, const QString& ATemplateFile) {
    if (ReportPrinter()) ReportPrinter()(*this, AMode, ATemplateFile);
}

// By default the statement passes unchanged; an override edits the string in place when
// BuildListSQL calls it back.
void TBaseDataForm::WrappedSQL(QString&) {}

// Null while there is no data module; DoSearch then sets the statement but leaves Query1 closed.
tarvik::mysql::TMyConnection* TBaseDataForm::Connection() { return DM ? &DM->dmglobal : nullptr; }

// Only copies the current parts into a TListStatement and has it assembled, so it can be called to
// look at the statement without starting a search.
QString TBaseDataForm::BuildSQL() {
    TListStatement s;
    s.Base = GetBaseSQLStr();
    s.Conditions = Conditions;
    s.GroupStr = GroupStr;
    s.HavingStr = HavingStr;
    s.OrderStr = OrderStr;
    s.WrappedSQL = [this](QString& sql) { WrappedSQL(sql); };
    s.WrappedConditions = WrappedConditions;
    return BuildListSQL(s);
}

void TBaseDataForm::DoSearch() {
    // A window showing a data set of its own runs no query here; its rows are only hooked and
    // filtered anew.
    if (FDataSource == &Query1) {
        tarvik::mysql::TMyConnection* connection = Connection();
        // Dropped before closing, since it points at a field of the old result; HookFieldEvents
        // looks it up again.
        PartNumberField = nullptr;
        Query1.Close();
        Query1.SQL = BuildSQL();
        if (connection) {
            TWaitCursor wait;
            Query1.Open(*connection);
        }
        BindColumns();
        // A fresh result comes in the statement's order, so the sort the user had in force is
        // applied again.
        if (!FSortItems.isEmpty()) SortBy(FSortItems);
    }
    // The handlers come before the filter: IsMaskedField judges by display text, which these
    // handlers produce.
    if (FDataSource) HookFieldEvents(*FDataSource);
    DoFilter();
}

// The grid keeps its columns (titles, widths, order) while the fields stay the same; new
// fields give new columns, titled and sized as the window names them.
void TBaseDataForm::BindColumns() {
    QStringList names;
    if (FDataSource)
        for (int i = 0; i < FDataSource->FieldCount(); ++i) names << FDataSource->Fields(i).FieldName();
    // Both tests are needed: equal names on another data set still have to be bound. The
    // comparison includes the order, so fields A, B returning as B, A count as new.
    if (names == FBoundFields && DBGrid1->DataSet() == FDataSource) return;
    FBoundFields = names;
    DBGrid1->SetDataSet(FDataSource);
    ApplyListColumns();
}

// A window that names its columns shows those, in its order; the other fields of its data set
// (keys, flags, the rest of a cached table's columns) stay out of sight.
void TBaseDataForm::ApplyListColumns() {
    const std::vector<TListColumn> columns = ListColumns();
    // A window that names no columns shows the fields as the grid created them.
    if (columns.empty()) return;
    QSet<QString> named;
    int position = 0;
    bool stacked = false;
    for (const TListColumn& c : columns) {
        // Names are kept in lower case, so a column matches whatever the letter case of the field
        // in the result.
        named.insert(c.FieldName.toLower());
        stacked = stacked || c.Title.contains(QLatin1Char('|'));
        TDBGridColumn* column = DBGrid1->ToColumn(c.FieldName);
        // A named field absent from the result takes no position: with A, B, C named and B
        // missing, A gets index 0 and C index 1.
        if (!column) continue;
        if (!c.Title.isEmpty()) column->SetTitleCaption(c.Title);
        if (c.Width > 0) column->SetWidth(c.Width);
        // Positions are given out in ascending order, so placing a column does not disturb those
        // already placed before it.
        column->SetIndex(position++);
    }
    // Unnamed columns are hidden by width, not removed, so code can still find them and their
    // fields stay readable.
    for (int i = 0; i < DBGrid1->ColumnCount(); ++i)
        if (TDBGridColumn* column = DBGrid1->Columns(i); !named.contains(column->FieldName().toLower()))
            column->SetWidth(-1);
    // A title with "|" stands under a group title: such a grid shows its titles stacked.
    if (stacked) DBGrid1->SetSubTitle(true);
}

// Gives each field the formatter of its type; types not listed keep their own text. It has to run
// again whenever the fields are replaced, as DoSearch does after opening. The formatters are
// virtual, so an override takes effect without hooking again.
void TBaseDataForm::HookFieldEvents(TDataSet& ADataSet) {
    PartNumberField = nullptr;
    for (int i = 0; i < ADataSet.FieldCount(); ++i) {
        TField& f = ADataSet.Fields(i);
        switch (f.DataType()) {
        case TFieldType::Float:
            f.OnGetText = [this](TField& s, QString& t, bool d) { FormatFloatText(s, t, d); };
            break;
        case TFieldType::String:
            f.OnGetText = [this](TField& s, QString& t, bool d) { FormatStringText(s, t, d); };
            break;
        case TFieldType::Blob:
            f.OnGetText = [this](TField& s, QString& t, bool d) { FormatMemoText(s, t, d); };
            break;
        case TFieldType::Date:
        case TFieldType::Time:
        case TFieldType::DateTime:
            f.OnGetText = [this](TField& s, QString& t, bool d) { FormatDateTimeText(s, t, d); };
            break;
        default:
            break;
        }
    }
    // Null when the rows have no such field, so users of PartNumberField must test it.
    PartNumberField = ADataSet.FindField(QStringLiteral("PartNumber"));
}

void TBaseDataForm::FormatFloatText(TField& Sender, QString& Text, bool) {
    const double v = Sender.AsFloat();
    // Zero is shown as an empty cell. Other values follow the locale: 1234.5 with two decimals
    // reads 1,234.50 in US English.
    Text = v == 0 ? QString() : QLocale().toString(v, 'f', GetFieldDecimals(Sender.FieldName()));
}

void TBaseDataForm::FormatMemoText(TField& Sender, QString& Text, bool) { Text = Sender.AsString(); }

void TBaseDataForm::FormatDateTimeText(TField& Sender, QString& Text, bool) { Text = Sender.AsString(); }

// Picks decimals by the field's name, ignoring letter case, and the first match wins: "QtyPrice"
// gets the quantity decimals, "SalePrice" the price ones. A name that matches nothing is treated
// as an amount.
int TBaseDataForm::GetFieldDecimals(const QString& AFieldName) const {
    const QString n = AFieldName.toUpper();
    if (n.contains(QLatin1String("QUANTITY")) || n.contains(QLatin1String("QTY")) ||
        n.contains(QLatin1String("LOWERLIMIT")) || n.contains(QLatin1String("UPPERLIMIT")))
        return FormatQtyFloat;
    if (n == QLatin1String("EXCHANGERATE")) return FormatExchangeRateFloat;
    // Compared as a whole name, because a search for "DR" inside it would also catch names such as
    // "Address".
    if (n == QLatin1String("DR")) return FormatDRFloat;
    if (n.contains(QLatin1String("PRICE"))) return FormatPriceFloat;
    if (n.contains(QLatin1String("SIZE"))) return FormatSizeFloat;
    if (n.contains(QLatin1String("WEIGHT"))) return FormatWeightFloat;
    return FormatAmountFloat;
}

// Judges the whole column by record 0, so masking has to be the same for all rows. It reads the
// display text, which means the handlers must already be hooked. With no open data set or no rows
// nothing counts as masked.
bool TBaseDataForm::IsMaskedField(TField& AField) {
    TDataSet& ds = AField.DataSet();
    if (!ds.Active() || ds.IsEmpty()) return false;
    const TDataSet::TRecordScope first(ds, 0);
    return AField.DisplayText() == MaskText;
}

QVariant TBaseDataForm::ReportFieldValue(TField& AField) {
    // An unmasked field gives its raw value, not the grid's text: a zero reaches the template as
    // 0, although the grid shows an empty cell.
    return IsMaskedField(AField) ? QVariant(MaskText) : AField.Value();
}
