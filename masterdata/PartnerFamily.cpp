/*
 * Describes suppliers and customers as two constant records, so that one set of windows can serve
 * both. Each record holds table and field names, message keys and pointers to members of the data
 * module and the user record. Those pointers name a member only; the object is supplied at the
 * time of use, as the methods at the end do with CurrentUser.
 */
#include "masterdata/PartnerFamily.h"

const TPartnerFamily& SupplierFamily() {
    // The values are matched to members by position, so a change in the order of the struct must
    // be made in both families. Two neighbouring strings swapped by mistake would still compile.
    static const TPartnerFamily family{
        false,
        QStringLiteral("gfdw"),
        QStringLiteral("SupplierNo"),
        &TDM::SupplierCDataSet,
        &TDM::LoadSupplier,
        &TDM::OnParseSupplierRecord,
        QStringLiteral("gfdw_catg"),
        QStringLiteral("other_contact_supplier"),
        QStringLiteral("attachments_supplier"),
        &RecUSER::SupplierInfo,
        &RecUSER::SupplierInfoRead,
        &RecUSER::ViewSelfSupplier,
        QStringLiteral("SupplierNoEmpty"),
        QStringLiteral("SupplierNameEmpty"),
        QStringLiteral("SupplierExists"),
        QStringLiteral("AreaCannnotBeDeleteForSupplier"),
        {{QStringLiteral("wz"), QStringLiteral("wz")},
         {QStringLiteral("rkdhz"), QStringLiteral("rkdhz")},
         {QStringLiteral("pur_inhz"), QStringLiteral("pur_in")},
         {QStringLiteral("purchaseorderhz"), QStringLiteral("purchaseorder")}},
        QStringLiteral("删除此类别下的所有供应商"),
        &SupplierNumbering,
    };
    return family;
}

const TPartnerFamily& CustomerFamily() {
    static const TPartnerFamily family{
        true,
        QStringLiteral("customer"),
        QStringLiteral("CustomerNO"),
        &TDM::CustomerCDataSet,
        &TDM::LoadCustomer,
        &TDM::OnParseCustomerRecord,
        QStringLiteral("cust_catg"),
        QStringLiteral("other_contact_customer"),
        QStringLiteral("attachments_customer"),
        &RecUSER::CustomerInfo,
        &RecUSER::CustomerInfoRead,
        &RecUSER::ViewSelfCustomer,
        QStringLiteral("CustomerCodeEmpty"),
        QStringLiteral("CustomerNameEmpty"),
        QStringLiteral("CustomerExists"),
        QStringLiteral("AreaCannnotBeDeleteForCustomer"),
        {{QStringLiteral("ckdhz"), QStringLiteral("ckdhz")},
         {QStringLiteral("cus_wz"), QStringLiteral("cus_wz")},
         {QStringLiteral("xsdhz"), QStringLiteral("xsd")},
         {QStringLiteral("orderhz"), QStringLiteral("order")},
         {QStringLiteral("quotationhz"), QStringLiteral("quotation")}},
        QStringLiteral("删除此类别下的所有客户"),
        &CustomerNumbering,
    };
    return family;
}

void TPartnerFamily::Uncache(TDM& ADM, const QString& ANumber) const {
    // The number is raised to upper case to match the cache's key: "c001" removes the entry
    // "C001".
    if (Customer) ADM.CustCache.Remove(ANumber.toUpper());
    else ADM.SupCache.Remove(ANumber.toUpper());
}

// The right is read from CurrentUser at each call, so a changed right counts at once.
bool TPartnerFamily::CanWrite() const { return CurrentUser.*WriteRight != 0; }
// The write right includes reading: write 1 and read 0 still gives true.
bool TPartnerFamily::CanRead() const { return CurrentUser.*WriteRight != 0 || CurrentUser.*ReadRight != 0; }
