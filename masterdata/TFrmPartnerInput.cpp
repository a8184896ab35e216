/*
 * Builds and runs the entry dialog for one supplier or customer on a row the caller has already
 * put in edit or append state. The constructor fills the plain edits from the row, and FormShow
 * adds contacts, attachments and pay type. OK checks the input and closes without changing the
 * row. The caller then runs ApplyToRecord, which fills the row and removes the main contact from
 * the grid, next takes the contact statements, and last saves the attachments. FSaveNumber holds
 * the number at opening and FNewNumber the one to store.
 */
#include "masterdata/TFrmPartnerInput.h"
#include "masterdata/ColumnLimits.h"

#include "datamodule/DMCategory.h"
#include "datamodule/DMValueLists.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/DateGuid.h"
#include "foundation/common/DiscountRate.h"
#include "foundation/common/FloatText.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TImpColumn.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/forms/CellNumbers.h"
#include "foundation/forms/InputQueryEx.h"
#include "foundation/forms/LangColumnTitles.h"
#include "foundation/forms/ShowBalloonTip.h"
#include "foundation/forms/TFrmColumnProperty.h"
#include "foundation/forms/TFrmDRInput.h"
#include "foundation/language/Language.h"
#include "foundation/lists/DataExchange.h"
#include "foundation/lists/TFrameAttachs.h"
#include "masterdata/PartnerStore.h"
#include "masterdata/SelectorMembers.h"
#include "masterdata/SelectorPickers.h"
#include "masterdata/TFrmAutoCodeNumber.h"
#include "platform/data/DataSet.h"
#include "platform/os/DesktopOpen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTimeEdit>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using tarvik::data::TDataSetState;

namespace {

// The main contact's columns of the partner row, in the order of the contact grid's columns.
const QStringList& MainContactFields() {
    // The position ties a name to a grid column: index 0 is Contact in grid column 0, index 11 is
    // Email. RefuseLongContact indexes this list up to the size of ContactColumns(), so a column
    // added there needs its entry here as well, or the index runs past the end.
    static const QStringList fields = {"Contact", "Contact_Tel", "Tel",     "Fax",     "Address", "Street",
                                       "City",    "State",       "Country", "ZIPCode", "QQ",      "Email"};
    return fields;
}

// A column the set does not have reads as empty text, the same as an empty value.
QString FieldText(tarvik::data::TDataSet& ADataSet, const QString& AName) {
    const tarvik::data::TField* f = ADataSet.FindField(AName);
    return f ? f->AsString() : QString();
}

// A column the set does not have is skipped silently, so a misspelled name shows up as a value
// that is not stored rather than as an error.
void SetFieldText(tarvik::data::TDataSet& ADataSet, const QString& AName, const QString& AValue) {
    tarvik::data::TField* f = ADataSet.FindField(AName);
    if (!f) return;
    // Text columns hold NULL when empty.
    if (AValue.isEmpty()) f->Clear();
    else f->SetValue(AValue);
}


QString RateShown(double ARate) { return QString::asprintf("%.*f", FormatDRFloat, ARate); }

} // namespace

