/*
 * Takes quantities of one goods item in several units at once and adds them up in its main unit.
 * The rows come from the unit table in id order, and that order matters: a row's rate is how many
 * of the next row's unit make one of its own. Loading fills the grid and notes the main unit's
 * row, which the sum later uses as its pivot, so the list has to be loaded before the dialog is
 * shown. The total and its text are read from the grid once the dialog is accepted.
 */
#include "masterdata/TfrmQtyListInput.h"

#include "datamodule/DM.h"
#include "datamodule/DMValidators.h"
#include "foundation/common/FloatText.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/forms/LangColumnTitles.h"
#include "foundation/language/Language.h"
#include "platform/mysql/MyQuery.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

namespace {
enum { kColId, kColQty, kColUnit, kColRate, kColMain, kColCount };

// Quantities and rates take the keys of numbers only.
void NumberKey(QChar& Key) {
    // Backspace and Enter must be listed too, or they would be swallowed. The check goes key by
    // key, so it does not ensure that the finished text is a number.
    static const QString allowed = QStringLiteral("\b\r+-0123456789Ee");
    if (allowed.contains(Key) || Key == QLocale().decimalPoint().at(0)) return;
    Key = QChar();
    QApplication::beep();
}
} // namespace

TfrmQtyListInput::TfrmQtyListInput(QWidget* parent) : TBaseModalInputForm(parent) {
    setObjectName(QStringLiteral("frmQtyListInput"));
    setWindowTitle(QStringLiteral("数量录入"));
    auto* layout = new QVBoxLayout(PanelClient);
    layout->setContentsMargins(0, 0, 0, 0);
    sgUOMTrans = new TImpStringgrid(PanelClient);
    sgUOMTrans->setObjectName(QStringLiteral("sgUOMTrans"));
    sgUOMTrans->SetColCount(kColCount);
    sgUOMTrans->SetFixedCols(1);
    sgUOMTrans->SetFixedRows(1);
    sgUOMTrans->SetRowCount(2);
    sgUOMTrans->SetDefaultColWidth(40);
    sgUOMTrans->SetOptions(TImpStringgrid::goEditing | TImpStringgrid::goAlwaysShowEditor);
    sgUOMTrans->InitGrid(LangColumnTitles(QStringLiteral("QtyListInput"), kColCount), QVector<int>(kColCount, 0),
                         {taCenter, taRightJustify, taLeftJustify, taRightJustify, taRightJustify});
    for (int c = kColQty; c < kColCount; ++c) sgUOMTrans->SetColWidths(c, 80);
    sgUOMTrans->SetColumnReadOnly({kColUnit, kColMain}, true);
    sgUOMTrans->OnKeyPress = [this](QObject*, QChar& Key) {
        if (sgUOMTrans->Col() == kColQty || sgUOMTrans->Col() == kColRate) NumberKey(Key);
    };
    // The cursor skips the unit and main columns, leaving only quantity and rate to type in.
    sgUOMTrans->OnSelectCell = [](QObject*, int ACol, int, bool& CanSelect) {
        CanSelect = ACol != kColUnit && ACol != kColMain;
    };
    // Every column in view, the scroll bar beside them.
    sgUOMTrans->setMinimumWidth(sgUOMTrans->horizontalHeader()->length() + sgUOMTrans->verticalHeader()->width() +
                                sgUOMTrans->verticalScrollBar()->sizeHint().width() + 2 * sgUOMTrans->frameWidth());
    layout->addWidget(sgUOMTrans);
    btnHelp->hide();
    // All earlier receivers of the button's click are dropped, so that BitBtn1Click alone decides
    // whether the dialog closes.
    disconnect(BitBtn1, &QPushButton::clicked, nullptr, nullptr);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmQtyListInput::BitBtn1Click);
    FormCreate();
}

