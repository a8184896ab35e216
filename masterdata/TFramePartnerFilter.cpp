/*
 * Turns a chosen partner and category into SQL conditions and client-filter values. Picking a
 * partner sets FPartnerKeyWord; picking a category sets FRegionalPart and FRegionalKeyWord and may
 * drop the partner. Both then call RunOwner, which searches when a column has been named and
 * filters the loaded rows otherwise. FRegionalPart also flows back into the partner list through
 * the prepare hooks. SetField stores names without rebuilding conditions, so it has to come before
 * the first choice.
 */
#include "masterdata/TFramePartnerFilter.h"

#include "datamodule/DMCategory.h"
#include "foundation/common/SqlValue.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/TSelectorEdit.h"
#include "masterdata/SelectorPickers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// The frame keeps a reference to its description, not a copy, so the description must outlive it;
// constants at namespace scope do.
const TPartnerFilterDesc kSupplier{"TFrameSupplierFilter", "lbSupplier", "edtGfdw", TSelectorMember::Supplier,
                                   "gfdw_catg"};
const TPartnerFilterDesc kCustomer{"TFrameCustomerFilter", "lbCustoer", "edtCustomer", TSelectorMember::Customer,
                                   "cust_catg"};

constexpr const char* kRootCatg = "1";

} // namespace

TFramePartnerFilter::TFramePartnerFilter(const TPartnerFilterDesc& ADesc, QWidget* AOwner, QWidget* parent)
    : TFrameListFilter(QLatin1String(ADesc.ClassName), AOwner, parent), FDesc(ADesc) {
    lbPartner = AddLabel(QLatin1String(ADesc.LabelName));
    edtPartner = AddEdit(QLatin1String(ADesc.EditName));
    edtCatg = new QLineEdit(this);
    edtCatg->setObjectName(QStringLiteral("edtCatg"));
    edtCatg->setReadOnly(true);
    edtCatg->setMinimumWidth(edtCatg->fontMetrics().averageCharWidth() * 14);
    FLayout->addWidget(edtCatg, 1);
    btnMoreCatg = AddButton(QStringLiteral("btnMoreCatg"));
    sbtnClear = AddButton(QStringLiteral("sbtnClear"));
    // Comes after the widgets are created, since the texts are looked up by their object names.
    RestLanguage();
    edtPartner->OnSetValue = [this](QObject* s) { edtPartnerSetValue(s); };
    edtPartner->OnPrepareFilter = [this](QObject* s, QString& f, QVariant& v, std::vector<quint8>& m,
                                         std::vector<quint8>& l) { edtPartnerPrepareFilter(s, f, v, m, l); };
    edtPartner->OnPrepareLocate = [this](QObject* s, QString& f, QVariant& v, std::vector<quint8>& m,
                                         std::vector<quint8>& l) { edtPartnerPrepareLocate(s, f, v, m, l); };
    connect(btnMoreCatg, &QToolButton::clicked, this, [this] { btnMoreCatgClick(); });
    connect(sbtnClear, &QToolButton::clicked, this, [this] { sbtnClearClick(); });
    btnMoreCatg->setVisible(static_cast<bool>(SelectCategoryRoutine()));
}

void TFramePartnerFilter::FirstShow() {
    if (!DM) return;
    LoadCatg(*DM, QLatin1String(FDesc.CatgTable), false);
    FPartnerSelector = BindSelector(FDesc.Member, edtPartner);
    // Checked again here because the picker routine may have been registered after the constructor
    // ran.
    btnMoreCatg->setVisible(static_cast<bool>(SelectCategoryRoutine()));
}

void TFramePartnerFilter::SetField(const QString& ARegionalField, const QString& APartnerField) {
    FRegionalField = ARegionalField;
    FPartnerField = APartnerField;
}

void TFramePartnerFilter::edtPartnerSetValue(QObject* Sender) {
    const QString code = edtPartner->KeyText();
    // With the column "c.code" and the code K01 this gives c.code="K01"; a missing code or column
    // gives no condition.
    FPartnerKeyWord = code.isEmpty() || FPartnerField.isEmpty() ? QString() : FPartnerField + "=" + QuotedCode(code);
    RunOwner(Sender, HasSqlColumns());
}

