#pragma once
// The program signed in on a fresh account set for a trade editor (quotation, sales order,
// delivery, purchase order, receipt): books opened in June 2024, two decimals, discounts
// reckoned on the rate and the rate following the amount, the last tax rate copied to a new
// line, tax rates 0.13 and 0.06, prices shown in US English. The editor's own account set
// comes after (PrepareAccountSet). Helpers open an editor through the menu, click a button
// answering the boxes it shows and answer the memo dialog.

#include "tests/documents/inventory/BoxAnswers.h"
#include "tests/documents/inventory/StockInFixture.h"
#include "tests/support/ShellTestSupport.h"

#include "datamodule/RecUSER.h"
#include "foundation/common/DBSettings.h"
#include "foundation/language/Language.h"
#include "masterdata/GoodsRoutines.h"
#include "masterdata/MasterDataModule.h"

#include <QDateEdit>
#include <QDialog>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>

namespace tradetest {

using namespace stockintest;

// f is the editor under test, g the grid of the editor opened last.
template <class TEditor>
class TradeEditor : public StockIn {
protected:
    void SetUp() override {
        SignedIn::SetUp();
        PrepareTrade();
    }
    // Starts the program in the language instead (the windows' look and print in each language).
    void SetUpInLanguage(const char* ALanguage) {
        StartInLanguage(ALanguage);
        PrepareTrade();
    }
    // The editor's own rows, numbering and discount entry (bdrat).
    virtual void PrepareAccountSet() = 0;

    void PrepareTrade() {
        SwitchEntryHelpsOff();
        CalcDiscountBy = 1;
        bCopyLastTaxRate = true;
        FormatQtyFloat = FormatPriceFloat = FormatAmountFloat = FormatDRFloat = 2;
        ShowQOH = 0;
        FLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        OpenBooks();
        db.exec("insert into taxrate (TaxRate) values (0.13),(0.06)");
        DM->LoadTaxrate(true);
        TBaseVoucherForm::OnBeep = [this] { ++beeps; };
        PrepareAccountSet();
    }
    void TearDown() override {
        Discard(f);
        CurrentUser.HidePrice = 0;
        CurrentUser.HideSellingPrice = 0;
        CurrentUser.NoEditSalePrice = 0;
        CurrentUser.NoEditDR = 0;
        ClearPickedGoods();
        QLocale::setDefault(FLocale);
        StockIn::TearDown();
    }

    // Opens the editor through the menu's action into AEditor; g becomes its grid.
    template <class T>
    T* OpenEditor(const char* AAction, T*& AEditor) {
        AEditor = OpenThroughMenu<T>(AAction);
        g = AEditor ? AEditor->sgVoucherDetail : nullptr;
        return AEditor;
    }
    // Throws away what the editor holds unsaved.
    template <class T>
    static void Discard(T*& AEditor) {
        if (AEditor) AEditor->Discard();
        AEditor = nullptr;
    }
    // Clicks the button answering the boxes that come up in turn, then OK; the texts they showed.
    static QStringList ClickAnswering(QToolButton* AButton, std::vector<QMessageBox::StandardButton> AAnswers = {}) {
        AAnswers.push_back(QMessageBox::Ok);
        const auto boxes = AnswerBoxes(AAnswers);
        Click(AButton);
        QStringList shown;
        for (const TShownBox& b : boxes->Shown) shown << b.Text;
        return shown;
    }
    // Saves the editor under test, answering any box with OK; the texts shown.
    QStringList Save() { return ClickAnswering(f->ToolBtnSave); }
    // Posts the editor under test, answering the confirmation with yes.
    void Post() { (void)ClickAnswering(f->btnKeepAccount, {QMessageBox::Yes}); }

    // The line's cells of these columns, joined by "|".
    QString Cells(int row, std::initializer_list<int> cols) const {
        QStringList t;
        for (int c : cols) t << g->Cells(c, row);
        return t.join('|');
    }
    QString Value(const QString& sql) { return db.scalar(sql).value_or("<NULL>"); }

    // Answers the next memo input dialog with the text typed over the old one, and OK.
    static void AnswerMemo(const QString& text) {
        WhenModal<QDialog>(
            [text](QDialog* d) {
                if (auto* memo = d->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))) {
                    memo->setFocus();
                    memo->selectAll();
                    QTest::keyClick(memo, Qt::Key_Delete);
                    QTest::keyClicks(memo, text);
                }
                if (auto* b = d->findChild<QPushButton*>(QStringLiteral("BitBtn1"))) QTest::mouseClick(b, Qt::LeftButton);
                else d->reject();
            },
            QStringLiteral("FrmInputQuery"));
    }

    TEditor* f = nullptr;
    TImpStringgrid* g = nullptr;
    int beeps = 0;
    QLocale FLocale;
};

} // namespace tradetest
