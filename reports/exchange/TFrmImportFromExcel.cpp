/*
 * Leads the operator through an import in three pages: choosing a source, matching its fields to
 * target columns, and reading the report. The entry functions at the end set the target, a
 * database grid or a line grid, on the mapping page before the modal form runs. The first page
 * yields a connection string, which Connect turns into an open Source; the mapping page keeps that
 * source, the chosen sheet's fields in FFields and the mapping in its own grid. Row r of that grid
 * belongs to the r-th target column, and both import routines rely on this.
 */
#include "reports/exchange/TFrmImportFromExcel.h"

#include "datamodule/DM.h"
#include "datamodule/DMErrors.h"
#include "datamodule/RecUSER.h"
#include "foundation/common/FileDialogFilters.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/ProfitRate.h"
#include "foundation/common/ScriptSplitter.h"
#include "foundation/controls/StoredTextWidths.h"
#include "foundation/controls/TDBGridColumn.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TImpColumn.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/forms/CheckRight.h"
#include "foundation/forms/ResourceGlyphs.h"
#include "foundation/language/Language.h"
#include "platform/data/DataSet.h"
#include "platform/import/ConnectionString.h"
#include "platform/import/ImportTexts.h"
#include "platform/import/OdbcSource.h"
#include "platform/ui/MessageBox.h"
#include "reports/exchange/ImportIntoTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStringDecoder>
#include <QVBoxLayout>

#include <stdexcept>

using namespace tarvik::importing;
using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