QString TFramePartnerFilter::CategoryCondition(const QString& AID) const {
    // An empty result means no narrowing; the root category counts as no choice at all.
    if (AID.isEmpty() || AID == QLatin1String(kRootCatg) || FRegionalField.isEmpty() || !DM) return {};
    const TCatgCache* cache = CatgCacheOf(*DM, QLatin1String(FDesc.CatgTable));
    const TCatg* catg = cache ? getCatg(*cache, AID) : nullptr;
    const QString path = catg ? catg->FPath : QString();
    // The category's path is used as a prefix, so its sub-categories match too. EscapeSQLLike
    // treats the path alone; the closing % is added afterwards and stays a wildcard.
    return FRegionalField + " in (select I_CATG_ID from " + QLatin1String(FDesc.CatgTable) +
           " where C_CATG_PATH like \"" + EscapeSQLLike(path) + "%\")";
}

void TFramePartnerFilter::btnMoreCatgClick() {
    const TSelectCategoryRoutine& select = SelectCategoryRoutine();
    if (!select || !DM) return;
    LoadCatg(*DM, QLatin1String(FDesc.CatgTable), false);
    TCatgCache* cache = CatgCacheOf(*DM, QLatin1String(FDesc.CatgTable));
    QString code, name;
    if (cache && select(*cache, FCatgID, code, name)) {
        const QString oldID = FCatgID;
        FCatgID = code;
        edtCatg->setToolTip(code);
        edtCatg->setText(getCatgTitl(*cache, code));
        FRegionalPart = code == QLatin1String(kRootCatg) ? QString() : getCatgChilds(*cache, code);
        // Without a category column this is empty for every code, so the test below compares ids
        // instead. With a column, going from no category to the root leaves "" equal to "", and
        // the chosen partner is kept.
        const QString condition = CategoryCondition(code);
        // A new category narrows the partners: the chosen partner may lie outside it. The
        // partner condition stays as it is when the category condition did not change.
        const bool changed = FRegionalField.isEmpty() ? code != oldID : condition != FRegionalKeyWord;
        if (changed) {
            edtPartner->clear();
            FPartnerKeyWord.clear();
            FRegionalKeyWord = condition;
        }
    }
    RunOwner(btnMoreCatg, HasSqlColumns());
}

void TFramePartnerFilter::sbtnClearClick() {
    edtCatg->clear();
    edtCatg->setToolTip(QString());
    FCatgID.clear();
    FRegionalKeyWord.clear();
    FRegionalPart.clear();
    edtPartner->clear();
    // The handler recomputes the partner condition from the emptied edit. The edit is passed as
    // sender because RunOwner ignores a null one and the window would keep its old rows.
    if (edtPartner->OnSetValue) edtPartner->OnSetValue(edtPartner);
}

void TFramePartnerFilter::PrepareCategory(QString& AKeyFields, QVariant& AKeyValues, std::vector<quint8>& AMatchTypes,
                                          std::vector<quint8>& ALogic, quint8 AFirstType) const {
    // With no category chosen the arguments keep the plain "_name" search that PrepareMatch set
    // up.
    if (FRegionalPart.isEmpty()) return;
    NarrowSelectorSearch(AKeyFields, AKeyValues, AMatchTypes, ALogic, edtPartner->text(), AFirstType,
                         QStringLiteral("I_CATG_ID"), FRegionalPart, smInList);
}

void TFramePartnerFilter::edtPartnerPrepareFilter(QObject*, QString& AKeyFields, QVariant& AKeyValues,
                                                  std::vector<quint8>& AMatchTypes, std::vector<quint8>& ALogic) {
    PrepareCategory(AKeyFields, AKeyValues, AMatchTypes, ALogic, smContains);
}

void TFramePartnerFilter::edtPartnerPrepareLocate(QObject*, QString& AKeyFields, QVariant& AKeyValues,
                                                  std::vector<quint8>& AMatchTypes, std::vector<quint8>& ALogic) {
    // The slAnd set on this path makes LocateEditText switch the record filter on, so the list is
    // narrowed to the category as soon as the edit is entered, before anything is typed.
    PrepareCategory(AKeyFields, AKeyValues, AMatchTypes, ALogic, smAny);
}

TFrameSupplierFilter::TFrameSupplierFilter(QWidget* AOwner, QWidget* parent)
    : TFramePartnerFilter(kSupplier, AOwner, parent) {}

TFrameCustomerFilter::TFrameCustomerFilter(QWidget* AOwner, QWidget* parent)
    : TFramePartnerFilter(kCustomer, AOwner, parent) {}
