#include "masterdata/TGoodsCompanionPage.h"

#include "datamodule/DM.h"
#include "foundation/common/FloatText.h"
#include "foundation/common/FormatFloatN.h"
#include "foundation/common/Rounding.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/forms/LangColumnTitles.h"
#include "foundation/language/Language.h"
#include "foundation/lists/DataExchange.h"
#include "platform/mysql/MyQuery.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TGoodsCompanionPage::TGoodsCompanionPage(const TCompanionPageDesc& ADesc, QWidget* parent)
    : QWidget(parent), Desc(ADesc) {
    setObjectName(QLatin1String(ADesc.TabName));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = Buttons = new QHBoxLayout;
    const auto button = [&](const char* AName, const char* AKey, const QString& ADefault) {
        auto* b = new QPushButton(this);
        // The four buttons of every page share their names' texts in the language file.
        b->setObjectName(QString::fromLatin1(AName) + QLatin1String(ADesc.GridName));
        b->setText(ReadLangString(QStringLiteral("FrmWzInput"), QLatin1String(AKey), ADefault));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btnAddRow = button("btnAddRow_", "btnAddRow.Caption", QStringLiteral("增加行"));
    btnDeleteRow = button("btnDeleteRow_", "btnDeleteRow.Caption", QStringLiteral("删除行"));
    btnImport = button("btnImport_", "btnImport.Caption", QStringLiteral("导入"));
    btnExport = button("btnExport_", "btnExport.Caption", QStringLiteral("导出"));
    buttons->addStretch(1);
    Grid = new TImpStringgrid(this);
    Grid->setObjectName(QLatin1String(ADesc.GridName));
    layout->addLayout(buttons);
    layout->addWidget(Grid, 1);

    Grid->SetColCount(ADesc.ColCount);
    Grid->SetFixedCols(ADesc.FixedCols);
    Grid->SGColumnCommaTextIdent = QLatin1String(ADesc.TitleKey);
    Grid->SetOptions(TImpStringgrid::goEditing | TImpStringgrid::goAlwaysShowEditor | TImpStringgrid::goTabs);
    QVector<TAlignment> alignments(ADesc.ColCount, taLeftJustify);
    for (int c : ADesc.NumberKeyCols) alignments[c] = taRightJustify;
    for (const auto& [c, decimals] : ADesc.FormattedCols) alignments[c] = taRightJustify;
    Grid->InitGrid(LangColumnTitles(QLatin1String(ADesc.TitleKey), ADesc.ColCount), ADesc.Buttons, alignments);
    Grid->SetRowCount(2);

    Grid->OnSelectCell = [this](QObject*, int c, int r, bool& can) { SelectCell(c, r, can); };
    Grid->OnExit = [this](QObject*) {
        if (FLeaving) return;
        const int c = Grid->Col(), r = Grid->Row();
        LeaveCell(c, r);
        FEntered = Grid->Cells(c, r);
    };
    Grid->OnEnter = [this](QObject*) { FEntered = Grid->Cells(Grid->Col(), Grid->Row()); };
    Grid->OnKeyPress = [this](QObject*, QChar& Key) {
        if (!Desc.NumberKeyCols.contains(Grid->Col())) return;
        const QChar sep = QLocale().decimalPoint().front();
        if (Key == QChar(8) || Key == QChar(13) || Key == u'+' || Key == u'-' || Key.isDigit() || Key == u'E' ||
            Key == u'e' || Key == sep)
            return;
        QApplication::beep();
        Key = QChar(0);
    };
    connect(btnAddRow, &QPushButton::clicked, this, [this] { Grid->InsertRow(); });
    connect(btnDeleteRow, &QPushButton::clicked, this, [this] { Grid->DeleteCurrentRow(); });
    btnImport->setVisible(static_cast<bool>(DataExchange().ImportToGrid));
    btnExport->setVisible(static_cast<bool>(DataExchange().ExportGridsToFile));
    connect(btnImport, &QPushButton::clicked, this, [this] { DataExchange().ImportToGrid(Grid); });
    connect(btnExport, &QPushButton::clicked, this, [this] { DataExchange().ExportGridsToFile({Grid}, nullptr); });
}

void TGoodsCompanionPage::SelectCell(int ACol, int ARow, bool& ACanSelect) {
    if (OnSelecting) OnSelecting(ACol, ARow, ACanSelect);
    if (!ACanSelect) return;
    if (FLeaving) return;
    LeaveCell(Grid->Col(), Grid->Row());
    // The entered cell shows its plain number while it is edited.
    for (const auto& [col, decimals] : Desc.FormattedCols)
        if (col == ACol && !Grid->Cells(ACol, ARow).isEmpty())
            Grid->SetCells(ACol, ARow, StringFloatSkipping(Grid->Cells(ACol, ARow)));
    FEntered = Grid->Cells(ACol, ARow);
}

void TGoodsCompanionPage::LeaveCell(int ACol, int ARow) {
    struct TGuard {
        bool& Flag;
        ~TGuard() { Flag = false; }
    } guard{FLeaving = true};
    if (OnCellLeft) OnCellLeft(ACol, ARow, FEntered);
    FormatLeftCell(ACol, ARow);
}

void TGoodsCompanionPage::FormatLeftCell(int ACol, int ARow) {
    if (ARow < Grid->FixedRows() || ARow >= Grid->RowCount()) return;
    for (const auto& [col, decimals] : Desc.FormattedCols)
        if (col == ACol && !Grid->Cells(ACol, ARow).trimmed().isEmpty())
            Grid->SetCells(ACol, ARow, FormatFloatN(CellNumber(Grid, ACol, ARow), *decimals));
}

int TGoodsCompanionPage::Load(
    const QString& APartNumber,
    const std::function<void(const tarvik::mysql::TMyQuery& AQuery, int ARecord, int ARow)>& AFill) {
    if (Loaded || !DM) return 0;
    Loaded = true;
    tarvik::mysql::TMyQuery query(DM->dmglobal);
    query.Open(QString::fromLatin1(Desc.LoadSQL).arg(EscapeSQLStr(APartNumber)) + LoadCondition);
    RecordCount = query.RecordCount();
    Grid->SetRowCount(Grid->FixedRows() + RecordCount + 1);
    for (int r = Grid->FixedRows(); r < Grid->RowCount(); ++r)
        for (int c = 0; c < Grid->ColCount(); ++c) Grid->SetCells(c, r, QString());
    for (int i = 0; i < RecordCount; ++i) AFill(query, i, Grid->FixedRows() + i);
    Grid->SaveSnapShot();
    return RecordCount;
}

void TGoodsCompanionPage::StartEmpty() {
    if (Loaded) return;
    Loaded = true;
    Grid->SaveSnapShot();
}

bool TGoodsCompanionPage::Changed() const { return Grid->IsSnapShotChanged(); }

QString TGoodsCompanionPage::DeleteStatement(const QString& APartNumber) const {
    return QLatin1String(Desc.DeleteHead) + EscapeSQLStr(APartNumber) + QLatin1String(Desc.DeleteTail) + DeleteCondition;
}

int TGoodsCompanionPage::FirstRow() const { return Grid->FixedRows(); }
int TGoodsCompanionPage::LastRow() const { return Grid->RowCount() - 1; }

bool TGoodsCompanionPage::IsRowEmpty(int ARow) const {
    for (int c : Desc.KeyCols)
        if (!Grid->Cells(c, ARow).trimmed().isEmpty()) return false;
    return true;
}

bool TGoodsCompanionPage::AllRowsEmpty() const { return Grid->IsAllRowEmpty(Desc.KeyCols); }

bool TGoodsCompanionPage::Write(const QString& APartNumber, const QString& AInsertHead,
                                const std::function<QString(int ARow)>& ATuple) {
    if (!DM) return false;
    const QString del = DeleteStatement(APartNumber);
    if (AllRowsEmpty()) return DM->ExecSQL(del, true);
    Grid->DeleteEmptyRow(Desc.KeyCols);
    QStringList tuples;
    for (int r = FirstRow(); r <= LastRow(); ++r) tuples << ATuple(r);
    return DM->ExecSQL(del + QStringLiteral(";") + AInsertHead + tuples.join(QLatin1Char(',')), true);
}

QString SqlNumber(double AValue, int ADecimals) { return FormatFloatFixed(AValue, ADecimals); }

double CellNumber(const TImpStringgrid* AGrid, int ACol, int ARow) {
    return StringToFloatDefSkipping(AGrid->Cells(ACol, ARow), 0);
}

QString CodeOfTitle(const QString& ATitle) {
    const int at = ATitle.indexOf(QStringLiteral(" - "));
    return (at < 0 ? ATitle : ATitle.left(at)).trimmed();
}
