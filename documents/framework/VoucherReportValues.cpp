// The values a document template reads by name and the captions offered to the template
// designer: line and totals columns, running subtotals for page footers, the head's partners,
// the goods item of the current line with its supplier, the own company and the head; and the
// values of the per-unit (label) and per-batch records.

#include "documents/framework/VoucherPrinting.h"

#include "datamodule/DM.h"
#include "datamodule/DMCategory.h"
#include "datamodule/DMPartnerPrices.h"
#include "datamodule/DMQtyDesc.h"
#include "datamodule/DMValidators.h"
#include "datamodule/RecUSER.h"
#include "datamodule/files/Photograph.h"
#include "documents/framework/ReportFields.h"
#include "documents/framework/TBaseVoucherForm.h"
#include "documents/framework/VoucherKinds.h"
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TImpColumn.h"
#include "foundation/controls/TImpGridColumns.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/language/Language.h"
#include "foundation/language/LanguageFiles.h"
#include "platform/ini/TMemIniFile.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <array>
#include <utility>

namespace {

// Stands in for a value the operator may not see. It is text, so a template gets a string here
// where it would otherwise get a number.
const QString kMask = QStringLiteral("***");

// The line columns a page footer adds up per kind: the amount without tax and the amount
// with tax (none where the kind has no such column); the quantity is always "Quantity".
struct TSubtotalFields {
    const char* NoTax = nullptr;
    const char* Tax = nullptr;
};

// Chooses the grid columns for the amount subtotals; frxReport1GetValue turns the names into
// column numbers.
TSubtotalFields SubtotalFields(TVoucherType AType) {
    switch (AType) {
    case vtCGDHD:
    case vtCGRKD:
    case vtXSCKD:
    case vtXSDHD:
    case vtQUOTATION: return {"NoTaxAmount", "ActualAmount"};
    case vtRKD:
    case vtCKD:
    // With no tax column, SubTotalTaxAmount comes out as 0: the column index becomes -1 and the
    // summing loop does not run.
    case vtDHD: return {"Amount", nullptr};
    default: return {};
    }
}

// The cell of a grid column named by field name or title: "***" for a masked column.
bool GridValue(const TImpStringgrid& AGrid, const QString& AName, int ARow, QVariant& Value) {
    const int col = AGrid.ToColIndex(AName);
    // Value is left untouched, so the caller can go on to its next source.
    if (col < 0) return false;
    // The mask set on the column applies to the printout too, so an amount hidden on screen does
    // not reach the paper through its field name.
    if (AGrid.Columns()->Items(col)->PasswordChar() == QLatin1Char('*')) Value = kMask;
    else Value = AGrid.Cells(col, ARow);
    return true;
}

QString LabelText(const QWidget* AForm, const char* AName) {
    const auto* l = AForm->findChild<QLabel*>(QString::fromLatin1(AName));
    // A form without this label gives an empty caption.
    return l ? l->text() : QString();
}

// A date and time written in the fixed format; an empty text is no date (empty value).
QVariant FixedDateTime(const QString& AText) {
    if (AText.trimmed().isEmpty()) return QString();
    QDateTime dt;
    // A text that parses is returned as a date value the template can format itself; one that does
    // not is passed on unchanged, so it still prints.
    if (TryStrToDateTime(AText, dt, FixedFormatSettings)) return dt;
    return AText;
}

using TPartnerField = std::pair<const char*, QString RecSupplier::*>;
// Pairs the name used in templates with the member that holds the value. Both the head's supplier
// ("S_") and the goods item's supplier ("Item_") are read through this table.
const std::array<TPartnerField, 20> kSupplierFields = {{
    {"SupplierNo", &RecSupplier::SupplierNo}, {"CropName", &RecSupplier::CropName},
    {"PayType", &RecSupplier::PayType},       {"Address", &RecSupplier::Address},
    {"Street", &RecSupplier::Street},         {"City", &RecSupplier::City},
    {"State", &RecSupplier::State},           {"Country", &RecSupplier::Country},
    {"Tel", &RecSupplier::Tel},               {"Fax", &RecSupplier::Fax},
    {"ZIPCode", &RecSupplier::ZIPCode},       {"TaxNo", &RecSupplier::TaxNo},
    {"BankOfDeposit", &RecSupplier::BankOfDeposit}, {"AccountNo", &RecSupplier::AccountNo},
    {"Contact", &RecSupplier::Contact},       {"Contact_Tel", &RecSupplier::Contact_Tel},
    {"QQSKYPE", &RecSupplier::QQSKYPE},       {"Email", &RecSupplier::Email},
    {"Web", &RecSupplier::Web},               {"Memo", &RecSupplier::Memo},
}};
using TCustomerField = std::pair<const char*, QString RecCustomer::*>;
// The left side is the spelling templates use and need not equal the member's: CustomerNo reads
// CustomerNO and AccountNo reads AccountNO.
const std::array<TCustomerField, 20> kCustomerFields = {{
    {"CustomerNo", &RecCustomer::CustomerNO}, {"CropName", &RecCustomer::CropName},
    {"PayType", &RecCustomer::PayType},       {"Address", &RecCustomer::Address},
    {"Street", &RecCustomer::Street},         {"City", &RecCustomer::City},
    {"State", &RecCustomer::State},           {"Country", &RecCustomer::Country},
    {"Tel", &RecCustomer::Tel},               {"Fax", &RecCustomer::Fax},
    {"ZIPCode", &RecCustomer::ZIPCode},       {"TaxNo", &RecCustomer::TaxNo},
    {"BankOfDeposit", &RecCustomer::BankOfDeposit}, {"AccountNo", &RecCustomer::AccountNO},
    {"Contact", &RecCustomer::Contact},       {"Contact_Tel", &RecCustomer::Contact_Tel},
    {"QQSKYPE", &RecCustomer::QQSKYPE},       {"Email", &RecCustomer::Email},
    {"Web", &RecCustomer::Web},               {"Memo", &RecCustomer::Memo},
}};
// The goods item's supplier: these fields with the prefix "Item_".
const std::array<const char*, 14> kItemSupplierFields = {
    "SupplierNo", "CropName", "Address", "Tel", "Fax", "ZIPCode", "TaxNo", "BankOfDeposit", "AccountNo",
    "Contact", "Contact_Tel", "QQSKYPE", "Email", "Memo"};
// These names serve twice: with the prefix "OurCompany_" as template fields, and bare as the field
// names looked up in the company data set.
const std::array<const char*, 12> kOurCompanyFields = {"CropName", "Address", "Tel", "Fax", "ZIPCode",
                                                       "TaxNo", "BankOfDeposit", "AccountNo", "Contact",
                                                       "Contact_Tel", "Email", "Memo"};

// A name missing from kSupplierFields gives an empty text, so a name added to kItemSupplierFields
// must be in that table too.
QString SupplierField(const RecSupplier& ARec, const char* AField) {
    for (const auto& [name, member] : kSupplierFields)
        if (qstrcmp(name, AField) == 0) return ARec.*member;
    return {};
}

} // namespace