int TfrmQtyListInput::GetUOMList(const QString& APartNumber) {
    // 0 stands for no main unit; real rows start at 1 because row 0 holds the titles.
    FMainUOMIdx = 0;
    if (!DM) return 0;
    tarvik::mysql::TMyQuery q(DM->dmglobal);
    q.Open(QStringLiteral("select * from uomtrans where partnumber=\"%1\" order by id").arg(EscapeSQLStr(APartNumber)));
    if (q.RecordCount() == 0) {
        sgUOMTrans->SetCells(0, 1, QStringLiteral("1"));
        return 0;
    }
    const int id = q.FieldByName(QStringLiteral("ID")), unit = q.FieldByName(QStringLiteral("UOMDescribe")),
              rate = q.FieldByName(QStringLiteral("TransRate")), main = q.FieldByName(QStringLiteral("MainUOM"));
    sgUOMTrans->SetRowCount(q.RecordCount() + 1);
    for (int i = 0; i < q.RecordCount(); ++i) {
        const int r = i + 1;
        sgUOMTrans->SetCells(kColId, r, q.Value(i, id).AsString());
        sgUOMTrans->SetCells(kColUnit, r, q.Value(i, unit).AsString());
        // Fifteen digits keep a rate such as 0.1 from showing the tail of its binary value.
        sgUOMTrans->SetCells(kColRate, r, QString::number(q.Value(i, rate).AsFloat(), 'g', 15));
        if (q.Value(i, main).AsInteger() == 1) {
            sgUOMTrans->SetCells(kColMain, r, QStringLiteral("*"));
            // Should several rows be marked as main, each gets the star and the last one counts.
            FMainUOMIdx = r;
        }
    }
    return q.RecordCount();
}

bool TfrmQtyListInput::FormKeyDown(QWidget*, QKeyEvent*) {
    // Enter stays in the grid.
    return false;
}

void TfrmQtyListInput::BitBtn1Click() {
    sgUOMTrans->SetEditorMode(false);
    // One quantity cell with text is enough, and the text is not parsed: a typed 0 is accepted as
    // well.
    for (int r = 1; r < sgUOMTrans->RowCount(); ++r)
        if (!sgUOMTrans->Cells(kColQty, r).trimmed().isEmpty()) return accept();
    if (sgUOMTrans->isEnabled()) sgUOMTrans->setFocus();
    sgUOMTrans->MoveTo(kColQty, 1);
    MessageBox(this, GetLangString(QStringLiteral("plsinputqty")), TMsgCaption::Information, TMsgIcon::Information);
}

void TfrmQtyListInput::Result(double& AQty, QString& AQtyDesc) const {
    AQty = 0;
    AQtyDesc.clear();
    // With rates 10, 12 and 1 and row 2 as the main unit, quantities 2, 3 and 6 give 2*10 + 3 +
    // 6/12 = 23.5.
    const int m = FMainUOMIdx;
    const auto rate = [this](int r) { return StringToFloatDefSkipping(sgUOMTrans->Cells(kColRate, r), 0); };
    for (int r = 1; r < sgUOMTrans->RowCount(); ++r) {
        const QString text = sgUOMTrans->Cells(kColQty, r).trimmed();
        // The description joins the texts as typed with their units, so text that is no number
        // still appears here while it adds 0 to the sum.
        if (!text.isEmpty()) AQtyDesc += text + sgUOMTrans->Cells(kColUnit, r);
        double q = StringToFloatDefSkipping(text, 0);
        // Above the main row the rates from this row down to the one before the main row are
        // multiplied in; the main row's own rate is not used.
        if (r < m) {
            for (int i = r; i < m; ++i) q *= rate(i);
        } else if (r > m) {
            double divisor = 1;
            for (int i = m; i < r; ++i) divisor *= rate(i);
            // An empty or unreadable rate reads as 0; the row then adds nothing instead of
            // dividing by zero.
            q = divisor != 0 ? q / divisor : 0;
        }
        AQty += q;
    }
}

// Answers true only after the operator accepted. On every other way out both results keep the
// caller's values, since they are written last.
bool RunQtyListInput(const QString& APartNumber, double& AQty, QString& AQtyDesc) {
    RecWZ goods;
    if (!DM || !IsValidPartNumber(*DM, APartNumber, goods)) return false;
    TfrmQtyListInput dialog;
    if (dialog.GetUOMList(APartNumber) == 0) {
        MessageBox(nullptr, FormatLangText(GetLangString(QStringLiteral("nouomlist")), {APartNumber}),
                   TMsgCaption::Information, TMsgIcon::Information);
        return false;
    }
    // Without a main unit nothing says what the units add up to.
    if (dialog.FMainUOMIdx == 0) {
        MessageBox(nullptr, FormatLangText(GetLangString(QStringLiteral("nomainuom")), {APartNumber}),
                   TMsgCaption::Information, TMsgIcon::Information);
        return false;
    }
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.Result(AQty, AQtyDesc);
    return true;
}