// Creates the controls for both families, then applies the column limits, connects the buttons and
// loads the row at the end, when the owner list and the edits are ready. The data set must already
// hold the row with its defaults. Family and DataSet are kept as references and have to outlive
// the dialog.
TFrmPartnerInput::TFrmPartnerInput(const TPartnerFamily& AFamily, tarvik::data::TDataSet& ADataSet, QWidget* parent)
    : TBaseModalInputForm(parent), Family(AFamily), DataSet(ADataSet) {
    setWindowTitle(Family.Customer ? QStringLiteral("客户信息") : QStringLiteral("供应商信息"));

    auto* client = new QVBoxLayout(PanelClient);
    FlowPanel1 = new TFlowPanel(PanelClient);
    FlowPanel1->setObjectName(QStringLiteral("FlowPanel1"));
    client->addWidget(FlowPanel1);

    DBEdit1 = NewEdit("DBEdit1");
    btnAutoNO = NewDots("btnAutoNO");
    FieldPanel("PanelNO", Family.Customer ? QStringLiteral("*客户编号") : QStringLiteral("*供方编号"), DBEdit1, btnAutoNO);
    DBEdit2 = NewEdit("DBEdit2");
    DBEdit2->setMinimumWidth(240);
    FieldPanel("PanelName", Family.Customer ? QStringLiteral("*名称") : QStringLiteral("*单位名"), DBEdit2);
    edtBank = NewEdit("edtBank");
    FieldPanel("PanelBank", QStringLiteral("首要开户银行"), edtBank);
    edtAccount = NewEdit("edtAccount");
    FieldPanel("PanelAccount", QStringLiteral("帐号"), edtAccount);
    edtTaxNo = NewEdit("edtTaxNo");
    FieldPanel("PanelTaxNo", QStringLiteral("税号"), edtTaxNo);
    edtWeb = NewEdit("edtWeb");
    btnWeb = NewDots("btnWeb");
    FieldPanel("PanelWeb", QStringLiteral("官方网站"), edtWeb, btnWeb);
    edtMemo = NewEdit("edtMemo");
    btnMemo = NewDots("btnMemo");
    FieldPanel("PanelMemo", QStringLiteral("备注"), edtMemo, btnMemo);
    cboOwner = new QComboBox(this);
    cboOwner->setObjectName(QStringLiteral("cboOwner"));
    FieldPanel("PanelOwner", QStringLiteral("录入人"), cboOwner);
    auto* dates = new QWidget(this);
    auto* datesRow = new QHBoxLayout(dates);
    datesRow->setContentsMargins(0, 0, 0, 0);
    dtpDate = new QDateEdit(dates);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setCalendarPopup(true);
    dtpDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpTime = new QTimeEdit(dates);
    dtpTime->setObjectName(QStringLiteral("dtpTime"));
    dtpTime->setDisplayFormat(QStringLiteral("H:mm:ss"));
    datesRow->addWidget(dtpDate);
    datesRow->addWidget(dtpTime);
    FieldPanel("PanelRegistDate", QStringLiteral("登记日期"), dates);
    edtCatg = NewEdit("edtCatg");
    edtCatg->setReadOnly(true);
    edtCatg->setMinimumWidth(200);
    btnCatg = NewDots("btnCatg");
    FieldPanel("PanelCatg", QStringLiteral("地区"), edtCatg, btnCatg);
    edtZffs = new TSelectorEdit(this);
    edtZffs->setObjectName(QStringLiteral("edtZffs"));
    FieldPanel("PanelZffs", Family.Customer ? QStringLiteral("付款方式") : QStringLiteral("付款方式"), edtZffs);
    chkBlock = new QCheckBox(QStringLiteral("冻结"), this);
    chkBlock->setObjectName(QStringLiteral("chkBlock"));
    chkBlock->setToolTip(Family.Customer ? QStringLiteral("被冻结的客户将无法发生业务")
                                         : QStringLiteral("被冻结的供应商将无法发生业务"));
    FieldPanel("PanelBlock", QString(), chkBlock);
    // These four stay null for a supplier. Code that touches them tests Family.Customer or the
    // pointer itself first.
    chkUsePoints = nullptr;
    edtDR = edtDRDesc = nullptr;
    SpeedButton1 = nullptr;
    if (Family.Customer) {
        chkUsePoints = new QCheckBox(QStringLiteral("积分兑换"), this);
        chkUsePoints->setObjectName(QStringLiteral("chkUsePoints"));
        FieldPanel("PanelUsePoints", QString(), chkUsePoints);
        edtDR = NewEdit("edtDR");
        BindNumberEdit(edtDR);
        // Checks the rate when the operator leaves the edit; BitBtn1Click checks it once more
        // before closing.
        connect(edtDR, &QLineEdit::editingFinished, this, [this] { RefuseEditNumber(edtDR, TNumberRule::NotNegative); });
        FieldPanel("PanelDR", QStringLiteral("折扣率%"), edtDR);
        edtDRDesc = NewEdit("edtDRDesc");
        edtDRDesc->setReadOnly(true);
        edtDRDesc->setStyleSheet(QStringLiteral("QLineEdit { background: #C0DCC0; }"));
        SpeedButton1 = NewDots("SpeedButton1");
        SpeedButton1->setToolTip(QStringLiteral("折上折(如：9折 8折输入-10 -20)"));
        FieldPanel("PanelDRDesc", QStringLiteral("折上折"), edtDRDesc, SpeedButton1);
    }

    auto* split = new QSplitter(Qt::Vertical, PanelClient);
    split->setObjectName(QStringLiteral("Splitter1"));
    split->setChildrenCollapsible(false);
    client->addWidget(split, 1);
    auto* contacts = new QGroupBox(QStringLiteral("联系人"), split);
    contacts->setObjectName(QStringLiteral("GroupBoxContact"));
    auto* contactsLayout = new QVBoxLayout(contacts);
    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, contacts);
        b->setObjectName(QLatin1String(name));
        // In a QDialog a push button is an auto-default by default, and Enter in an edit could
        // then press one of these.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btnAddRow = button("btnAddRow", QStringLiteral("增加行"));
    btnDeleteRow = button("btnDeleteRow", QStringLiteral("删除行"));
    btnImport = button("btnImport", QStringLiteral("导入"));
    btnExport = button("btnExport", QStringLiteral("导出"));
    buttons->addStretch(1);
    btnColumnProperty = button("btnColumnProperty", QStringLiteral("界面设置"));
    contactsLayout->addLayout(buttons);
    sgContact = new TImpStringgrid(contacts);
    sgContact->setObjectName(QStringLiteral("sgContact"));
    contactsLayout->addWidget(sgContact, 1);
    FrameAttachs1 = new TFrameAttachs(split);
    FrameAttachs1->setObjectName(QStringLiteral("FrameAttachs1"));
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);

    // FormCreate: only the write right saves.
    BitBtn1->setEnabled(Family.CanWrite());
    // Removes the base form's own reaction to OK, which could otherwise close the dialog before
    // the checks in BitBtn1Click have passed.
    disconnect(BitBtn1, &QPushButton::clicked, this, nullptr);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    QStringList owners;
    if (DM) GetFieldValueList(*DM, owners, QStringLiteral("user"), QStringLiteral("username"), QString(),
                              QStringLiteral("username"), true);
    cboOwner->addItems(owners);
    // City, province and country offer the values met so far.
    QVector<int> pickLists(ContactColumns().size(), 0);
    // The three names have to exist in ContactColumns(): indexOf returns -1 for an unknown one,
    // which is no valid index into pickLists. The vector has one entry per grid column and starts
    // with zeros.
    for (const char* name : {"City", "State", "Country"}) pickLists[ContactColumns().indexOf(QLatin1String(name))] = 2;
    sgContact->SetColCount(ContactColumns().size());
    sgContact->SetFixedCols(0);
    sgContact->InitGrid(LangColumnTitles(QStringLiteral("contactcolumn"), ContactColumns().size()), pickLists, {});
    sgContact->SetRowCount(2);
    // The contacts are typed in the grid by an operator who may change the partner.
    if (Family.CanWrite())
        sgContact->SetOptions(TImpStringgrid::goEditing | TImpStringgrid::goAlwaysShowEditor | TImpStringgrid::goTabs);
    if (DM) {
        const std::pair<const char*, THashMap*> places[] = {{"City", &DM->mapCity}, {"State", &DM->mapState},
                                                            {"Country", &DM->mapCountry}};
        for (const auto& [name, map] : places) {
            QStringList values = map->KeySet();
            // Sorted because the keys of a hash map come in no useful order.
            values.sort();
            sgContact->Columns()->Items(ContactColumns().indexOf(QLatin1String(name)))->SetPickList(values);
        }
    }
    sgContact->OnSelectCell = [this](QObject*, int ACol, int ARow, bool&) { sgContactSelectCell(ACol, ARow); };
    // A button whose routine is not registered is hidden. The import and export handlers below
    // call their routine without a test, so hiding the button is what keeps them from calling
    // nothing.
    btnCatg->setVisible(static_cast<bool>(SelectCategoryRoutine()));
    btnImport->setVisible(static_cast<bool>(DataExchange().ImportToGrid));
    btnExport->setVisible(static_cast<bool>(DataExchange().ExportGridsToFile));

    // The edits take the widths of the partner table's columns as the database has them now.
    FLimits = TColumnLimits(Family.Table);
    // Two sets of widths are needed because the first grid row is stored in the partner table and
    // the rows below it in the contact table.
    FContactLimits = TColumnLimits(Family.ContactTable);
    const TColumnLimits& limits = FLimits;
    const std::pair<QLineEdit*, QString> bound[] = {
        {DBEdit1, Family.KeyField},        {DBEdit2, QStringLiteral("CropName")}, {edtBank, QStringLiteral("BankOfDeposit")},
        {edtAccount, QStringLiteral("AccountNo")}, {edtTaxNo, QStringLiteral("TaxNo")}, {edtWeb, QStringLiteral("web")},
        {edtMemo, QStringLiteral("Memo")},   {edtDRDesc, QStringLiteral("DRDesc")}};
    // Links each edit to the width of its own column, so that text too long is stopped while
    // typing rather than at the database.
    for (const auto& [edit, field] : bound) limits.Limit(edit, field);
    // Leaving the number edit trims it and updates FNewNumber. The attachments, the contacts and
    // the duplicate check use FNewNumber, not the text of the edit.
    connect(DBEdit1, &QLineEdit::editingFinished, this, [this] { DBEdit1Exit(); });
    connect(btnAutoNO, &QToolButton::clicked, this, [this] { btnAutoNOClick(); });
    connect(btnWeb, &QToolButton::clicked, this, [this] { btnWebClick(); });
    connect(btnMemo, &QToolButton::clicked, this, [this] { btnMemoClick(); });
    connect(btnCatg, &QToolButton::clicked, this, [this] { btnCatgClick(); });
    if (SpeedButton1) connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(btnAddRow, &QPushButton::clicked, this, [this] { sgContact->InsertRow(); });
    connect(btnDeleteRow, &QPushButton::clicked, this, [this] { sgContact->DeleteCurrentRow(); });
    connect(btnImport, &QPushButton::clicked, this, [this] { DataExchange().ImportToGrid(sgContact); });
    connect(btnExport, &QPushButton::clicked, this,
            [this] { DataExchange().ExportGridsToFile({sgContact}, nullptr); });
    connect(btnColumnProperty, &QPushButton::clicked, this, [this] { btnColumnPropertyClick(); });
    // Fills the plain fields only. Region and registration date are set by the caller through
    // SetCatg and SetRegistDate, and the contacts wait for FormShow because FSaveNumber is not
    // known yet.
    LoadFromRecord();
}