// Tests a name against the line data set's aliases, by the same rule frxReport1GetValue applies.
bool TBaseVoucherForm::ReportFieldIs(const QString& AVarName, const QString& AField) {
    return ReportNameIs(PrintState().frxUserDataSet1.Aliases, AVarName, AField);
}

// Tries its sources in a fixed order, and from the grids on the first match returns, so a grid
// column wins over a later field of the same name. Line columns are read at fRow, which the batch
// band moves, while the subtotals use fLineRow. A name found nowhere leaves Value as it came in.
void TBaseVoucherForm::frxReport1GetValue(const QString& VarName, QVariant& Value) {
    TVoucherPrint& p = PrintState();
    const QStringList& aliases = p.frxUserDataSet1.Aliases;
    const auto is = [&](const QString& AField) { return ReportNameIs(aliases, VarName, AField); };

    // 1. Running subtotals for page footers; the search goes on. They add up the lines as the
    // grid shows them (the document on screen, also one just entered or drawn and not read
    // back), before the row the line data set stands on: a walk over the batch band moves the
    // printed row back to a batch's line, never the line data set.
    const bool qty = is(QStringLiteral("SubTotalQty")), noTax = is(QStringLiteral("SubTotalNoTaxAmount")),
               tax = is(QStringLiteral("SubTotalTaxAmount"));
    if (qty || noTax || tax) {
        const TSubtotalFields fields = SubtotalFields(nowVoucherType);
        const char* field = qty ? "Quantity" : noTax ? fields.NoTax : fields.Tax;
        // Becomes -1 when the kind has no such column or the grid does not show it; the sum is
        // then 0.
        const int col = field ? sgVoucherDetail->ToColIndex(QLatin1String(field)) : -1;
        double sum = 0;
        // The row the line data set stands on is left out, because it belongs to the next page
        // when a footer is filled. Past the last line, fLineRow equals the row count and all lines
        // are included.
        for (int r = sgVoucherDetail->FixedRows(); col >= 0 && r < p.fLineRow && r < sgVoucherDetail->RowCount(); ++r)
            sum += sgVoucherDetail->GetFloatValue(col, r);
        // Both are references into the print state, so the assignments below carry over to the
        // next footer.
        double& given = qty ? p.TmpSubTotalQty : noTax ? p.TmpSubTotalNoTaxAmount : p.TmpSubTotalTaxAmount;
        double& value = qty ? p.SubTotalQty : noTax ? p.SubTotalNoTaxAmount : p.SubTotalTaxAmount;
        // Take lines of 10 each and one fixed row. A footer filled at row 4 sums 30 and shows 30;
        // the next at row 6 sums 50, subtracts the 30 already given and shows 20. The difference
        // must be taken before given is overwritten.
        value = sum - given;
        given = sum;
        // An amount the operator may not see is not shown as a page's sum either.
        const bool masked = col >= 0 && sgVoucherDetail->Columns()->Items(col)->PasswordChar() == QLatin1Char('*');
        // There is no return here, so a grid column that answers to the same name would still
        // replace this value.
        Value = masked ? QVariant(kMask) : QVariant(value);
    }
    // 2, 3. Line and totals columns, by field name or title.
    if (GridValue(*sgVoucherDetail, VarName, p.fRow, Value)) return;
    // Asked after the line grid, so a line column of the same name comes first. The totals are
    // read from row 0.
    if (GridValue(*sgTotal, VarName, 0, Value)) return;
    // 4-7. The head's customer and supplier.
    if (is(QStringLiteral("CustomerNo"))) {
        // Code and name are joined by the same " - " that PrintVoucher splits the head's selector
        // on.
        Value = p.Customer.CustomerNO + QStringLiteral(" - ") + p.Customer.CropName;
        return;
    }
    // The prefix keeps the customer's fields apart from the supplier's and the own company's,
    // which share most of their names.
    for (const auto& [name, member] : kCustomerFields)
        if (is(QStringLiteral("C_") + QLatin1String(name))) {
            Value = p.Customer.*member;
            return;
        }
    if (is(QStringLiteral("SupplierNo"))) {
        Value = p.Supplier.SupplierNo + QStringLiteral(" - ") + p.Supplier.CropName;
        return;
    }
    for (const auto& [name, member] : kSupplierFields)
        if (is(QStringLiteral("S_") + QLatin1String(name))) {
            Value = p.Supplier.*member;
            return;
        }
    // 8. The goods item of the current line.
    const RecWZ& g = p.GoodsInfo;
    if (is(QStringLiteral("Classification"))) {
        // The goods item holds only a category id; the title comes from the cache, and is empty
        // while no cache is loaded.
        Value = DM && DM->WzCatgCache ? getCatgTitl(*DM->WzCatgCache, g.I_CATG_ID) : QString();
        return;
    }
    if (is(QStringLiteral("Photograph"))) {
        QString file;
        // An item without a part number is not looked up and gives an empty text. The value handed
        // to the template is the string left in file, not picture data.
        if (!g.PartNumber.isEmpty())
            LoadPhotograph(QStringLiteral("wz"), QStringLiteral("partnumber"), g.PartNumber, {}, {}, nullptr, file);
        Value = file;
        return;
    }
    // Passed as numbers rather than text, so the template can calculate with them and choose the
    // format.
    const std::array<std::pair<const char*, double>, 8> numbers = {
        {{"ScrapRate", g.ScrapRate}, {"ShelfLife", g.ShelfLife}, {"L", g.L}, {"W", g.W}, {"H", g.H}, {"BL", g.BL},
         {"BW", g.BW}, {"BH", g.BH}}};
    for (const auto& [name, v] : numbers)
        if (is(QLatin1String(name))) {
            Value = v;
            return;
        }
    if (is(QStringLiteral("PYCode"))) {
        Value = g.PYCode;
        return;
    }
    if (is(QStringLiteral("GoodsMemo"))) {
        Value = g.Memo;
        return;
    }
    if (is(QStringLiteral("Item_BOMCostPrice"))) {
        // The cost price comes from the goods item and not from a grid column, so no column mask
        // covers it and the right is tested here.
        Value = CurrentUser.HidePrice ? QVariant(kMask) : QVariant(g.BOMCostPrice);
        return;
    }
    const std::array<const QString*, 10> reserved = {&g.Reserved0, &g.Reserved1, &g.Reserved2, &g.Reserved3,
                                                     &g.Reserved4, &g.Reserved5, &g.Reserved6, &g.Reserved7,
                                                     &g.Reserved8, &g.Reserved9};
    // All ten fields are answered here, while DefineReportFields offers the designer the first
    // six.
    for (int i = 0; i < 10; ++i)
        if (is(QStringLiteral("Item_Reserved%1").arg(i))) {
            Value = *reserved[i];
            return;
        }
    if (is(QStringLiteral("Item_IsStep"))) {
        Value = g.step;
        return;
    }
    if (is(QStringLiteral("Goods_QTY_List"))) {
        QString list;
        // Builds one text over all the lines, whatever the current row: Bolt with 10 and Nut with
        // 5 give "Bolt×10" and "Nut×5", each followed by a carriage return. A missing name or
        // quantity column leaves its side of the sign empty.
        for (int r = sgVoucherDetail->FixedRows(); r < sgVoucherDetail->RowCount(); ++r)
            list += (FNameColIndex >= 0 ? sgVoucherDetail->Cells(FNameColIndex, r) : QString()) + QChar(0x00D7) +
                    (FQtyColIndex >= 0 ? sgVoucherDetail->Cells(FQtyColIndex, r) : QString()) + QChar(13);
        Value = list;
        return;
    }
    if (is(QStringLiteral("BOMDepDesc"))) {
        // Looked up from the grid cell at fRow rather than from GoodsInfo, and empty when the grid
        // has no part number column.
        Value = FPartNumberColIndex >= 0
                    ? GetBOMDepDesc(*DM, sgVoucherDetail->Cells(FPartNumberColIndex, p.fRow).trimmed())
                    : QString();
        return;
    }
    // 9. The goods item's supplier.
    for (const char* name : kItemSupplierFields)
        if (is(QStringLiteral("Item_") + QLatin1String(name))) {
            Value = SupplierField(p.Supplier_Item, name);
            return;
        }
    // 10. The own company.
    for (const char* name : kOurCompanyFields)
        if (is(QStringLiteral("OurCompany_") + QLatin1String(name))) {
            // The company record may be closed or empty, and it may lack the field; each of these
            // cases gives an empty text instead of a failed read.
            const tarvik::data::TDataSet& company = DM->OurCompanyCDataSet;
            const tarvik::data::TField* f = company.Active() && !company.IsEmpty() ? company.FindField(QLatin1String(name)) : nullptr;
            Value = f ? f->AsString() : QString();
            return;
        }
    // 11. The head as shown.
    const std::array<std::pair<const char*, QString>, 9> head = {
        {{"VoucherNO", EdtDjbh->text()},
         {"VoucherMemo", EdtBZ->toPlainText()},
         {"Operator", LbOperator->text()},
         {"KAName", lbKAName->text()},
         {"KeepingAccountDate", LbKADate->text()},
         {"InvoiceType", edtInvoiceType->text()},
         {"InvoiceNO", edtInvoiceNO->text()},
         {"InvoiceAmount", edtInvoiceAmount->text()},
         {"InvoiceMemo", edtInvoiceMemo->text()}}};
    // These texts are taken from the controls as they stand, so changes in the head that are not
    // saved yet appear in the printout.
    for (const auto& [name, text] : head)
        if (is(QLatin1String(name))) {
            Value = text;
            return;
        }
    if (is(QStringLiteral("OperatDate"))) {
        // Goes through FixedDateTime so the template gets a date it can format, while the fields
        // above stay plain text.
        Value = FixedDateTime(LbOpDate->text());
        return;
    }
    if (is(QStringLiteral("InvoiceDate"))) {
        Value = FixedDateTime(edtInvoiceDate->text());
        return;
    }
    // The five reserved fields of the head; those of the goods item carry the prefix "Item_".
    for (int i = 0; i < 5; ++i)
        if (is(QStringLiteral("reserved%1").arg(i))) {
            Value = edtReserved[i]->text();
            return;
        }
}