namespace {

QLabel* NewLabel(QWidget* AParent, const char* AName, const QString& AText, bool ABold = false) {
    auto* label = new QLabel(AText, AParent);
    label->setObjectName(QLatin1String(AName));
    label->setWordWrap(true);
    if (ABold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

QPushButton* NewButton(QWidget* AParent, const char* AName, const QString& AText) {
    auto* button = new QPushButton(AText, AParent);
    button->setObjectName(QLatin1String(AName));
    return button;
}

void MarkFrame(QWidget* AFrame, const char* AName) {
    AFrame->setObjectName(QLatin1String(AName));
    AFrame->setProperty("langClass", QStringLiteral("Frame"));
}

// The data grid's columns an operator sees, left to right (a list hides the data set's
// fields it does not name).
QList<TDBGridColumn*> ShownColumns(TDBGridH* AGrid) {
    // Columns(i) counts in display order while isColumnHidden is asked with the logical index,
    // hence the call to Logical(). A null grid ends the loop at once and gives an empty list.
    QList<TDBGridColumn*> columns;
    for (int i = 0; AGrid && i < AGrid->ColumnCount(); ++i) {
        TDBGridColumn* c = AGrid->Columns(i);
        if (c && !AGrid->isColumnHidden(c->Logical())) columns << c;
    }
    return columns;
}

// Whether every cell of a line-grid row after the fixed columns is blank.
bool RowIsEmpty(const TImpStringgrid* AGrid, int ARow) {
    // Cells holding only spaces count as blank, so a last row with nothing but stray spaces is
    // still filled by the grid import instead of being left behind.
    for (int c = AGrid->FixedCols(); c < AGrid->ColCount(); ++c)
        if (!AGrid->Cells(c, ARow).trimmed().isEmpty()) return false;
    return true;
}

// The memo's colour while it cannot be typed into: the money green of the read-only boxes.
const QColor kMoneyGreen(0xC0, 0xDC, 0xC0);

} // namespace

// --- step 0 -------------------------------------------------------------------------------

TFrameImport_SelectFile::TFrameImport_SelectFile(QWidget* parent) : QWidget(parent) {
    MarkFrame(this, "FrameImport_SelectFile1");
    auto* layout = new QVBoxLayout(this);
    Label1 = NewLabel(this, "Label1", QStringLiteral("第一步：选择数据源"), true);
    Label2 = NewLabel(this, "Label2", QStringLiteral("可以选择三种方式中的一种来进行和数据源的连接。"));
    GroupBox1 = new QGroupBox(QStringLiteral("数据源选择"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* group = new QVBoxLayout(GroupBox1);
    rbOpenFile = new QRadioButton(QStringLiteral("直接打开数据文件(&O)"), GroupBox1);
    rbOpenFile->setObjectName(QStringLiteral("rbOpenFile"));
    rbDataLinkWizard = new QRadioButton(QStringLiteral("使用ODBC数据源连接向导(&W)"), GroupBox1);
    rbDataLinkWizard->setObjectName(QStringLiteral("rbDataLinkWizard"));
    rbInputConnStr = new QRadioButton(QStringLiteral("手工输入连接语句"), GroupBox1);
    rbInputConnStr->setObjectName(QStringLiteral("rbInputConnStr"));
    btnSelect = NewButton(GroupBox1, "btnSelect", QStringLiteral("选择(&S)..."));
    MemoConnStr = new QPlainTextEdit(GroupBox1);
    MemoConnStr->setObjectName(QStringLiteral("MemoConnStr"));
    MemoConnStr->setMinimumHeight(MemoConnStr->fontMetrics().lineSpacing() * 6);
    group->addWidget(rbOpenFile);
    group->addWidget(rbDataLinkWizard);
    group->addWidget(rbInputConnStr);
    auto* select = new QHBoxLayout;
    select->addStretch();
    select->addWidget(btnSelect);
    group->addLayout(select);
    group->addWidget(MemoConnStr, 1);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(GroupBox1, 1);
    // setChecked does not emit clicked, the signal connected below, so building the page opens no
    // file dialog.
    rbOpenFile->setChecked(true);
    SetMemoReadOnly(true);
    connect(rbOpenFile, &QRadioButton::clicked, this, &TFrameImport_SelectFile::rbOpenFileClick);
    connect(rbDataLinkWizard, &QRadioButton::clicked, this, &TFrameImport_SelectFile::rbDataLinkWizardClick);
    connect(rbInputConnStr, &QRadioButton::clicked, this, &TFrameImport_SelectFile::rbInputConnStrClick);
    connect(btnSelect, &QPushButton::clicked, this, &TFrameImport_SelectFile::btnSelectClick);
}

void TFrameImport_SelectFile::SetMemoReadOnly(bool AReadOnly) {
    MemoConnStr->setReadOnly(AReadOnly);
    QPalette p = MemoConnStr->palette();
    // The normal colour comes from the frame's own palette, because the memo's palette may already
    // carry the green from an earlier call.
    p.setColor(QPalette::Base, AReadOnly ? kMoneyGreen : palette().color(QPalette::Base));
    MemoConnStr->setPalette(p);
}

void TFrameImport_SelectFile::rbOpenFileClick() {
    btnSelect->setEnabled(rbOpenFile->isChecked());
    SetMemoReadOnly(rbOpenFile->isChecked());
    // A click on the button that is already checked lands here too, so it drops the earlier choice
    // and asks again. Text and file go together, since ConnectionText builds its result from
    // ChosenFile while the memo only shows the path.
    MemoConnStr->clear();
    ChosenFile.clear();
    btnSelectClick();
}

void TFrameImport_SelectFile::rbDataLinkWizardClick() {
    btnSelect->setEnabled(rbDataLinkWizard->isChecked());
    SetMemoReadOnly(rbDataLinkWizard->isChecked());
    MemoConnStr->clear();
    // ConnectionText ignores a leftover file in this mode, but the wizard hands ChosenFile to
    // Connect beside the text, so it has to be cleared here as well.
    ChosenFile.clear();
    btnSelectClick();
}

void TFrameImport_SelectFile::rbInputConnStrClick() {
    // The one mode without a dialog: the select button goes off and the memo becomes the input,
    // the reverse of the other two handlers.
    btnSelect->setEnabled(!rbInputConnStr->isChecked());
    SetMemoReadOnly(!rbInputConnStr->isChecked());
    MemoConnStr->clear();
    ChosenFile.clear();
    MemoConnStr->setFocus();
}

QString TFrameImport_SelectFile::ConnectionText() const {
    // With a file chosen the memo holds only its path, which is no connection string, so the
    // string is built anew from the file. In the other two modes the memo text is the connection
    // string exactly as it stands.
    if (rbOpenFile->isChecked() && !ChosenFile.isEmpty()) return ImportConnectionString(ChosenFile);
    return MemoConnStr->toPlainText();
}

void TFrameImport_SelectFile::btnSelectClick() {
    if (rbOpenFile->isChecked()) {
        QFileDialog dialog(window());
        dialog.setObjectName(QStringLiteral("OpenDialog1"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        const QStringList filters = FileDialogFilters(GetLangString(QStringLiteral("AllSupportFile")));
        dialog.setNameFilters(filters);
        // Every kind of file the wizard reads is listed at first: a workbook or a text file
        // must not look missing from its folder.
        if (!filters.isEmpty()) dialog.selectNameFilter(filters.constFirst());
        // Cancelling returns before anything is changed, so a choice made earlier with the button
        // stays both in the memo and in ChosenFile.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
        ChosenFile = dialog.selectedFiles().constFirst();
        // The operator sees the file he chose; the reader's connection string is the wizard's
        // own business (ConnectionText). A file of a kind no reader knows leaves nothing to
        // connect with.
        if (ImportConnectionString(ChosenFile).isEmpty()) ChosenFile.clear();
        // After a file of an unknown kind this writes an empty text, which btnNextClick takes as
        // nothing chosen yet and answers by opening the dialog again.
        MemoConnStr->setPlainText(QDir::toNativeSeparators(ChosenFile));
    } else if (rbDataLinkWizard->isChecked()) {
        // The data sources the ODBC driver manager knows; the choice becomes the connection.
        QInputDialog dialog(window());
        dialog.setObjectName(QStringLiteral("OdbcDataSourcePicker"));
        // The button's text carries an ampersand for its shortcut, which a window title would show
        // as a character. text() returns a copy, so the button keeps its own.
        dialog.setWindowTitle(rbDataLinkWizard->text().remove(QLatin1Char('&')));
        dialog.setLabelText(GetLangString(QStringLiteral("ImpOdbcPick")));
        dialog.setComboBoxItems(OdbcDataSources());
        dialog.setComboBoxEditable(false);
        if (dialog.exec() != QDialog::Accepted || dialog.textValue().isEmpty()) return;
        // A source named Shop becomes "DSN=Shop;". ConnectionText later returns this text
        // unchanged.
        MemoConnStr->setPlainText(QStringLiteral("DSN=%1;").arg(dialog.textValue()));
    }
}

// --- step 1 -------------------------------------------------------------------------------

TFrameImport_FieldMap::TFrameImport_FieldMap(QWidget* parent) : QWidget(parent) {
    MarkFrame(this, "FrameImport_FieldMap1");
    auto* layout = new QVBoxLayout(this);
    Label1 = NewLabel(this, "Label1", QStringLiteral("第二步：字段映射"), true);
    Label2 = NewLabel(this, "Label2", QStringLiteral("请设置数据表之间的字段对应关系。单击“下一步”开始导入。"));
    Label4 = NewLabel(this, "Label4", QStringLiteral("注：*为不需导入的字段，系统在导入时会自动忽略。"));
    Label3 = NewLabel(this, "Label3", QStringLiteral("工作表名："));
    Label3->setWordWrap(false);
    cboSheetList = new QComboBox(this);
    cboSheetList->setObjectName(QStringLiteral("cboSheetList"));
    cboSheetList->setEditable(false);
    // The box keeps the width of 20 characters set below, so a long sheet name cannot widen the
    // page.
    cboSheetList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboSheetList->setMinimumContentsLength(20);
    Label3->setBuddy(cboSheetList);
    btnSaveMap = NewButton(this, "btnSaveMap", QStringLiteral("保存映射"));
    btnLoadMap = NewButton(this, "btnLoadMap", QStringLiteral("载入映射"));
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* panel = new QHBoxLayout(Panel2);
    panel->setContentsMargins(0, 0, 0, 0);
    chkUpdate = new QCheckBox(QStringLiteral("覆盖式导入"), Panel2);
    chkUpdate->setObjectName(QStringLiteral("chkUpdate"));
    panel->addWidget(chkUpdate);
    panel->addStretch();
    auto* sheet = new QHBoxLayout;
    sheet->addWidget(Label3);
    sheet->addWidget(cboSheetList, 1);
    sheet->addWidget(btnSaveMap);
    sheet->addWidget(btnLoadMap);
    ImpStringgrid1 = new TImpStringgrid(this);
    ImpStringgrid1->setObjectName(QStringLiteral("ImpStringgrid1"));
    ImpStringgrid1->SetColCount(3);
    ImpStringgrid1->SetFixedCols(1);
    ImpStringgrid1->SetFixedRows(1);
    ImpStringgrid1->SetRowCount(2);
    ImpStringgrid1->SetOptions(TImpStringgrid::goEditing | TImpStringgrid::goAlwaysShowEditor);
    QStringList titles = GetLangString(QStringLiteral("importcolumn")).split(QLatin1Char(','));
    // The three titles come from one comma-separated text. If the current language's text does not
    // split into exactly three parts, the language file's text is used, and the loop below pads a
    // short list so that each column gets a title.
    if (titles.size() != 3) titles = GetLangFileString(QStringLiteral("importcolumn")).split(QLatin1Char(','));
    while (titles.size() < 3) titles << QString();
    ImpStringgrid1->InitGrid(titles, {0, 0, 2}, {taCenter, taLeftJustify, taLeftJustify});
    ImpStringgrid1->SetColumnReadOnly({1}, false);
    ImpStringgrid1->SetColWidths(1, 200);
    ImpStringgrid1->SetColWidths(2, 200);
    ImpStringgrid1->setMinimumHeight(ImpStringgrid1->DefaultRowHeight() * 10);
    // The three columns in view, the scroll bar beside them.
    ImpStringgrid1->setMinimumWidth(ImpStringgrid1->horizontalHeader()->length() +
                                    ImpStringgrid1->verticalHeader()->width() +
                                    ImpStringgrid1->verticalScrollBar()->sizeHint().width() +
                                    2 * ImpStringgrid1->frameWidth());
    // The list is copied from FFields each time it drops down, so it follows a change of sheet
    // without the grid being told.
    ImpStringgrid1->OnPicklistDropdown = [this](QObject*, int, int, QStringList& APicklist) { APicklist = FFields; };
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addLayout(sheet);
    layout->addWidget(Panel2);
    layout->addWidget(ImpStringgrid1, 1);
    layout->addWidget(Label4);
    connect(cboSheetList, &QComboBox::activated, this, [this] {
        // cboSheetListChange throws when the sheet cannot be opened, and an exception must not
        // travel through Qt's event loop, so it ends here in a message. Connect calls the same
        // method directly and leaves the exception to its own caller.
        try {
            cboSheetListChange();
        } catch (const std::exception& e) {
            MessageBox(window(), GetLangString(QStringLiteral("failimportselfile")) + QString::fromUtf8(e.what()),
                       TMsgCaption::Information, TMsgIcon::Error);
        }
    });
    connect(btnSaveMap, &QPushButton::clicked, this, &TFrameImport_FieldMap::btnSaveMapClick);
    connect(btnLoadMap, &QPushButton::clicked, this, &TFrameImport_FieldMap::btnLoadMapClick);
}

// The title row is not counted: a grid of 6 rows holds 5 target columns, in rows 1 to 5.
int TFrameImport_FieldMap::MapRowCount() const { return ImpStringgrid1->RowCount() - 1; }

// Rebuilds the map rows from whichever target grid is set, so the target and FOuterList must be
// assigned before the call. Any mapping already entered is cleared.
void TFrameImport_FieldMap::FillMapRows() {
    struct TTarget {
        QString Title;
        bool Skipped;
    };
    QList<TTarget> targets;
    if (FDBGrid) {
        for (const TDBGridColumn* c : ShownColumns(FDBGrid))
            targets.push_back({c->TitleCaption(), FOuterList.contains(c->FieldName(), Qt::CaseInsensitive)});
    } else if (FImpStringGrid) {
        for (int c = FImpStringGrid->FixedCols(); c < FImpStringGrid->ColCount(); ++c) {
            const TImpColumn* column = FImpStringGrid->Columns()->Items(c);
            targets.push_back({column->Title()->Caption(), column->ReadOnly()});
        }
    }
    // At least one row stays below the title row even without targets: 0 targets give 2 rows, 5
    // give 6.
    ImpStringgrid1->SetRowCount(1 + std::max<qsizetype>(targets.size(), 1));
    for (int i = 0; i < targets.size(); ++i) {
        // The star only marks the row for the operator. The import routines decide for themselves
        // what to skip, from FOuterList for a table and from the column's ReadOnly for a line
        // grid.
        ImpStringgrid1->SetCells(0, i + 1, (targets[i].Skipped ? QStringLiteral("*") : QString()) + QString::number(i + 1));
        ImpStringgrid1->SetCells(1, i + 1, targets[i].Title);
        ImpStringgrid1->SetCells(2, i + 1, QString());
    }
}

QStringList TFrameImport_FieldMap::Mapping() const {
    QStringList mapping;
    // Unmapped rows give empty strings and are not left out, so an entry's position always tells
    // its target column.
    for (int r = 1; r <= MapRowCount(); ++r) mapping << ImpStringgrid1->Cells(2, r);
    return mapping;
}

void TFrameImport_FieldMap::SetMapping(const QStringList& AMapping) {
    // The shorter of the two sides ends the loop: surplus entries are dropped, and rows beyond the
    // list keep what they had.
    for (int r = 1; r <= MapRowCount() && r <= AMapping.size(); ++r) ImpStringgrid1->SetCells(2, r, AMapping[r - 1]);
}

void TFrameImport_FieldMap::Disconnect() {
    Source.reset();
    ConnectionString.clear();
    FFields.clear();
    cboSheetList->clear();
}

void TFrameImport_FieldMap::Connect(const QString& AConnectionString, const QString& AChosenFile) {
    // The old source goes before the new one is opened, so a failed attempt leaves the page
    // unconnected and not tied to the previous file.
    Disconnect();
    ImportOptions options;
    options.legacyEncoding = LegacyScriptEncoding();
    options.chosenFile = AChosenFile;
    ImportError error;
    std::unique_ptr<ImportSource> source = OpenImportSource(AConnectionString, options, error);
    // The text travels through what() as UTF-8, which is why the handlers that show it read it
    // back with fromUtf8.
    if (!source) throw std::runtime_error(error.Text().toStdString());
    Source = std::move(source);
    ConnectionString = AConnectionString;
    const QSignalBlocker blocker(cboSheetList);
    cboSheetList->addItems(Source->TableNames());
    const int preselected = cboSheetList->findText(Source->PreselectedTable());
    // findText gives -1 when the source prefers no table or names one that is not in the list; the
    // first table is taken then.
    cboSheetList->setCurrentIndex(preselected >= 0 ? preselected : 0);
    try {
        // The box reports only choices made by the operator, so the fields of the preselected
        // sheet have to be loaded by this call. If that fails, the source is dropped again:
        // btnNextClick would otherwise see an open Source with the same string and go straight to
        // the mapping page.
        cboSheetListChange();
    } catch (...) {
        Disconnect();
        throw;
    }
}

std::unique_ptr<ImportTable> TFrameImport_FieldMap::OpenSourceTable(const QString& AName, ImportError& AError) {
    if (!Source) {
        AError = {QStringLiteral("ImpCannotOpen"), ConnectionString, QString()};
        return nullptr;
    }
    // A data source of the driver manager names its tables in one of three forms.
    if (ParseConnectionString(ConnectionString).kind == SourceKind::Odbc) {
        // Brackets are tried first, then the bare name, and their errors are thrown away because a
        // failure here only means the next form is due. For a table Orders the attempts are
        // [Orders], Orders and finally the name in backquotes.
        for (const QString& form : {QStringLiteral("[%1]"), QStringLiteral("%1")}) {
            ImportError ignored;
            if (auto table = Source->OpenTable(form.arg(AName), ignored)) return table;
        }
        // The last form is the only one whose error reaches the caller, so a table that opens in
        // none of them is reported once.
        return Source->OpenTable(QStringLiteral("`%1`").arg(AName), AError);
    }
    return Source->OpenTable(AName, AError);
}

void TFrameImport_FieldMap::cboSheetListChange() {
    ImportError error;
    // Cleared before the attempt, so a sheet that cannot be opened leaves an empty pick list and
    // not the fields of the previous sheet.
    FFields.clear();
    {
        // The table is opened only for its field names and released at the end of this block; the
        // import opens it again and reads from the first record.
        std::unique_ptr<ImportTable> table = OpenSourceTable(cboSheetList->currentText(), error);
        if (!table) throw std::runtime_error(error.Text().toStdString());
        FFields = table->FieldNames();
    }
    // Target columns whose title (or, failing that, field name) is a source field.
    QStringList fieldNames;
    if (FDBGrid)
        for (const TDBGridColumn* c : ShownColumns(FDBGrid)) fieldNames << c->FieldName();
    else if (FImpStringGrid)
        for (int c = FImpStringGrid->FixedCols(); c < FImpStringGrid->ColCount(); ++c)
            fieldNames << FImpStringGrid->Columns()->Items(c)->FieldName();
    for (int r = 1; r <= MapRowCount(); ++r) {
        QString source;
        // The title is tried against all source fields before the field name gets its turn, so a
        // match by title wins even if the field name would match an earlier source field. value()
        // gives an empty string for the spare row of a target without columns.
        for (const QString& candidate : {ImpStringgrid1->Cells(1, r), fieldNames.value(r - 1)}) {
            if (candidate.isEmpty()) continue;
            for (const QString& f : FFields)
                if (f.compare(candidate, Qt::CaseInsensitive) == 0) {
                    // The source's own spelling is kept: a title Price that meets a source field
                    // PRICE puts PRICE into the map.
                    source = f;
                    break;
                }
            if (!source.isEmpty()) break;
        }
        // Written also when nothing matched, so choosing a sheet replaces the whole mapping,
        // including entries typed or loaded before.
        ImpStringgrid1->SetCells(2, r, source);
    }
}

bool TFrameImport_FieldMap::SaveMap(const QString& AFileName) const {
    QByteArray text;
    // Unmapped rows are saved as blank lines. The line number is the only link to the target
    // column, as neither titles nor target names are stored.
    for (const QString& line : Mapping()) text += line.toUtf8() + "\r\n";
    QFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // A write that stores fewer bytes than asked, as on a full disk, counts as a failure too.
    return file.write(text) == text.size();
}

bool TFrameImport_FieldMap::LoadMap(const QString& AFileName) {
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QByteArray bytes = file.readAll();
    // The UTF-8 byte order mark is cut off before decoding, so that it cannot end up in the first
    // row's field name whichever decoder runs below.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    // Maps of older installations are in the legacy code page.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // Bytes that are not valid UTF-8 are taken as the older form. Latin-1 is the last resort when
    // Qt has no decoder for the legacy encoding, because it gives every byte a character and
    // cannot fail.
    if (utf8.hasError()) {
        QStringDecoder legacy(LegacyScriptEncoding().constData());
        text = legacy.isValid() ? legacy(bytes) : QString::fromLatin1(bytes);
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // The line break after the last entry yields one empty piece too many. A file of "a", a blank
    // line and "b" splits into four pieces and comes back as three. Just one piece is removed, so
    // a blank last line that stands for an unmapped column survives.
    if (!lines.isEmpty() && lines.constLast().isEmpty()) lines.removeLast();
    SetMapping(lines);
    return true;
}

void TFrameImport_FieldMap::btnSaveMapClick() {
    QFileDialog dialog(window());
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(FileDialogFilters(GetLangString(QStringLiteral("MapFileFilter"))));
    dialog.setDefaultSuffix(QStringLiteral("map"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString name = dialog.selectedFiles().constFirst();
    if (!SaveMap(name))
        MessageBox(window(), FormatLangText(GetLangString(QStringLiteral("MapCannotWrite")), {name}),
                   TMsgCaption::Error, TMsgIcon::Error);
}

void TFrameImport_FieldMap::btnLoadMapClick() {
    QFileDialog dialog(window());
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(FileDialogFilters(GetLangString(QStringLiteral("MapFileFilter"))));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    LoadMap(dialog.selectedFiles().constFirst());
}

void TFrameImport_FieldMap::Report(const QString& ALine) {
    // Without a memo the line is dropped, so the import routines can report without asking first.
    if (FMemoReport) FMemoReport->appendPlainText(ALine);
}

bool TFrameImport_FieldMap::Import() {
    try {
        // A database grid takes precedence over a line grid. For a table the result is true
        // whatever the report says, which does no harm because the wizard closes on the result
        // only when no database grid is set.
        if (FDBGrid)
            ImportIntoTable();
        else if (FImpStringGrid)
            return ImportIntoGrid();
    } catch (const std::exception&) {
        // The import has reported what it could; nothing escapes the wizard.
    }
    return true;
}

void TFrameImport_FieldMap::ImportIntoTable() {
    using namespace tarvik::exchange;
    ImportError error;
    std::unique_ptr<ImportTable> table = OpenSourceTable(cboSheetList->currentText(), error);
    const QString rule(29, QLatin1Char('-'));
    // Writes the same frame of lines as a finished import, with all four counts at 0, so a refused
    // import reads like any other report.
    const auto refuseAll = [&](const QString& AReason) {
        Report(GetLangString(QStringLiteral("startimport")));
        Report(rule);
        Report(AReason);
        Report(rule);
        Report(FormatLangText(GetLangString(QStringLiteral("sumimp")), {0, 0, 0, 0}));
        Report(GetLangString(QStringLiteral("Finished")));
    };
    // A source found damaged now writes nothing: the report says why.
    if (!table) {
        refuseAll(error.Text());
        return;
    }
    // The widths of the target's text columns as the database has them now (the field-length
    // function may have widened them): a text that does not fit refuses its row by name.
    QHash<QString, int> widths;
    try {
        widths = DM->GetTextFieldLengths(FTableName);
    } catch (const std::exception& e) {
        // Without the widths no overlong text could be refused by name, so a failed query of the
        // schema ends the import before a row is written.
        refuseAll(ShowDbError(e));
        return;
    }
    TImportPlan plan;
    plan.Table = FTableName;
    const tarvik::data::TDataSet* ds = FDBGrid->DataSet();
    const QList<TDBGridColumn*> shown = ShownColumns(FDBGrid);
    for (int i = 0; i < shown.size(); ++i) {
        const QString field = shown[i]->FieldName();
        // Skipped columns are passed over here and not filtered from the list beforehand, because
        // i must keep step with the map rows: column i is mapped in row i + 1.
        if (FOuterList.contains(field, Qt::CaseInsensitive)) continue;
        const QString source = ImpStringgrid1->Cells(2, i + 1).trimmed();
        int index = -1;
        for (int f = 0; f < FFields.size() && index < 0; ++f)
            if (FFields[f].compare(source, Qt::CaseInsensitive) == 0) index = f;
        // A row without a source, or one naming a field this sheet does not have (a loaded map can
        // hold such a name), stays out of the plan without a report line.
        if (source.isEmpty() || index < 0) continue;
        // Text is the kind for a column without a matching field definition, and for every column
        // when the grid has no data set.
        TImportValueKind kind = TImportValueKind::Text;
        if (ds)
            for (const auto& def : ds->FieldDefs())
                if (def.Name.compare(field, Qt::CaseInsensitive) == 0) kind = ImportValueKind(def.DataType);
        // The width is looked up by the lower-cased field name, and 0 means that no width is known
        // and no text is refused for its length. The title from the map row is what the report
        // calls the column.
        plan.Columns.push_back({field, index, kind, widths.value(field.toLower(), 0), ImpStringgrid1->Cells(1, i + 1)});
    }
    // An extra column without a name would leave a gap in the column list.
    for (const auto& [name, value] : FFieldEx)
        if (!name.isEmpty()) plan.Extra.push_back({name, value.isNull() ? QString() : value.toString()});
    plan.OuterList = FOuterList;
    plan.KeyFields = FKeyFields;
    // The check box alone is not enough: without key fields there is nothing to find a stored row
    // by, so the rows are inserted.
    plan.Overwrite = chkUpdate->isChecked() && !FKeyFields.isEmpty();
    // Imported goods prices give the profit rate the goods card gives them.
    if (FTableName.compare(QLatin1String("wz"), Qt::CaseInsensitive) == 0)
        plan.Derived.push_back({QStringLiteral("ProfitRate"),
                                {QStringLiteral("UnitPrice"), QStringLiteral("SellingPrice"), QStringLiteral("TaxRate")},
                                [](const QList<double>& APrices) {
                                    // Positions 0, 1 and 2 follow the order of the input names
                                    // just above, so the two lists must be changed together.
                                    // value() gives 0 for a position that is not there.
                                    return GoodsProfitRate(APrices.value(0), APrices.value(1), APrices.value(2));
                                },
                                2});
    TImportCallbacks callbacks;
    callbacks.ReportLine = [this](const QString& ALine) { Report(ALine); };
    callbacks.Progress = [this](qint64 APosition, qint64 AMaximum) {
        if (FProgressBar) {
            // The counts are 64-bit while the bar takes int, so both are capped at INT_MAX. The
            // range comes before the value because QProgressBar ignores a value outside its
            // current range.
            FProgressBar->setRange(0, int(std::min<qint64>(AMaximum, INT_MAX)));
            FProgressBar->setValue(int(std::min<qint64>(APosition, INT_MAX)));
            FProgressBar->show();
        }
        // The import runs inside the button's click handler; without this call the bar and the
        // report lines would not be painted until it had ended.
        QCoreApplication::processEvents();
    };
    // The full name is needed: inside this class the plain name means the member without
    // parameters and hides the function of the namespace.
    tarvik::exchange::ImportIntoTable(DM->dmglobal, *table, plan, callbacks, FKeyValues);
}

bool TFrameImport_FieldMap::ImportIntoGrid() {
    TImpStringgrid* grid = FImpStringGrid;
    ImportError error;
    std::unique_ptr<ImportTable> table = OpenSourceTable(cboSheetList->currentText(), error);
    if (!table) {
        Report(error.Text());
        return false;
    }
    // Turns false on a refused record, a read failure or an exception, and the wizard then shows
    // the report page instead of closing. Records already set in the grid stay there.
    bool whole = true;
    try {
        if (FProgressBar) {
            FProgressBar->setRange(0, int(std::min<qint64>(table->RecordCount(), INT_MAX)));
            FProgressBar->setValue(0);
            FProgressBar->show();
        }
        // The grid's columns with a source field, each with the field's position.
        QList<QPair<int, int>> columns;
        for (int c = grid->FixedCols(); c < grid->ColCount(); ++c) {
            // Map rows count from the first column after the fixed ones: with 2 fixed columns,
            // grid column 2 is mapped in row 1 and column 5 in row 4.
            const QString source = ImpStringgrid1->Cells(2, c - grid->FixedCols() + 1).trimmed();
            // Read-only columns are the starred rows of the map; a source entered for one is
            // ignored.
            if (source.isEmpty() || grid->Columns()->Items(c)->ReadOnly()) continue;
            for (int f = 0; f < FFields.size(); ++f)
                if (FFields[f].compare(source, Qt::CaseInsensitive) == 0) {
                    columns.push_back({c, f});
                    break;
                }
        }
        SourceRow cells;
        bool first = true;
        int position = 0;
        qint64 record = -1;
        while (table->Next(cells, error)) {
            // Counted before the length check, so refused records keep their number: the first
            // record has position 0 and is reported as row 2.
            ++record;
            // A text its stored column cannot hold refuses the record before any of it is set.
            QString refusal;
            for (const auto& [col, field] : columns) {
                refusal = tarvik::exchange::ImportTextTooLong(cells.value(field), StoredTextWidth(*grid, col),
                                                              grid->Columns()->Items(col)->Title()->Caption(), record);
                if (!refusal.isEmpty()) break;
            }
            // Skips the record without touching the grid or clearing "first", so the next record
            // that fits still goes where the first one would have gone.
            if (!refusal.isEmpty()) {
                Report(refusal);
                whole = false;
                if (FProgressBar) FProgressBar->setValue(++position);
                continue;
            }
            // The first record goes into the grid's last row when it has one, each further
            // one into a new row; an empty row the editor keeps at the end is filled first.
            const bool lastEmpty = grid->RowCount() > grid->FixedRows() && RowIsEmpty(grid, grid->RowCount() - 1);
            // With 1 fixed row and 2 rows in all, the first record goes into row 1 without a new
            // row. For the second record row 1 is filled, so row 2 is appended. A grid with only
            // its fixed rows gets a row even for the first record.
            if (grid->RowCount() <= grid->FixedRows() || (!first && !lastEmpty)) grid->AppendRow();
            first = false;
            const int row = grid->RowCount() - 1;
            // Through the grid's cursor, so each cell's handlers run as for an operator.
            for (const auto& [col, field] : columns) {
                grid->MoveTo(col, row);
                const std::optional<QString>& cell = cells.value(field);
                // A null cell is written as an empty text, so a value already in that cell does
                // not survive the import.
                grid->SetCells(col, row, cell ? cell->trimmed() : QString());
            }
            if (FProgressBar) FProgressBar->setValue(++position);
            QCoreApplication::processEvents();
        }
        // Next returns false both at the end of the table and on a failure; only the error tells
        // the two apart.
        if (error.Failed()) {
            Report(error.Text());
            whole = false;
        }
    } catch (const std::exception& e) {
        Report(ShowDbError(e));
        whole = false;
    }
    return whole;
}

// --- step 2 -------------------------------------------------------------------------------

TFrameImport_Report::TFrameImport_Report(QWidget* parent) : QWidget(parent) {
    MarkFrame(this, "FrameImport_Report1");
    auto* layout = new QVBoxLayout(this);
    Label1 = NewLabel(this, "Label1", QStringLiteral("返回报告"), true);
    Label2 = NewLabel(this, "Label2", QStringLiteral("以下报告由数据库返回，如果疑问请与软件开发商联系。"));
    MemoReport = new QPlainTextEdit(this);
    MemoReport->setObjectName(QStringLiteral("MemoReport"));
    MemoReport->setReadOnly(true);
    // Each report line stays on one line of the memo, however long a database message is, and is
    // read by scrolling sideways.
    MemoReport->setLineWrapMode(QPlainTextEdit::NoWrap);
    btnCopyReport = NewButton(this, "btnCopyReport", QStringLiteral("复制报告"));
    auto* copy = new QHBoxLayout;
    copy->addStretch();
    copy->addWidget(btnCopyReport);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(MemoReport, 1);
    layout->addLayout(copy);
    connect(btnCopyReport, &QPushButton::clicked, this, &TFrameImport_Report::btnCopyReportClick);
}

void TFrameImport_Report::btnCopyReportClick() {
    // copy() takes only what is selected, so the whole report is selected first and stays marked
    // afterwards.
    MemoReport->selectAll();
    MemoReport->copy();
}

// --- the wizard ---------------------------------------------------------------------------

TFrmImportFromExcel::TFrmImportFromExcel(QWidget* parent) : TBaseModalInputForm(parent) {
    setObjectName(QStringLiteral("FrmImportFromExcel"));
    setWindowTitle(QStringLiteral("导入数据"));
    auto* client = new QHBoxLayout(PanelClient);
    client->setContentsMargins(0, 0, 0, 0);
    Image2 = new QLabel(PanelClient);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    Frames = new QStackedWidget(PanelClient);
    Frames->setObjectName(QStringLiteral("Frames"));
    FrameImport_SelectFile1 = new TFrameImport_SelectFile(Frames);
    FrameImport_FieldMap1 = new TFrameImport_FieldMap(Frames);
    FrameImport_Report1 = new TFrameImport_Report(Frames);
    Frames->addWidget(FrameImport_SelectFile1);
    Frames->addWidget(FrameImport_FieldMap1);
    Frames->addWidget(FrameImport_Report1);
    client->addWidget(Image2);
    client->addWidget(Frames, 1);

    ProgressBar1 = new QProgressBar(PanelBottom);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();
    // The cast takes it for granted that the base form lays this panel out with a QHBoxLayout. The
    // bar goes in front of what is already there and takes the spare width.
    static_cast<QHBoxLayout*>(PanelBottom->layout())->insertWidget(0, ProgressBar1, 1);
    btnBack = NewButton(PanelBottomRight, "btnBack", QStringLiteral("< 上一步(&B)"));
    btnNext = NewButton(PanelBottomRight, "btnNext", QStringLiteral("下一步(&N) >"));
    btnFinished = NewButton(PanelBottomRight, "btnFinished", QStringLiteral("完成"));
    auto* buttons = static_cast<QHBoxLayout*>(PanelBottomRight->layout());
    buttons->insertWidget(0, btnBack);
    buttons->insertWidget(1, btnNext);
    buttons->insertWidget(2, btnFinished);
    // The base form's own two buttons give way to Back, Next and Finish, which control when the
    // wizard may end.
    BitBtn1->hide();
    BitBtn2->hide();
    btnBack->setEnabled(false);
    btnFinished->setEnabled(false);
    btnNext->setDefault(true);
    connect(btnBack, &QPushButton::clicked, this, &TFrmImportFromExcel::btnBackClick);
    connect(btnNext, &QPushButton::clicked, this, &TFrmImportFromExcel::btnNextClick);
    connect(btnFinished, &QPushButton::clicked, this, &TFrmImportFromExcel::btnFinishedClick);

    NowStep = 0;
    Frames->setCurrentWidget(FrameImport_SelectFile1);
    // The mapping page runs the import but owns neither the bar nor the memo. It gets both here,
    // before any import can start.
    FrameImport_FieldMap1->FProgressBar = ProgressBar1;
    FrameImport_FieldMap1->FMemoReport = FrameImport_Report1->MemoReport;
    FormCreate();
}

void TFrmImportFromExcel::FormShow() {
    TBaseModalInputForm::FormShow();
    // The glyph is enlarged four times in each direction, so one of 16 by 16 pixels would be shown
    // at 64 by 64. When no glyph comes back the label stays empty.
    if (const auto logo = DrawResourceGlyph(QStringLiteral("mysqllogo")))
        Image2->setPixmap(logo->scaled(logo->size() * 4, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFrmImportFromExcel::ToStep(int AStep) {
    // Only the page, the Back button and, for step 0, the bar are handled here. Next and Finish
    // are switched by the click handlers, so a new way of changing steps has to set them itself.
    NowStep = AStep;
    switch (AStep) {
    case 0:
        btnBack->setEnabled(false);
        ProgressBar1->hide();
        Frames->setCurrentWidget(FrameImport_SelectFile1);
        break;
    case 1:
        btnBack->setEnabled(true);
        Frames->setCurrentWidget(FrameImport_FieldMap1);
        break;
    default:
        Frames->setCurrentWidget(FrameImport_Report1);
        break;
    }
}

void TFrmImportFromExcel::btnNextClick() {
    TFrameImport_SelectFile* select = FrameImport_SelectFile1;
    TFrameImport_FieldMap* map = FrameImport_FieldMap1;
    if (NowStep == 0) {
        if (select->MemoConnStr->toPlainText().trimmed().isEmpty() &&
            (select->rbOpenFile->isChecked() || select->rbDataLinkWizard->isChecked())) {
            // Next doubles as the select button while nothing is chosen. If the text is still
            // empty after the dialog, the wizard stays on this page.
            select->btnSelectClick();
            if (select->MemoConnStr->toPlainText().trimmed().isEmpty()) return;
        }
        const QString text = select->ConnectionText();
        // Going back and pressing Next again with the same source keeps the open connection, the
        // chosen sheet and the mapping. Connecting anew would match the fields afresh and lose
        // what the operator had entered.
        if (map->Source && map->ConnectionString == text && !text.trimmed().isEmpty()) {
            ToStep(1);
            return;
        }
        try {
            map->Connect(text, select->ChosenFile);
        } catch (const std::exception& e) {
            map->Disconnect();
            MessageBox(this, GetLangString(QStringLiteral("failimportselfile")) + QString::fromUtf8(e.what()),
                       TMsgCaption::Information, TMsgIcon::Error);
            return;
        }
        ToStep(1);
    } else if (NowStep == 1) {
        // All map entries joined and still blank means that no column has a source. The page's own
        // instruction text then serves as the message.
        if (map->Mapping().join(QString()).trimmed().isEmpty()) {
            MessageBox(this, map->Label2->text(), TMsgCaption::Information, TMsgIcon::Information);
            return;
        }
        // Both import routines process pending events while they run, so another press of Next
        // would start a second import inside the first. The button stays off on the report page,
        // and btnBackClick turns it on again.
        btnNext->setEnabled(false);
        // A line grid that took every record closes the wizard; what it did not take is told
        // on the report page.
        if (map->Import() && !map->FDBGrid && map->FImpStringGrid) {
            accept();
            return;
        }
        btnFinished->setEnabled(true);
        ProgressBar1->hide();
        ToStep(2);
    } else {
        accept();
    }
}

void TFrmImportFromExcel::btnBackClick() {
    if (NowStep == 1) {
        ToStep(0);
    } else if (NowStep == 2) {
        // Returns to the mapping with the source still open, so the same or another sheet can be
        // imported next. Rows written by the finished import are not taken back.
        btnFinished->setEnabled(false);
        btnNext->setEnabled(true);
        ToStep(1);
    }
}

void TFrmImportFromExcel::btnFinishedClick() { accept(); }

// --- entries ------------------------------------------------------------------------------

void ImportFromExcel(const QString& ATable, QWidget* AGrid, const TFieldsEx& AExtra, const QStringList& AOuterList,
                     const QStringList& AKeyFields, std::vector<QVariantMap>* AKeyValues) {
    // Without the right to import, the function returns before the form is built, and AKeyValues
    // is left untouched.
    if (!CheckRight(!CurrentUser.NoImporting)) return;
    TFrmImportFromExcel form(QApplication::activeWindow());
    TFrameImport_FieldMap* map = form.FrameImport_FieldMap1;
    map->FFieldEx = AExtra;
    map->FOuterList = AOuterList;
    map->FKeyFields = AKeyFields;
    // The import writes through this pointer while the form runs, so the caller's vector must live
    // until this function returns.
    map->FKeyValues = AKeyValues;
    map->FTableName = ATable;
    map->FDBGrid = qobject_cast<TDBGridH*>(AGrid);
    // Comes after the assignments above because it reads the grid and the outer list to build and
    // star the rows.
    map->FillMapRows();
    // The panel holds the overwrite check box, which has no effect without key fields, so it is
    // not offered then.
    map->Panel2->setVisible(!AKeyFields.isEmpty());
    form.exec();
}

void ImportToGrid(TImpStringgrid* AGrid) {
    if (!CheckRight(!CurrentUser.NoImporting)) return;
    TFrmImportFromExcel form(QApplication::activeWindow());
    TFrameImport_FieldMap* map = form.FrameImport_FieldMap1;
    // FDBGrid is not set here, so Import takes the branch for the line grid and no table name,
    // keys or extra columns are needed.
    map->FImpStringGrid = AGrid;
    map->FillMapRows();
    // Overwriting by key exists only for database tables; the grid import never reads the check
    // box.
    map->Panel2->hide();
    form.exec();
}

void InstallImport() {
    // The readers' error texts in the interface language.
    SetImportTextLookup([](const QString& AKey, const QString& AFallback) {
        // A key without a text in the interface language falls back to the reader's own wording,
        // so an error is not shown as an empty message.
        const QString text = GetLangString(AKey);
        return text.isEmpty() ? AFallback : text;
    });
    // Other parts of the program start an import through the callbacks set here and need not
    // include the wizard. They have to be installed before the first such call.
    DataExchange().ImportFromExcel = [](const QString& ATable, QWidget* AGrid, const TFieldsEx& AExtra,
                                        const QStringList& AOuterList, const QStringList& AKeyFields,
                                        std::vector<QVariantMap>* AKeyValues) {
        ImportFromExcel(ATable, AGrid, AExtra, AOuterList, AKeyFields, AKeyValues);
    };
    DataExchange().ImportToGrid = [](TImpStringgrid* AGrid) { ImportToGrid(AGrid); };
}