// Picks the concrete class for the family. The returned pointer owns the dialog even though it has
// a Qt parent: when it goes out of scope the dialog detaches itself from the parent, so it is not
// deleted twice.
std::unique_ptr<TFrmPartnerInput> TFrmPartnerInput::Create(const TPartnerFamily& AFamily,
                                                           tarvik::data::TDataSet& ADataSet, QWidget* parent) {
    if (AFamily.Customer) return std::make_unique<TFrmCustomerInput>(ADataSet, parent);
    return std::make_unique<TFrmGfdwInput>(ADataSet, parent);
}

TFrmGfdwInput::TFrmGfdwInput(tarvik::data::TDataSet& ADataSet, QWidget* parent)
    : TFrmPartnerInput(SupplierFamily(), ADataSet, parent) {
    // Called here and not in the shared constructor, so that it runs when the object already has
    // its final type.
    FormCreate();
}

TFrmCustomerInput::TFrmCustomerInput(tarvik::data::TDataSet& ADataSet, QWidget* parent)
    : TFrmPartnerInput(CustomerFamily(), ADataSet, parent) {
    FormCreate();
}

QLineEdit* TFrmPartnerInput::NewEdit(const char* AName) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(AName));
    e->setMinimumWidth(120);
    return e;
}

QToolButton* TFrmPartnerInput::NewDots(const char* AName) {
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(AName));
    b->setText(QStringLiteral("..."));
    // A click leaves the focus in the edit beside the button, and Tab goes from edit to edit
    // without stopping at the dots.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// One field of the panel: its caption above the edit (and the edit's button).