// Fills one alias list with "name=caption" entries. Which data set the list belongs to is told by
// its address, so callers must pass the list held in the print state; a copy would get no more
// than the base class adds. The names added here have to match those the value functions answer.
void TBaseVoucherForm::DefineReportFields(QStringList& AList) {
    TBaseMDIChildForm::DefineReportFields(AList);
    TVoucherPrint& p = PrintState();
    const auto lang = ParsedLanguageFile(GetLanguageFileName());
    const auto fileKey = [&lang](const QString& ASection, const QString& AKey) {
        // A key missing from the language file gives an empty caption, and the field is still
        // offered.
        return lang->ReadString(ASection, AKey, QString());
    };
    const auto column = [&fileKey](const char* ASection, int n) {
        // Partner captions are borrowed from the column titles of the partner lists: n = 4 in
        // section FrmGfdw reads the key "DBGrid1.Columns[4].Title.Caption".
        return fileKey(QLatin1String(ASection), QStringLiteral("DBGrid1.Columns[%1].Title.Caption").arg(n));
    };
    const auto add = [&AList](const QString& AName, const QString& ACaption) {
        AList << QStringLiteral("%1=%2").arg(AName, ACaption);
    };
    if (&AList == &p.frxUserDataSetByQTY.Aliases) {
        // Labels describe goods items, so without a part number column there is nothing to offer.
        if (FPartNumberColIndex < 0) return;
        const auto title = [this](int ACol) {
            // A column the grid lacks has index -1 and gets an empty caption instead of an invalid
            // access.
            return ACol >= 0 ? sgVoucherDetail->Columns()->Items(ACol)->Title()->Caption() : QString();
        };
        const std::array<std::pair<const char*, int>, 12> goods = {
            {{"PartNumber", FPartNumberColIndex}, {"Name", FNameColIndex}, {"Specification", FSpecColIndex},
             {"Description1", FDesc1ColIndex}, {"Description2", FDesc2ColIndex}, {"Description3", FDesc3ColIndex},
             {"ProducingArea", FProducingAreaColIndex}, {"CSize", FCSizeColIndex}, {"BSize", FBSizeColIndex},
             {"GrossWeight", FGrossWeightColIndex}, {"NetWeight", FNetWeightColIndex}, {"Unit", FUnitColIndex}}};
        for (const auto& [name, col] : goods) add(QLatin1String(name), title(col));
        for (const char* name : {"L", "W", "H", "BL", "BW", "BH", "ScrapRate", "ShelfLife"})
            add(QLatin1String(name), fileKey(QStringLiteral("strings"), QLatin1String(name)));
        add(QStringLiteral("UnitPrice"), LangText("UnitPrice"));
        add(QStringLiteral("SellingPrice"), LangText("SellingPrice"));
        // The same five kinds for which SubtotalFields names both a no-tax and a tax column.
        if (VoucherKindIn(nowVoucherType, {vtCGDHD, vtCGRKD, vtXSCKD, vtXSDHD, vtQUOTATION})) {
            add(QStringLiteral("FCNoTaxAmount"), LangText("FCNoTaxAmount"));
            add(QStringLiteral("FCNoTaxTotalAmount"), LangText("FCNoTaxTotalAmount"));
        }
        return;
    }
    // The batch list ends here too, with just the base class's entries.
    if (&AList != &p.frxUserDataSet1.Aliases) return;

    const QString supplierProp = LangText("SupplierProperty") + QLatin1Char('/');
    // The numbers are column positions in the supplier list, used through column(). The order of
    // the entries is the order in which the fields are offered.
    const std::array<std::pair<const char*, int>, 20> supplier = {
        {{"SupplierNo", 0}, {"CropName", 1}, {"PayType", 21}, {"Contact", 2}, {"Contact_Tel", 3}, {"Tel", 4},
         {"Fax", 5}, {"Address", 6}, {"Street", 7}, {"City", 8}, {"State", 9}, {"Country", 10}, {"ZIPCode", 11},
         {"QQSKYPE", 12}, {"Email", 13}, {"Web", 17}, {"BankOfDeposit", 14}, {"AccountNo", 15}, {"TaxNo", 16},
         {"Memo", 18}}};
    // The supplier fields are offered only where the head has the selector from which PrintVoucher
    // fills p.Supplier.
    if (findChild<QWidget*>(QStringLiteral("edtGfdw")))
        for (const auto& [name, n] : supplier)
            add(QStringLiteral("S_") + QLatin1String(name), supplierProp + column("FrmGfdw", n));
    if (findChild<QWidget*>(QStringLiteral("edtCustomer"))) {
        const QString customerProp = LangText("CustomerProperty") + QLatin1Char('/');
        // The pair is copied, so changing n for the customer leaves the supplier table as it is.
        // The customer list has its PayType title in column 24 instead of 21.
        for (auto [name, n] : supplier) {
            if (qstrcmp(name, "PayType") == 0) n = 24;
            // The supplier's number field becomes C_CustomerNo, the name under which
            // frxReport1GetValue looks it up; the remaining names are the same for both partners.
            const QString field = qstrcmp(name, "SupplierNo") == 0 ? QStringLiteral("CustomerNo") : QLatin1String(name);
            add(QStringLiteral("C_") + field, customerProp + column("FrmCustomer", n));
        }
    }
    for (int c = 0; c < sgVoucherDetail->ColCount(); ++c)
        add(sgVoucherDetail->Columns()->Items(c)->FieldName(), sgVoucherDetail->Columns()->Items(c)->Title()->Caption());
    for (int c = 0; c < sgTotal->ColCount(); ++c) {
        const QString field = sgTotal->Columns()->Items(c)->FieldName();
        // Without a field name there is no name to offer the template.
        if (field.isEmpty()) continue;
        // The caption comes from the line column at the same position, so the two grids are
        // expected to run in step. A totals column beyond the last line column shows the word for
        // "Total" alone.
        const QString title =
            c < sgVoucherDetail->ColCount() ? sgVoucherDetail->Columns()->Items(c)->Title()->Caption() : QString();
        add(field, LangText("Total") + title);
    }
    // The subtotals are tied to the quantity column; a document without one offers none of the
    // three.
    if (FQtyColIndex >= 0)
        for (const char* name : {"SubTotalQty", "SubTotalNoTaxAmount", "SubTotalTaxAmount"})
            add(QLatin1String(name), GetLangString(QLatin1String(name)));
    add(QStringLiteral("VoucherNO"), LabelText(this, "Label1"));
    add(QStringLiteral("VoucherMemo"), LangText("VoucherMemo"));
    add(QStringLiteral("InvoiceDate"), LabelText(this, "lbInvoiceDate"));
    add(QStringLiteral("InvoiceType"), LabelText(this, "lbInvoiceType"));
    add(QStringLiteral("InvoiceNO"), LabelText(this, "lbInvoiceNO"));
    add(QStringLiteral("InvoiceAmount"), LabelText(this, "lbInvoiceAmount"));
    add(QStringLiteral("InvoiceMemo"), LabelText(this, "lbInvoiceMemo"));
    // The number must stay within the five controls that frxReport1GetValue reads. The temporary
    // Latin-1 text lives until the end of the add call, so the pointer passed to LabelText is
    // valid while it is used.
    for (int i = 0; i < 5; ++i)
        add(QStringLiteral("reserved%1").arg(i),
            QLatin1Char('_') + LabelText(this, QStringLiteral("lbReserved%1").arg(i).toLatin1().constData()));
    // These fields are served mainly from GoodsInfo, which the line data set loads only when the
    // grid has a part number column.
    if (FPartNumberColIndex >= 0) {
        for (const char* name : {"L", "W", "H", "BL", "BW", "BH", "ScrapRate", "ShelfLife", "PYCode", "GoodsMemo",
                                 "Classification", "Photograph"})
            add(QLatin1String(name), fileKey(QStringLiteral("strings"), QLatin1String(name)));
        const QString item = LangText("ItemProperty") + QLatin1Char('/');
        for (int i = 0; i <= 5; ++i)
            add(QStringLiteral("Item_Reserved%1").arg(i),
                item + fileKey(QStringLiteral("strings"), QStringLiteral("lbReserved%1.Caption").arg(i)));
        add(QStringLiteral("Item_IsStep"), item + fileKey(QStringLiteral("FrmWzInput"), QStringLiteral("dbchkIsStep.Caption")));
        add(QStringLiteral("Item_BOMCostPrice"), LangText("ItemProperty") + QStringLiteral("/b.o.m. Cost"));
        for (const char* name : {"Goods_QTY_List", "BOMDepDesc"})
            add(QLatin1String(name), fileKey(QStringLiteral("strings"), QLatin1String(name)));
        // The two prefixes together give a path of three parts, which sets the item's supplier
        // apart from the head's supplier in the designer.
        const QString itemSupplier = item + supplierProp;
        const std::array<std::pair<const char*, int>, 14> itemSupplierCols = {
            {{"SupplierNo", 0}, {"CropName", 1}, {"Contact", 2}, {"Contact_Tel", 3}, {"Tel", 4}, {"Fax", 5},
             {"Address", 6}, {"ZIPCode", 11}, {"QQSKYPE", 12}, {"Email", 13}, {"BankOfDeposit", 14},
             {"AccountNo", 15}, {"TaxNo", 16}, {"Memo", 18}}};
        for (const auto& [name, n] : itemSupplierCols)
            add(QStringLiteral("Item_") + QLatin1String(name), itemSupplier + column("FrmGfdw", n));
    }
    if (FMemoColIndex >= 0) add(QStringLiteral("Memo"), sgVoucherDetail->Columns()->Items(FMemoColIndex)->Title()->Caption());
    add(QStringLiteral("Operator"), LabelText(this, "lbOperatorCaption"));
    add(QStringLiteral("OperatDate"), LabelText(this, "lbOpDateCaption"));
    add(QStringLiteral("KAName"), fileKey(QStringLiteral("strings"), QStringLiteral("KAName")));
    add(QStringLiteral("KeepingAccountDate"), fileKey(QStringLiteral("strings"), QStringLiteral("KeepingAccountDate")));
    // The caption prefix is the company form's title, but the field titles come from the supplier
    // list, as the two share their field names.
    const QString company = fileKey(QStringLiteral("FrmOurCompany"), QStringLiteral("caption")) + QLatin1Char('/');
    const std::array<std::pair<const char*, int>, 12> companyCols = {
        {{"CropName", 1}, {"Contact", 2}, {"Contact_Tel", 3}, {"Tel", 4}, {"Fax", 5}, {"Address", 6}, {"ZIPCode", 11},
         {"Email", 13}, {"BankOfDeposit", 14}, {"AccountNo", 15}, {"TaxNo", 16}, {"Memo", 18}}};
    for (const auto& [name, n] : companyCols)
        add(QStringLiteral("OurCompany_") + QLatin1String(name), company + column("FrmGfdw", n));
}

