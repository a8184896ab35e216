#pragma once
// The selector frames of the kinds of master data an edit can take: one description per
// kind (the data module's lookup data set, its loader, the title put into the edit after a
// close, the picker of the edit button and the list's width) and one engine that follows it.
// The goods member adds its own columns (TFrameWzSelector).

#include "datamodule/DM.h"
#include "masterdata/TFrameSelector.h"

enum class TSelectorMember {
    Customer, Supplier, EE, Dept, Warehouse, TgtWarehouse, Position, TgtPosition, Wz, Unit, TaxRate, Currency,
    Xsfs, Cglx, Sclx, Sqlx, Rkfs, Ckfs, Dhfs, Fyfs, Zffs, Thfs
};

// What the edit shows after a close.
enum class TSelectorTitle { None, Customer, Supplier, Employee, Dept, Warehouse, Position };

struct TSelectorMemberDesc {
    TSelectorMember Member;
    const char* ClassName;
    TDM::TClientDataSet TDM::*DataSet;
    void (TDM::*Loader)(bool bRefresh);
    TSelectorTitle Title;
    const char* Picker;     // the edit button's routine; empty: no button of its own
    int Width;              // the list's design width
    const char* IndexName;  // the order while dropped down; empty keeps the set's
    const char* CodeField;  // after the typing filter the list stands on this code; empty: first row
};

const std::vector<TSelectorMemberDesc>& SelectorMemberDescs();
const TSelectorMemberDesc& SelectorMemberDesc(TSelectorMember AMember);

class TFrameLookupSelector : public TFrameSelector {
    Q_OBJECT
public:
    TFrameLookupSelector(TSelectorMember AMember, QWidget* AOwner);

    const TSelectorMemberDesc& Desc() const { return FDesc; }
    TDataSet* DataSource1() const override;
    void LoadData() override;
    void ValueSelected() override;

protected:
    bool HasEditButton() const override;
    void EditButtonStep() override;
    void DataSetBorrowed() override;
    void AfterFilter() override;
    int FrameWidth() const override { return FDesc.Width; }
    bool DropsEditText() const override;

private:
    const TSelectorMemberDesc& FDesc;
};

template <TSelectorMember M>
class TFrameSelectorOf : public TFrameLookupSelector {
public:
    explicit TFrameSelectorOf(QWidget* AOwner) : TFrameLookupSelector(M, AOwner) {}
};

using TFrameCustomerSelector = TFrameSelectorOf<TSelectorMember::Customer>;
using TFrameSupplierSelector = TFrameSelectorOf<TSelectorMember::Supplier>;
using TFrameEESelector = TFrameSelectorOf<TSelectorMember::EE>;
using TFrameDeptSelector = TFrameSelectorOf<TSelectorMember::Dept>;
using TFrameWarehouseSelector = TFrameSelectorOf<TSelectorMember::Warehouse>;
using TFrameTgtWarehouseSelector = TFrameSelectorOf<TSelectorMember::TgtWarehouse>;
using TFramePositionSelector = TFrameSelectorOf<TSelectorMember::Position>;
using TFrameTgtPositionSelector = TFrameSelectorOf<TSelectorMember::TgtPosition>;
using TFrameUnitSelector = TFrameSelectorOf<TSelectorMember::Unit>;
using TFrameTaxRateSelector = TFrameSelectorOf<TSelectorMember::TaxRate>;
using TFrameCurrencySelector = TFrameSelectorOf<TSelectorMember::Currency>;
using TFrameXsfsSelector = TFrameSelectorOf<TSelectorMember::Xsfs>;
using TFrameCglxSelector = TFrameSelectorOf<TSelectorMember::Cglx>;
using TFrameSclxSelector = TFrameSelectorOf<TSelectorMember::Sclx>;
using TFrameSqlxSelector = TFrameSelectorOf<TSelectorMember::Sqlx>;
using TFrameRkfsSelector = TFrameSelectorOf<TSelectorMember::Rkfs>;
using TFrameCkfsSelector = TFrameSelectorOf<TSelectorMember::Ckfs>;
using TFrameDhfsSelector = TFrameSelectorOf<TSelectorMember::Dhfs>;
using TFrameFyfsSelector = TFrameSelectorOf<TSelectorMember::Fyfs>;
using TFrameZffsSelector = TFrameSelectorOf<TSelectorMember::Zffs>;
using TFrameThfsSelector = TFrameSelectorOf<TSelectorMember::Thfs>;

// The goods member: several columns, the part number written into the edit, prices and the
// texts of encrypted goods masked by the operator's rights, columns widening to their texts.
class TFrameWzSelector : public TFrameLookupSelector {
    Q_OBJECT
public:
    explicit TFrameWzSelector(QWidget* AOwner);
    void Init(TSelectorEdit* AEdit) override;

protected:
    std::vector<TSelectorColumn> GridColumns() const override;
    bool HasEditButton() const override;
    void EditButtonStep() override {}
    void DataSetBorrowed() override;

private:
    void DrawColumnCell(const QRect& ARect, int ADataCol);
    void ApplyWantedWidth(int ADataCol);
    std::vector<int> FWidths;  // current widths of GridColumns(), kept across drop-downs
};

// The member for a kind, owned and parented by the form (the goods member for Wz).
TFrameSelector* CreateSelector(TSelectorMember AMember, QWidget* AOwner);