QWidget* TFrmPartnerInput::FieldPanel(const char* AName, const QString& ACaption, QWidget* AEdit, QWidget* AButton) {
    auto* panel = new QWidget(FlowPanel1);
    panel->setObjectName(QLatin1String(AName));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(1);
    auto* label = new QLabel(ACaption, panel);
    // Drops the five letters of Panel from the name: PanelMemo gives LabelMemo, which btnMemoClick
    // looks up. A panel name therefore has to begin with that prefix.
    label->setObjectName(QStringLiteral("Label") + QLatin1String(AName).mid(5));
    column->addWidget(label);
    auto* row = new QHBoxLayout;
    row->setSpacing(1);
    // The edit and its button were created as children of the dialog and move into the panel here,
    // so that they are shown, hidden and reordered together with it.
    AEdit->setParent(panel);
    row->addWidget(AEdit, 1);
    if (AButton) {
        AButton->setParent(panel);
        row->addWidget(AButton);
    }
    column->addLayout(row);
    label->setBuddy(AEdit);
    FlowPanel1->AddControl(panel);
    return panel;
}

// Copies the plain columns of the row into the edits. Columns the set does not have leave their
// edit empty. A new partner passes through here too and shows the defaults the caller put in the
// appended row.
void TFrmPartnerInput::LoadFromRecord() {
    DBEdit1->setText(FieldText(DataSet, Family.KeyField));
    DBEdit2->setText(FieldText(DataSet, QStringLiteral("CropName")));
    edtBank->setText(FieldText(DataSet, QStringLiteral("BankOfDeposit")));
    edtAccount->setText(FieldText(DataSet, QStringLiteral("AccountNo")));
    edtTaxNo->setText(FieldText(DataSet, QStringLiteral("TaxNo")));
    edtWeb->setText(FieldText(DataSet, QStringLiteral("web")));
    edtMemo->setText(FieldText(DataSet, QStringLiteral("Memo")));
    const QString owner = FieldText(DataSet, QStringLiteral("Owner"));
    // An owner who is no longer in the user list is added for this dialog. Otherwise findText
    // would return -1, the box would show nothing and ApplyToRecord would clear the stored owner.
    if (!owner.isEmpty() && cboOwner->findText(owner) < 0) cboOwner->addItem(owner);
    cboOwner->setCurrentIndex(cboOwner->findText(owner));
    // Only the text 1 ticks the box; NULL or a column the set lacks leaves it clear.
    chkBlock->setChecked(FieldText(DataSet, QStringLiteral("block")) == QLatin1String("1"));
    if (Family.Customer) {
        chkUsePoints->setChecked(FieldText(DataSet, QStringLiteral("UsePoints")) == QLatin1String("1"));
        edtDRDesc->setText(FieldText(DataSet, QStringLiteral("DRDesc")));
        const tarvik::data::TField* dr = DataSet.FindField(QStringLiteral("DR"));
        const double rate = dr ? dr->AsFloat() : 0;
        // The stored rate is converted for display, and ApplyToRecord runs the typed one through
        // the same conversion on the way back. A rate of 0 is shown as a blank edit, and a blank
        // edit leaves the stored rate alone when saving.
        edtDR->setText(rate > 0 ? RateShown(ConvertDiscountRate(rate)) : QString());
    }
}