void TBaseVoucherForm::frxUserDataSetByQTYGetValue(const QString& VarName, QVariant& Value) {
    TVoucherPrint& p = PrintState();
    const QStringList& aliases = p.frxUserDataSetByQTY.Aliases;
    // Label fields are asked for once per unit, so the names are matched through FLabelNames,
    // which is kept between calls.
    const auto is = [&](const char* AField) { return p.FLabelNames.Is(aliases, VarName, QLatin1String(AField)); };
    // Two amounts from the line grid, both masked for an operator who may not see prices.
    if (is("FCNoTaxAmount") || is("FCNoTaxTotalAmount")) {
        // The amounts are multiplied out here from grid cells, so the right has to be tested
        // before any of them is computed.
        if (CurrentUser.HidePrice) {
            Value = kMask;
            return;
        }
        // The cost price column is taken when the grid has one, else the sale price column. If
        // neither exists the index is -1 and the amounts are 0.
        const int priceCol = sgVoucherDetail->ToColIndex(QStringLiteral("FCNoTaxCostPrice")) >= 0
                                 ? sgVoucherDetail->ToColIndex(QStringLiteral("FCNoTaxCostPrice"))
                                 : sgVoucherDetail->ToColIndex(QStringLiteral("FCNoTaxSalePrice"));
        const int qtyCol = sgVoucherDetail->ToColIndex(QStringLiteral("Quantity"));
        const auto amount = [&](int r) {
            return priceCol < 0 || qtyCol < 0
                       ? 0.0
                       : sgVoucherDetail->GetFloatValue(priceCol, r) * sgVoucherDetail->GetFloatValue(qtyCol, r);
        };
        if (is("FCNoTaxAmount")) {
            Value = amount(p.fRow);
        } else {
            double total = 0;
            // Adds up the whole document, so the result is the same on every label.
            for (int r = sgVoucherDetail->FixedRows(); r < sgVoucherDetail->RowCount(); ++r) total += amount(r);
            Value = total;
        }
        return;
    }
    const int row = p.fItemArray.RowAt(p.fRowByQTY);
    // A position outside the list leaves Value untouched, for example after OnCheckEOF has cleared
    // the list.
    if (row < 0) return;
    // A line of 500 units asks for its item once: the other 499 labels find the same row and reuse
    // FLabelGoods. OnFirst resets FLabelRow, so a new run reads the item again.
    if (row != p.FLabelRow) {
        p.FLabelRow = row;
        // Emptied first, so that a line without a usable part number does not print the item of
        // the line before it.
        p.FLabelGoods = RecWZ();
        if (FPartNumberColIndex >= 0)
            IsValidPartNumber(*DM, sgVoucherDetail->Cells(FPartNumberColIndex, row).trimmed(), p.FLabelGoods);
    }
    const RecWZ& g = p.FLabelGoods;
    const std::array<std::pair<const char*, QString>, 8> texts = {
        {{"PartNumber", g.PartNumber}, {"Name", g.Name}, {"Specification", g.Specification},
         {"description1", g.description1}, {"description2", g.description2}, {"description3", g.description3},
         {"ProducingArea", g.ProducingArea}, {"Unit", g.sUnit}}};
    for (const auto& [name, text] : texts)
        if (is(name)) {
            Value = text;
            return;
        }
    const std::array<std::pair<const char*, double>, 12> numbers = {
        {{"ScrapRate", g.ScrapRate}, {"ShelfLife", g.ShelfLife}, {"L", g.L}, {"W", g.W}, {"H", g.H}, {"BL", g.BL},
         {"BW", g.BW}, {"BH", g.BH}, {"CSize", g.CSize}, {"BSize", g.BSize}, {"GrossWeight", g.GrossWeight},
         {"NetWeight", g.NetWeight}}};
    // The sizes and weights are the item's figures for one unit, not multiplied by the line's
    // quantity.
    for (const auto& [name, v] : numbers)
        if (is(name)) {
            Value = v;
            return;
        }
    // The prices are masked as on every other path.
    if (is("UnitPrice")) {
        Value = CurrentUser.HidePrice ? QVariant(kMask) : QVariant(g.UnitPrice);
        return;
    }
    if (is("SellingPrice")) {
        // The selling price has a right of its own: an operator barred by HidePrice may still see
        // it, and the other way round.
        Value = CurrentUser.HideSellingPrice ? QVariant(kMask) : QVariant(g.SellingPrice);
        return;
    }
}

