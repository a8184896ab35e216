#pragma once
// Suppliers and customers are kept by one engine: a list with a region tree, an input dialog
// with further contacts and attachments, and a picker. This description names everything the
// two families differ in; customers add the discount rate and the points switch.

#include "datamodule/DM.h"
#include "masterdata/CodeNumbering.h"

#include <QString>
#include <vector>

// A table whose rows name a partner: a partner it names is not deleted.
struct TPartnerUsage {
    QString Table;
    QString LangKey;  // the text that names the table in the refusal
};

struct TPartnerFamily {
    bool Customer = false;
    QString Table, KeyField;         // "gfdw", "SupplierNo"
    TDM::TClientDataSet TDM::*CachedSet;
    void (TDM::*Loader)(bool bRefresh);
    void (TDM::*OnParse)(TDM::TClientDataSet& DataSet);
    QString CatgTable;               // "gfdw_catg"
    QString ContactTable, AttachTable;
    quint8 RecUSER::*WriteRight;
    quint8 RecUSER::*ReadRight;
    quint8 RecUSER::*OwnOnlyRight;
    QString KeyEmpty, NameEmpty, Exists, AreaInUse;  // language keys
    std::vector<TPartnerUsage> Usage;                // in the order they are checked
    QString DeleteAllCaption;
    TPartnerNumbering (*Numbering)();

    TDM::TClientDataSet& Cached(TDM& ADM) const { return ADM.*CachedSet; }
    // Drops the partner's record (by its number as typed) from the data module's record cache.
    void Uncache(TDM& ADM, const QString& ANumber) const;
    // The operator may change partners of this family; may read them.
    bool CanWrite() const;
    bool CanRead() const;
};

const TPartnerFamily& SupplierFamily();
const TPartnerFamily& CustomerFamily();