void TFrmPartnerInput::SetRegistDate(const QDateTime& ADateTime) {
    dtpDate->setDate(ADateTime.date());
    dtpTime->setTime(ADateTime.time());
}

// Keeps the region's id in the tooltip of the edit and shows its title as the text. Without a
// category cache the title is blank, but the id is still kept and still saved.
void TFrmPartnerInput::SetCatg(const QString& AId) {
    edtCatg->setToolTip(AId);
    const TCatgCache* cache = DM ? CatgCacheOf(*DM, Family.CatgTable) : nullptr;
    edtCatg->setText(cache && !AId.isEmpty() ? getCatgTitl(*cache, AId) : QString());
}

// The tooltip is the storage for the region id, so giving edtCatg another tooltip would change the
// region written to the row.
QString TFrmPartnerInput::CatgId() const { return edtCatg->toolTip(); }

// Does the loading that depends on FSaveNumber, which the caller sets between construction and
// exec. It would run again on a second showing and reload contacts and pay type from the row.
void TFrmPartnerInput::FormShow() {
    TBaseModalInputForm::FormShow();
    const bool isNew = DataSet.State() == TDataSetState::Insert;
    // Takes the part of the title before the first separator, so that a second showing replaces
    // the suffix instead of adding another one. The language file's caption wins over that text.
    setWindowTitle(ReadLangString(Section(), QStringLiteral("Caption"), windowTitle().section(QStringLiteral(" - "), 0, 0)) +
                   QStringLiteral(" - ") + GetLangString(isNew ? QStringLiteral("zj") : QStringLiteral("xg")));
    // A new partner has no attachments to read.
    if (!isNew) GetAttachmentList(FSaveNumber);
    // Called for a new partner as well, with an empty number: the grid still needs its size, its
    // cleared cells and the main contact from the row.
    GetContactList(isNew ? QString() : FSaveNumber);
    // The selector is created at the first showing and kept, so a later one does not attach a
    // second selector to the same edit.
    if (!FZffsSelector) {
        FZffsSelector = CreateSelector(TSelectorMember::Zffs, this);
        FZffsSelector->Init(edtZffs);
    }
    edtZffs->setText(FieldText(DataSet, QStringLiteral("PayType")));
    // The number is usually proposed already, so typing begins with the name.
    DBEdit2->setFocus();
}

