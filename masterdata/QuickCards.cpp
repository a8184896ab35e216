/*
 * Opens the card of one goods item, supplier or customer by its number and saves what was changed.
 * The row is read from the database into a data set of its own, edited in the dialog, and written
 * with its companion rows in one transaction by SaveCardRow. Only after the commit is the local
 * row posted, the record cache entry dropped and the cached list row overwritten, so the caches do
 * not show unsaved values. Files follow last, and a failed save cancels the row and leaves the
 * caches alone.
 */
#include "masterdata/QuickCards.h"

#include "datamodule/DM.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/SqlText.h"
#include "foundation/common/THashMap.h"
#include "foundation/language/Language.h"
#include "foundation/lists/TBaseDataViewForm.h"
#include "datamodule/DMCategory.h"
#include "masterdata/GoodsRoutines.h"
#include "masterdata/PartnerFamily.h"
#include "masterdata/RecordSQL.h"
#include "masterdata/TFrmPartnerInput.h"
#include "masterdata/TFrmWzInput.h"
#include "masterdata/TFrmwz.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/mysql/MyConnection.h"
#include "platform/ui/MessageBox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using tarvik::data::TDataSet;
using tarvik::data::TField;
using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

namespace quick_cards {

void Inform(const QString& AText) { MessageBox(nullptr, AText, TMsgCaption::Information, TMsgIcon::Information); }

// The card's row (the columns that changed) and its companion rows in one transaction; false
// with the translated error (empty when a companion step has shown its own).
bool SaveCardRow(const QString& ATable, const QString& AKeyField, TDataSet& ARow, const THashMap& AOld,
                 const std::function<bool(QString&)>& ACompanions, QString& AError) {
    tarvik::mysql::TMyConnection& conn = DM->dmglobal;
    // MySQL commits an open transaction implicitly when another one starts, so starting here would
    // make someone else's half-finished work permanent.
    if (conn.InTransaction()) {
        AError = GetLangString(QStringLiteral("InTransaction"));
        return false;
    }
    try {
        conn.StartTransaction();
        // AOld holds the values as they were read. When no column differs the statement is empty,
        // and the companion rows are still saved.
        const QString update =
            UpdateRecordStatement(ARow, ATable, AKeyField, QString(), AOld, TableColumns(*DM, ATable));
        if (!update.isEmpty()) {
            conn.ExecSQL(update);
            // Deleted by another workstation since it was read: nothing may pretend to be saved.
            if (conn.MatchedRows() == 0) {
                conn.Rollback();
                AError = GetLangString(QStringLiteral("RecordChangedElsewhere"));
                return false;
            }
        }
        // The companions run inside the transaction, so their failure takes back the row's update
        // too. The rollback is skipped if the transaction has already ended.
        if (!ACompanions(AError)) {
            if (conn.InTransaction()) conn.Rollback();
            return false;
        }
        conn.Commit();
        return true;
    } catch (const std::exception& e) {
        // After a lost connection the rollback can throw as well; that second error is swallowed
        // so that AError reports the first one.
        if (conn.InTransaction()) {
            try {
                conn.Rollback();
            } catch (const std::exception&) {
            }
        }
        AError = DM->ShowDbError(e);
        return false;
    }
}

// The cached set takes the saved row, and its record cache entry is parsed anew from it.
void CopyIntoCached(TDM::TClientDataSet& ACached, const QString& AKeyField, TDataSet& ARow, const QString& ANumber,
                    const std::function<void(TDM::TClientDataSet&)>& AParse) {
    // A set that is not open or does not hold the number is left as it is; no row is added to it.
    if (!ACached.Active() || !ACached.Locate(AKeyField, {ANumber}, tarvik::data::TLocateOptions{true, false})) return;
    ACached.Edit();
    // Fields are matched by name, so the two sets may differ in columns and order. Nulls are
    // cleared explicitly, otherwise a value emptied in the card would live on in the cached row.
    for (int i = 0; i < ARow.FieldCount(); ++i) {
        const TField& from = ARow.Fields(i);
        TField* to = ACached.FindField(from.FieldName());
        if (!to) continue;
        if (from.IsNull()) to->Clear();
        else to->SetValue(from.Value());
    }
    // Cleared before AParse so that a text made from the old name does not stay behind;
    // FindCustomerNO searches this field. AParse runs before Post, so the values it sets are
    // stored with the row.
    if (TField* title = ACached.FindField(QStringLiteral("_name"))) title->Clear();
    AParse(ACached);
    ACached.Post();
}

void RefreshPartnerCaches(const TPartnerFamily& AFamily, TDataSet& ARow, const QString& ANumber) {
    // The old record goes even when the cached set is not loaded and the copy below does nothing.
    AFamily.Uncache(*DM, ANumber);
    CopyIntoCached(AFamily.Cached(*DM), AFamily.KeyField, ARow, ANumber,
                   [&AFamily](TDM::TClientDataSet& ACached) { (DM->*AFamily.OnParse)(ACached); });
}

void EditPartner(const TPartnerFamily& AFamily, const QString& ANumber) {
    if (ANumber.trimmed().isEmpty() || !DM) return;
    if (!AFamily.CanRead()) return Inform(GetLangString(QStringLiteral("NoRightPlsContactAdmin")));
    std::unique_ptr<TDM::TClientDataSet> row;
    try {
        row = DM->DataFrom(QStringLiteral("select * from %1 where %2=\"%3\"")
                               .arg(AFamily.Table, AFamily.KeyField, EscapeSQLStr(ANumber)));
    } catch (const std::exception& e) {
        return Inform(DM->ShowDbError(e));
    }
    if (!row || row->IsEmpty()) return;
    // An operator who sees only his own partners opens no one else's card.
    if (CurrentUser.*AFamily.OwnOnlyRight) {
        // A row without an Owner field counts as someone else's, so access is refused rather than
        // granted.
        const TField* owner = row->FindField(QStringLiteral("Owner"));
        if (!owner || owner->AsString() != CurrentUser.UserName)
            return Inform(GetLangString(QStringLiteral("NoRightPlsContactAdmin")));
    }
    // The number as stored can differ from ANumber, for example in letter case, which the usual
    // MySQL collations ignore. The update of the caches uses the stored form.
    const QString number = row->FieldByName(AFamily.KeyField).AsString();
    THashMap old(256);
    // The snapshot has to be taken before the card changes the row, because SaveCardRow finds the
    // changed columns by comparing with it.
    DM->DataSetToHasMap(*row, old);
    row->Edit();
    const auto card = TFrmPartnerInput::Create(AFamily, *row, nullptr);
    card->FSaveNumber = card->FNewNumber = number;
    const TField& regist = row->FieldByName(QStringLiteral("RegistDate"));
    card->SetRegistDate(regist.IsNull() ? BusinessDateTime : regist.AsDateTime());
    card->SetCatg(row->FieldByName(QStringLiteral("I_CATG_ID")).AsString());
    // The card changes the partner, not its number; reading alone confirms nothing.
    card->DBEdit1->setEnabled(false);
    card->btnAutoNO->hide();
    card->BitBtn1->setEnabled(AFamily.CanWrite());
    // The right is asked again, so a dialog accepted by some way other than the disabled button
    // still saves nothing.
    if (card->exec() != QDialog::Accepted || !AFamily.CanWrite()) {
        row->Cancel();
        return;
    }
    // The card's values must be in the row before SaveCardRow compares it with the snapshot, or
    // the changes would be missed.
    card->ApplyToRecord();
    QString error;
    // The statements are put together only when SaveCardRow calls this step, after the update of
    // the partner's row and within the same transaction.
    const auto contacts = [&](QString& AError) { return DM->ExecSQL(card->ContactListStatements(), AError, true); };
    if (!SaveCardRow(AFamily.Table, AFamily.KeyField, *row, old, contacts, error)) {
        row->Cancel();
        if (!error.isEmpty()) MessageBox(nullptr, error, TMsgCaption::Error, TMsgIcon::Error);
        return;
    }
    row->Post();
    RefreshPartnerCaches(AFamily, *row, number);
    // Attachments are files: they follow once the partner is stored.
    card->SaveAttachmentList();
}

} // namespace quick_cards

