#include "masterdata/QuickCards.h"

#include "datamodule/DM.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/SqlText.h"
#include "foundation/common/THashMap.h"
#include "foundation/language/Language.h"
#include "foundation/lists/TBaseDataViewForm.h"
#include "masterdata/PartnerFamily.h"
#include "masterdata/RecordSQL.h"
#include "masterdata/TFrmPartnerInput.h"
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

namespace {

void Inform(const QString& AText) { MessageBox(nullptr, AText, TMsgCaption::Information, TMsgIcon::Information); }

// The partner's row, its companions (contacts) in the same transaction; false with the
// translated error.
bool SavePartnerRow(const TPartnerFamily& AFamily, TDataSet& ARow, const THashMap& AOld, TFrmPartnerInput& ACard,
                    QString& AError) {
    tarvik::mysql::TMyConnection& conn = DM->dmglobal;
    if (conn.InTransaction()) {
        AError = GetLangString(QStringLiteral("InTransaction"));
        return false;
    }
    try {
        conn.StartTransaction();
        const QString update =
            UpdateRecordStatement(ARow, AFamily.Table, AFamily.KeyField, QString(), AOld, TableColumns(*DM, AFamily.Table));
        if (!update.isEmpty()) {
            conn.ExecSQL(update);
            // Deleted by another workstation since it was read: nothing may pretend to be saved.
            if (conn.MatchedRows() == 0) {
                conn.Rollback();
                AError = GetLangString(QStringLiteral("RecordChangedElsewhere"));
                return false;
            }
        }
        if (!DM->ExecSQL(ACard.ContactListStatements(), AError, true)) {
            conn.Rollback();
            return false;
        }
        conn.Commit();
        return true;
    } catch (const std::exception& e) {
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

// The cached set and the record cache take the saved row.
void RefreshPartnerCaches(const TPartnerFamily& AFamily, TDataSet& ARow, const QString& ANumber) {
    AFamily.Uncache(*DM, ANumber);
    TDM::TClientDataSet& cached = AFamily.Cached(*DM);
    if (!cached.Active() || !cached.Locate(AFamily.KeyField, {ANumber}, tarvik::data::TLocateOptions{true, false}))
        return;
    cached.Edit();
    for (int i = 0; i < ARow.FieldCount(); ++i) {
        const TField& from = ARow.Fields(i);
        TField* to = cached.FindField(from.FieldName());
        if (!to) continue;
        if (from.IsNull()) to->Clear();
        else to->SetValue(from.Value());
    }
    if (TField* title = cached.FindField(QStringLiteral("_name"))) title->Clear();
    (DM->*AFamily.OnParse)(cached);
    cached.Post();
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
        const TField* owner = row->FindField(QStringLiteral("Owner"));
        if (!owner || owner->AsString() != CurrentUser.UserName)
            return Inform(GetLangString(QStringLiteral("NoRightPlsContactAdmin")));
    }
    const QString number = row->FieldByName(AFamily.KeyField).AsString();
    THashMap old(256);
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
    if (card->exec() != QDialog::Accepted || !AFamily.CanWrite()) {
        row->Cancel();
        return;
    }
    card->ApplyToRecord();
    QString error;
    if (!SavePartnerRow(AFamily, *row, old, *card, error)) {
        row->Cancel();
        MessageBox(nullptr, error, TMsgCaption::Error, TMsgIcon::Error);
        return;
    }
    row->Post();
    RefreshPartnerCaches(AFamily, *row, number);
    // Attachments are files: they follow once the partner is stored.
    card->SaveAttachmentList();
}

} // namespace

void EditSupplier(const QString& ASupplierNO) { EditPartner(SupplierFamily(), ASupplierNO); }
void EditCustomer(const QString& ACustomerNO) { EditPartner(CustomerFamily(), ACustomerNO); }

void RegisterQuickCards() {
    RowCardRoutines().EditSupplier = EditSupplier;
    RowCardRoutines().EditCustomer = EditCustomer;
}