// The number is a code: blanks around it are dropped where the operator sees it, in the edit.
void TFrmPartnerInput::DBEdit1Exit() {
    const QString number = DBEdit1->text().trimmed();
    // The text is set only if trimming changed it, since setText would move the cursor to the end.
    if (number != DBEdit1->text()) DBEdit1->setText(number);
    FNewNumber = number;
}

// Runs the checks in a fixed order: number, name, duplicate, rate, contact lengths. The first one
// that fails puts the focus on its control, tells the operator and returns, so accept is reached
// only when they have passed. Nothing is written to the row here. DBEdit1Exit comes first because
// OK can be triggered while the number edit still has the focus.
void TFrmPartnerInput::BitBtn1Click() {
    DBEdit1Exit();
    const auto refuse = [](QWidget* AEdit, const QString& AText) {
        AEdit->setFocus();
        ShowBalloonTip(AEdit, AText, QStringLiteral("MTInformation"), TBalloonIcon::Info);
    };
    if (FNewNumber.isEmpty()) return refuse(DBEdit1, GetLangString(Family.KeyEmpty));
    if (DBEdit2->text().trimmed().isEmpty()) return refuse(DBEdit2, GetLangString(Family.NameEmpty));
    const bool changing = DataSet.State() == TDataSetState::Edit || DataSet.State() == TDataSetState::Insert;
    // An unchanged number is not searched for, as the partner's own row would be found. Opened as
    // C01 and left so, there is no query; changed to C02, one row with that number refuses the
    // input. For a new partner FSaveNumber is empty, so its number is searched.
    if (changing && FNewNumber != FSaveNumber && DM) {
        // A count that cannot be read is no answer: the dialog stays open with the error.
        QString error;
        // The number is escaped because a quotation mark in it would end the SQL text early. An
        // empty result means the count failed, which is kept apart from a count of 0.
        const std::optional<quint32> same =
            DM->CheckedRecCount(Family.Table, QString("%1=\"%2\"").arg(Family.KeyField, EscapeSQLStr(FNewNumber)), error);
        if (!same) return refuse(DBEdit1, error);
        if (*same != 0) return refuse(DBEdit1, FormatLangText(GetLangString(Family.Exists), {FNewNumber}));
    }
    // A rate that is no number (or below 0) is refused here, while what the operator typed is
    // still there, with the balloon of every number edit.
    if (edtDR && RefuseEditNumber(edtDR, TNumberRule::NotNegative, true)) return;
    if (RefuseLongContact()) return;
    accept();
}

// Goes through the contact grid below its fixed rows and stops at the first cell whose text
// exceeds the column it will be stored in. The cursor is moved to that cell and the reason shown
// there; true tells BitBtn1Click to stay open.
bool TFrmPartnerInput::RefuseLongContact() {
    const int first = sgContact->FixedRows();
    for (int r = first; r < sgContact->RowCount(); ++r) {
        for (int c = 0; c < ContactColumns().size(); ++c) {
            // The first row is kept in the partner's own columns, the rows below as further contacts.
            const QString text = sgContact->Cells(c, r);
            // The same grid column is measured against different tables: column 0 of the first row
            // against Contact of the partner table, column 0 of the next row against the contact
            // table's own column.
            const QString tooLong = r == first ? FLimits.TooLong(text, MainContactFields()[c])
                                               : FContactLimits.TooLong(text, ContactColumns()[c]);
            if (tooLong.isEmpty()) continue;
            sgContact->setFocus();
            sgContact->MoveTo(c, r);
            TellCellNumber(*sgContact, tooLong);
            return true;
        }
    }
    return false;
}