void RunEditGoods(const QString& APartNumber) {
    if (APartNumber.trimmed().isEmpty() || !DM) return;
    if (CurrentUser.GoodsInfo == 0 && CurrentUser.GoodsInfoRead == 0)
        return quick_cards::Inform(GetLangString(QStringLiteral("NoRightPlsContactAdmin")));
    std::unique_ptr<TDM::TClientDataSet> row;
    try {
        // Both loads stand inside the try and before the card is built, so a database error ends
        // in a message and no card opens.
        LoadCatg(*DM, QStringLiteral("wz_catg"), false);
        DM->LoadWz(false);
        row = DM->DataFrom(QStringLiteral("select * from wz where partnumber=\"%1\"").arg(EscapeSQLStr(APartNumber)));
    } catch (const std::exception& e) {
        return quick_cards::Inform(DM->ShowDbError(e));
    }
    if (!row || row->IsEmpty()) return;
    // Encrypted goods are not opened for an operator who may not see them.
    if (CurrentUser.HideEncryptGoods != 0 && row->FieldByName(QStringLiteral("encrypt")).AsInteger() != 0) return;
    const QString number = row->FieldByName(QStringLiteral("PartNumber")).AsString();
    THashMap old(256);
    DM->DataSetToHasMap(*row, old);
    row->Edit();
    TFrmWzInput card;
    // The card changes the goods, not their number; reading alone confirms nothing.
    card.DBEdit1->setEnabled(false);
    card.btnMoreAutoPartNumber->hide();
    // For an operator who may only read, accepting the card is treated like cancelling it.
    if (!card.EditGoodsRow(*row, number, TFrmwz::OnGoodsDialog) || CurrentUser.GoodsInfo == 0) {
        row->Cancel();
        return;
    }
    // Each step runs in one of two phases: those without AfterCommit inside the transaction, the
    // others after the caches are refreshed. The card stays in scope until both are done.
    const std::vector<TGoodsSaveStep> steps = card.SaveSteps(false);
    const auto companions = [&steps](QString&) {
        // The first failing step stops the loop and makes SaveCardRow roll back. The error text
        // stays empty then, so the code below shows no message of its own.
        for (const TGoodsSaveStep& s : steps)
            if (!s.AfterCommit && !s.Run()) return false;
        return true;
    };
    QString error;
    if (!quick_cards::SaveCardRow(QStringLiteral("wz"), QStringLiteral("PartNumber"), *row, old, companions, error)) {
        row->Cancel();
        if (!error.isEmpty()) MessageBox(nullptr, error, TMsgCaption::Error, TMsgIcon::Error);
        return;
    }
    row->Post();
    // The cache is addressed in upper case: for the number "ab-1" the entry "AB-1" is removed.
    DM->WzCache.Remove(number.toUpper());
    quick_cards::CopyIntoCached(DM->WzCDataSet, QStringLiteral("PartNumber"), *row, number,
                   [](TDM::TClientDataSet& ACached) { DM->OnParseWzRecord(ACached); });
    // Files follow once the goods are stored.
    for (const TGoodsSaveStep& s : steps)
        if (s.AfterCommit) s.Run();
}

void EditSupplier(const QString& ASupplierNO) { quick_cards::EditPartner(SupplierFamily(), ASupplierNO); }
void EditCustomer(const QString& ACustomerNO) { quick_cards::EditPartner(CustomerFamily(), ACustomerNO); }

void RegisterQuickCards() {
    // The goods card is entered in two hooks, here and through RegisterEditGoods, so replacing
    // RunEditGoods means changing both.
    RowCardRoutines().EditGoods = RunEditGoods;
    RegisterEditGoods(RunEditGoods);
    RowCardRoutines().EditSupplier = EditSupplier;
    RowCardRoutines().EditCustomer = EditCustomer;
}