void TBaseVoucherForm::frxUserDataSetByBatchsGetValue(const QString& VarName, QVariant& Value) {
    TVoucherPrint& p = PrintState();
    const TRecBatch* b = p.Batchs.Current();
    // Before the first and after the last batch there is no record, and Value stays as it was.
    if (!b) return;
    const QStringList& aliases = p.frxUserDataSetByBatchs.Aliases;
    const auto is = [&](const char* AField) { return ReportNameIs(aliases, VarName, QLatin1String(AField)); };
    const RecWZ& g = p.GoodsInfo;
    // The totals use the batch's own quantity and not the line's: a lot of 4 with a gross weight
    // of 2.5 per unit is formatted from 10. A name that matches no branch leaves Value unchanged.
    if (is("LotNO")) Value = b->LotNO;
    else if (is("ProductionDate")) Value = b->ProductionDate;
    else if (is("Quantity")) Value = b->Quantity;
    else if (is("QtyDesc")) Value = GetQtyDesc(*DM, g.PartNumber, b->Quantity);
    else if (is("TCSize")) Value = FormatSize(b->Quantity * g.CSize);
    else if (is("TBSize")) Value = FormatSize(b->Quantity * g.BSize);
    else if (is("TGrossWeight")) Value = FormatWeight(b->Quantity * g.GrossWeight);
    else if (is("TNetWeight")) Value = FormatWeight(b->Quantity * g.NetWeight);
}