// Moves the input into the data set, which must be in edit or append state, and leaves posting to
// the caller. It may run once per dialog: it removes the first contact row, so a second run would
// take the next contact for the main one.
void TFrmPartnerInput::ApplyToRecord() {
    // Writes FNewNumber rather than the edit's text, so the key in the row is the one that was
    // trimmed and checked for duplicates.
    SetFieldText(DataSet, Family.KeyField, FNewNumber);
    SetFieldText(DataSet, QStringLiteral("CropName"), DBEdit2->text());
    SetFieldText(DataSet, QStringLiteral("BankOfDeposit"), edtBank->text());
    SetFieldText(DataSet, QStringLiteral("AccountNo"), edtAccount->text());
    SetFieldText(DataSet, QStringLiteral("TaxNo"), edtTaxNo->text());
    SetFieldText(DataSet, QStringLiteral("web"), edtWeb->text());
    SetFieldText(DataSet, QStringLiteral("Memo"), edtMemo->text());
    SetFieldText(DataSet, QStringLiteral("Owner"), cboOwner->currentText());
    DataSet.FieldByName(QStringLiteral("block")).SetValue(chkBlock->isChecked() ? 1 : 0);
    // One column takes both parts. The date edit contributes its day at midnight and the time edit
    // its time on a fixed carrier date, since both arguments have to be full date-times.
    DataSet.FieldByName(QStringLiteral("RegistDate"))
        .SetValue(CombineDateTime(QDateTime(dtpDate->date(), QTime(0, 0)), QDateTime(QDate(1899, 12, 30), dtpTime->time())));
    // Without a region the column becomes NULL; converting the empty text would give 0 and point
    // to a region with that id.
    if (CatgId().isEmpty()) DataSet.FieldByName(QStringLiteral("I_CATG_ID")).Clear();
    else DataSet.FieldByName(QStringLiteral("I_CATG_ID")).SetValue(CatgId().toLongLong());
    if (!edtZffs->text().isEmpty()) SetFieldText(DataSet, QStringLiteral("PayType"), edtZffs->text());
    // The first row of the grid is the main contact; it is not stored as a further contact.
    const int first = sgContact->FixedRows();
    // An emptied cell clears its column, so deleting the text in the first row removes the main
    // contact from the partner.
    for (int c = 0; c < MainContactFields().size(); ++c)
        SetFieldText(DataSet, MainContactFields()[c], sgContact->Cells(c, first));
    // With the first row gone, ContactRows returns further contacts only. Statements built before
    // this step would store the main contact a second time. The test guards a grid that has no
    // rows below the fixed ones.
    if (sgContact->RowCount() > first) sgContact->DeleteRow(first);
    // Holds the number of attachments, not just a yes or no.
    DataSet.FieldByName(QStringLiteral("hasAtch")).SetValue(FrameAttachs1->Count());
    if (Family.Customer) {
        DataSet.FieldByName(QStringLiteral("UsePoints")).SetValue(chkUsePoints->isChecked() ? 1 : 0);
        SetFieldText(DataSet, QStringLiteral("DRDesc"), edtDRDesc->text());
        // A blank rate keeps the stored one.
        if (!edtDR->text().trimmed().isEmpty())
            DataSet.FieldByName(QStringLiteral("DR")).SetValue(ConvertDiscountRate(StringToFloatSkipping(edtDR->text())));
    }
}

void TFrmPartnerInput::btnAutoNOClick() {
    std::unique_ptr<QDialog> dialog;
    if (Family.Customer) dialog = std::make_unique<TFrmAutoCustomerNO>(this);
    else dialog = std::make_unique<TFrmAutoSupplierNO>(this);
    dialog->exec();
}

void TFrmPartnerInput::btnWebClick() {
    QString address = edtWeb->text().trimmed();
    if (address.isEmpty()) return;
    // A bare host name is a web address.
    if (QUrl(address).scheme().isEmpty()) address = QStringLiteral("http://") + address;
    ShellOpen(address);
}

// The prompt is taken from the caption on screen, so it follows a translated label; without that
// label the prompt is blank. A cancelled input leaves the memo as it was.
void TFrmPartnerInput::btnMemoClick() {
    QString value = edtMemo->text();
    const auto* label = findChild<QLabel*>(QStringLiteral("LabelMemo"));
    // The memo's column width bounds the text here too: the edit would cut a longer one.
    if (InputQueryEx(windowTitle(), label ? label->text() : QString(), value, QChar(), true, false, TNumberRule::Any,
                     FLimits.Width(QStringLiteral("Memo"))))
        edtMemo->setText(value);
}

void TFrmPartnerInput::btnCatgClick() {
    const TSelectCategoryRoutine& select = SelectCategoryRoutine();
    TCatgCache* cache = DM ? CatgCacheOf(*DM, Family.CatgTable) : nullptr;
    // The button is hidden when there is no routine, but the cache can still be absent without a
    // data module.
    if (!select || !cache) return;
    QString code, name;
    // Only the code is used, because SetCatg finds the title itself. If the selection is
    // cancelled, the current region stays.
    if (select(*cache, CatgId(), code, name)) SetCatg(code);
}

// edtDRDesc is read-only, so this dialog is the way to change the discount chain. Accepting it
// replaces the chain and the rate together, which keeps the two in step.
void TFrmPartnerInput::SpeedButton1Click() {
    TFrmDRInput dialog(this);
    dialog.SetDRS(edtDRDesc->text());
    if (dialog.exec() != QDialog::Accepted) return;
    edtDRDesc->setText(dialog.DRS());
    // The value is shown without ConvertDiscountRate, so GetDR has to deliver it in the form the
    // operator types; ApplyToRecord converts it when saving.
    edtDR->setText(RateShown(dialog.GetDR()));
}

void TFrmPartnerInput::btnColumnPropertyClick() {
    // The columns of the contacts grid and the order and visibility of the field panel.
    ShowColumnPropertyDialog(sgContact, FlowPanel1);
}

// Fills the grid with the main contact from the partner row, the further contacts from the contact
// table and one blank row for typing. The main contact is read from the data set, so it shows the
// row as the caller prepared it. An empty number skips the query.
void TFrmPartnerInput::GetContactList(const QString& ANumber) {
    const int first = sgContact->FixedRows();
    std::vector<QStringList> further;
    if (!ANumber.isEmpty() && DM) {
        const auto rows = DM->DataFrom(QString("select * from %1 where %2=\"%3\"")
                                           .arg(Family.ContactTable, Family.KeyField, EscapeSQLStr(ANumber)));
        for (rows->First(); !rows->Eof(); rows->Next()) {
            QStringList row;
            for (const QString& c : ContactColumns()) row << rows->FieldByName(c).AsString();
            further.push_back(row);
        }
    }
    QStringList main;
    bool mainEmpty = true;
    for (const QString& f : MainContactFields()) {
        main << FieldText(DataSet, f);
        mainEmpty = mainEmpty && main.last().isEmpty();
    }
    // Counts the further contacts, the main contact if there is one, and the blank row. Two
    // further contacts and a main one give 4 rows; a new partner gives 1. With an empty main
    // contact and two further ones there are 3, and the first of them stands in the row that
    // ApplyToRecord stores as the main contact.
    const int rows = static_cast<int>(further.size()) + (mainEmpty ? 1 : 2);
    sgContact->SetRowCount(first + rows);
    // Every cell is cleared first, so that texts from an earlier filling do not remain in the rows
    // that get no contact now.
    for (int r = first; r < sgContact->RowCount(); ++r)
        for (int c = 0; c < ContactColumns().size(); ++c) sgContact->SetCells(c, r, QString());
    int at = first;
    if (!mainEmpty) {
        for (int c = 0; c < main.size(); ++c) sgContact->SetCells(c, at, main[c]);
        ++at;
    }
    for (const QStringList& row : further) {
        for (int c = 0; c < row.size(); ++c) sgContact->SetCells(c, at, row[c]);
        ++at;
    }
}

// Returns the rows as they stand, blank ones included, with the cells in the order of
// ContactColumns(). Whether the main contact is among them depends on ApplyToRecord having run.
QList<QStringList> TFrmPartnerInput::ContactRows() const {
    QList<QStringList> rows;
    for (int r = sgContact->FixedRows(); r < sgContact->RowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < ContactColumns().size(); ++c) row << sgContact->Cells(c, r);
        rows << row;
    }
    return rows;
}

// Builds the SQL without running it, so that the list window can send it in the same transaction
// as the partner row. It uses FNewNumber, so the contacts of a renumbered partner are written
// under the new number.
QString TFrmPartnerInput::ContactListStatements() const { return ContactListSQL(Family, FNewNumber, ContactRows()); }

// Runs the same statements by themselves, without a transaction started here, and returns false
// when there is no data module.
bool TFrmPartnerInput::SaveContactList() {
    if (!DM) return false;
    return DM->ExecSQL(ContactListStatements(), false);
}

void TFrmPartnerInput::GetAttachmentList(const QString& ANumber) {
    FrameAttachs1->GetAttachmentList(Family.AttachTable, Family.KeyField, vtNoType, ANumber);
}

// Saves under FNewNumber while the list was loaded under FSaveNumber. After a renumbering the
// stored attachment rows already carry the new number, so this has to follow the write of the
// partner row.
bool TFrmPartnerInput::SaveAttachmentList() {
    return FrameAttachs1->SaveAttachmentList(Family.AttachTable, Family.KeyField, vtNoType, FNewNumber);
}

void TFrmPartnerInput::sgContactSelectCell(int, int ARow) {
    // Selecting a cell in the last row when it has a contact gives a new empty row below.
    if (ARow == sgContact->RowCount() - 1 && !sgContact->Cells(0, ARow).trimmed().isEmpty()) sgContact->AppendRow();
}
