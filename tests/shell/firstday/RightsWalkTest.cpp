// An operator limited to one of two warehouses and one of two departments, with purchase prices
// hidden, walked through the windows in each language on an account set made by the shipped
// creation script: the Administrator enters the master data, the opening stock and three
// receipts (one of each warehouse, one of the other department), two purchase orders (one of
// each department), two deliveries (one of each warehouse), two quotations, two requisitions and
// two job assignments (one of each department), a file attached to the other warehouse's
// receipt, a message to the operator naming that receipt, and the operator with his rights
// through the program's own windows; the operator then signs in and reaches the documents, the
// goods' stock and the reports the ways the windows offer: the editors' navigation and find, the
// draw of orders, quotations, requisitions and job assignments, the goods picker and its panes,
// the line's stock, the print, the attachments, the list's search and export, the stock reports
// with their export, the receipt report with its rows' documents, and the message. Nothing of
// the other warehouse or department and no purchase price reaches his screen, a print or a file,
// and the other warehouse is refused to his entries.

#include "FirstDay.h"

#include <functional>

#include "../OperatorsTestSupport.h"

#include "documents/framework/TBaseVoucherGLForm.h"
#include "documents/framework/TfrmAttachment_Voucher.h"
#include "documents/framework/VoucherGLForms.h"
#include "documents/inventory/StockColumns.h"
#include "documents/inventory/TFrmIN.h"
#include "documents/inventory/TFrmScpgd.h"
#include "documents/purchase/TFrmPR.h"
#include "documents/purchase/TFrmPur_in_multtaxrate.h"
#include "documents/purchase/TFrmPurchaseOrder_multtaxrate.h"
#include "documents/sales/TFrmOrder_multtaxrate.h"
#include "documents/sales/TFrmQuotation_multtaxrate.h"
#include "documents/sales/TFrmSale_multtaxrate.h"
#include "documents/sales/lines/SalesLineGrid.h"
#include "foundation/controls/TDBGridColumn.h"
#include "foundation/controls/TListView.h"
#include "foundation/lists/TFrameAttachs.h"
#include "foundation/lists/TFrmSearch.h"
#include "masterdata/TFrmGetWZ.h"
#include "documents/framework/TVoucherWzSelector.h"
#include "platform/report/Report.h"
#include "reports/purchase/TFrmShowPur_inMx.h"
#include "reports/stock/TFrmShowKCMX.h"
#include "reports/stock/TFrmShowSSKC.h"
#include "tests/documents/framework/PdfOutput.h"
#include "tests/reports/exchange/XlsxReader.h"
#include "tests/support/FileDialogAnswer.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/LangFormat.h"
#include "foundation/lists/TBaseDataForm.h"
#include "shell/BusinessClock.h"
#include "masterdata/TFrmBmYg.h"
#include "masterdata/TFrmBmwfInput.h"
#include "masterdata/TFrmHwInput.h"
#include "masterdata/TFrmKfInput.h"
#include "masterdata/TFrmPersonInput.h"
#include "masterdata/TFrmkfhw.h"
#include "foundation/controls/TKeyComboBox.h"
#include "shell/RightRowDialogs.h"
#include "shell/TFrmSendMsg.h"
#include "shell/TfrmMsgPlatform.h"
#include "shell/UserRights.h"
#include "tests/support/TimeLimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace firstday {
namespace rights_walk_test {
namespace {

class RightsWalk : public FirstDay, public OperatorsDriving {
protected:
    // The receipts: of warehouse 01 and department 01, of warehouse 02, of department 02.
    QString Own, OtherWarehouse, OtherDepartment;

    // 库房及货位信息: a second warehouse with one position.
    void AddSecondWarehouse() {
        auto* list = OpenFromMenu<TFrmkfhw>("jczlsz", "kfwf");
        ASSERT_NE(list, nullptr);
        WhenModal<TFrmKfInput>([&](TFrmKfInput* d) {
            TypeInto(d->DBEdit2, "Cold store");
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
            WhenModal<TFrmKfInput>([](TFrmKfInput* next) { QTest::mouseClick(next->BitBtn2, Qt::LeftButton); });
        });
        ASSERT_NO_FATAL_FAILURE(TreeAction(list, list->NewWarehouse));
        ASSERT_TRUE(WaitFor([&] { return NoDialog() && NodeByText(list->TreeView1, "[02]Cold store"); }));
        ClickNode(list->TreeView1, NodeByText(list->TreeView1, "[02]Cold store"));
        bool added = false;
        WhenModal<TFrmHwInput>([&](TFrmHwInput* d) {
            TypeInto(d->DBEdit2, "Rack");
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
            WhenModal<TFrmHwInput>([&](TFrmHwInput* next) {
                added = true;
                QTest::mouseClick(next->BitBtn2, Qt::LeftButton);
            });
        });
        QTest::mouseClick(list->BtnAdd, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return added && NoDialog(); }));
        EXPECT_EQ(Scalar("select group_concat(PositionCode) from hw where WarehouseCode='02'"), "001");
        list->parentWidget()->close();
    }

    // 部门及员工信息: a second department with its employee.
    void AddSecondDepartment() {
        auto* list = OpenFromMenu<TFrmBmYg>("jczlsz", "bmyg");
        ASSERT_NE(list, nullptr);
        ClickNode(list->TreeView1, list->TreeView1->topLevelItem(0));
        WhenModal<TFrmBmwfInput>([&](TFrmBmwfInput* d) {
            TypeInto(d->DBEdit2, "Works");
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        });
        ASSERT_NO_FATAL_FAILURE(TreeAction(list, list->NewSubDep));
        ASSERT_TRUE(WaitFor([&] { return NoDialog() && NodeByText(list->TreeView1, "[02]Works"); }));
        ClickNode(list->TreeView1, NodeByText(list->TreeView1, "[02]Works"));
        WhenModal<TFrmPersonInput>([&](TFrmPersonInput* d) {
            TypeInto(d->DBEdit2, "Ma");
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
            WhenModal<TFrmPersonInput>([](TFrmPersonInput* next) { QTest::mouseClick(next->BitBtn2, Qt::LeftButton); });
        });
        QTest::mouseClick(list->BtnAdd, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return NoDialog() && list->DataSource1()->RecordCount() == 1; }));
        EXPECT_EQ(Scalar("select concat(WorkingNO,'|',DepartmentNO) from person where Name='Ma'"), "0002|02");
        list->parentWidget()->close();
    }

    // A new document of the editor opened by the menu item AKey: its head chosen by AHead, one
    // line of the goods with the quantity, anything more by AMore; saved and posted, the editor
    // closed; its number.
    template <class Form>
    QString EnterDocument(const char* AKey, int APartCol, int AQtyCol, const QString& APart, const char* AQty,
                          const std::function<void(Form*)>& AHead, const std::function<void(Form*)>& AMore = {}) {
        auto* f = OpenEditor<Form>(AKey);
        EXPECT_NE(f, nullptr);
        if (!f) return {};
        QTest::mouseClick(f->ToolBtnNew, Qt::LeftButton);
        AHead(f);
        EnterPart(f, APartCol, 1, APart);
        Retype(f->sgVoucherDetail, AQtyCol, 1, AQty);
        if (AMore) AMore(f);
        SaveAndPost(f);
        const QString no = f->EdtDjbh->text();
        f->parentWidget()->close();
        return no;
    }

    // 采购入库单: a receipt of ten of the goods at the place, by the department's buyer.
    QString Receive(const QString& AWarehouse, const QString& APosition, const QString& ADepartment,
                    const QString& ABuyer, const QString& APart) {
        return EnterDocument<TFrmPur_in_multtaxrate>("cgrkd", pincol::PartNumber, pincol::Quantity, APart, "10",
                                                     [&](TFrmPur_in_multtaxrate* f) {
                                                         ChooseInSelector(f->edtGfdw, SupplierNO);
                                                         ChooseInSelector(f->edtKF, AWarehouse);
                                                         ChooseInSelector(f->edtHw, APosition);
                                                         ChooseInSelector(f->edtDept, ADepartment);
                                                         ChooseInSelector(f->edtEE, ABuyer);
                                                     });
    }

    // 采购订货单: five of the goods ordered from the supplier by the department's buyer.
    QString Order(const QString& ADepartment, const QString& ABuyer, const QString& APart) {
        return EnterDocument<TFrmPurchaseOrder_multtaxrate>("cgdhd", pocol::PartNumber, pocol::Quantity, APart, "5",
                                                            [&](TFrmPurchaseOrder_multtaxrate* o) {
                                                                ChooseInSelector(o->edtGfdw, SupplierNO);
                                                                ChooseInSelector(o->edtDept, ADepartment);
                                                                ChooseInSelector(o->edtEE, ABuyer);
                                                            });
    }

    // 销售报价单: five of the goods quoted to the customer by the employee.
    QString Quote(const QString& AEmployee, const QString& APart) {
        return EnterDocument<TFrmQuotation_multtaxrate>("quotation", quotcol::PartNumber, quotcol::Quantity, APart, "5",
                                                        [&](TFrmQuotation_multtaxrate* q) {
                                                            ChooseInSelector(q->edtCustomer, CustomerNO);
                                                            ChooseInSelector(q->edtEE, AEmployee);
                                                        });
    }

    // 销售出库单: one of the goods delivered to the customer from the warehouse's first position.
    QString Deliver(const QString& AWarehouse, const QString& APart) {
        return EnterDocument<TFrmSale_multtaxrate>("xsckd", xsdcol::PartNumber, xsdcol::Quantity, APart, "1",
                                                   [&](TFrmSale_multtaxrate* d) {
                                                       ChooseInSelector(d->edtCustomer, CustomerNO);
                                                       ChooseInSelector(d->edtKF, AWarehouse);
                                                       ChooseInSelector(d->edtHw, "001");
                                                   });
    }

    // 采购申请单: five of the goods requested by the department's employee.
    QString Request(const QString& AApplicant, const QString& APart) {
        return EnterDocument<TFrmPR>("cgsqd", prcol::PartNumber, prcol::Quantity, APart, "5",
                                     [&](TFrmPR* r) { ChooseInSelector(r->edtEE, AApplicant); });
    }

    // 生产派工单: five of the goods assigned by the department to its worker.
    QString AssignJob(const QString& ADepartment, const QString& AWorker, const QString& APart) {
        return EnterDocument<TFrmScpgd>(
            "scpgd", rkdcol::PartNumber, rkdcol::Quantity, APart, "5",
            [&](TFrmScpgd* j) { ChooseInSelector(j->edtDept, ADepartment); },
            [&](TFrmScpgd* j) { Retype(j->sgVoucherDetail, pgdcol::ProdEE, 1, AWorker); });
    }

    // The message platform from the status bar's button.
    static TfrmMsgPlatform* OpenMessages() {
        QTest::mouseClick(FrmMain->btnMessageAlarm, Qt::LeftButton);
        TfrmMsgPlatform* w = nullptr;
        EXPECT_TRUE(WaitFor([&] {
            for (QMdiSubWindow* s : FrmMain->MdiArea->subWindowList())
                if (auto* p = qobject_cast<TfrmMsgPlatform*>(s->widget()); p && p->isVisible()) w = p;
            return w != nullptr;
        }, 20000));
        QApplication::processEvents();
        return w;
    }

    // 发送 of the message platform: the operator gets a message whose body names the document.
    void WriteAbout(const QString& AUserName, const QString& AVoucherNO) {
        TfrmMsgPlatform* w = OpenMessages();
        ASSERT_NE(w, nullptr);
        const QString id = Scalar(QStringLiteral("select ID from user where UserName='%1'").arg(AUserName));
        bool sent = false;
        WhenModal<TFrmSendMsg>([&](TFrmSendMsg* d) {
            d->cboReceiver->SetKeyText(id);
            QTest::keyClicks(d->edtTitle, "Please check");
            QTest::keyClicks(d->MemoBody, AVoucherNO);
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
            sent = true;
        });
        QTest::mouseClick(w->btnSend, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return sent && NoDialog(); }));
        EXPECT_EQ(Scalar(QStringLiteral("select body from inbox where OwnerID=%1").arg(id)), AVoucherNO);
        w->parentWidget()->close();
    }

    // The documents the picker that the editor's draw button opens offers; nothing said.
    static QStringList DrawOffers(QAbstractButton* AButton) {
        QStringList offered;
        MessageAnswerer said;
        WhenModal<TBaseVoucherGLForm>([&](TBaseVoucherGLForm* p) {
            for (int k = 0; k < p->Query1.RecordCount(); ++k) {
                const tarvik::data::TDataSet::TRecordScope scope(p->Query1, k);
                offered << p->Query1.FieldByName("VoucherNO").AsString();
            }
            p->reject();
        });
        QTest::mouseClick(AButton, Qt::LeftButton);
        EXPECT_TRUE(WaitFor(NoDialog));
        EXPECT_TRUE(said.Texts.isEmpty()) << said.Texts.join("|").toStdString();
        return offered;
    }

    // Clicks the list's row of the document.
    static void ClickRow(TBaseVoucherGLForm* AList, const QString& AVoucherNO) {
        const int row = RowOf(AList->DBGrid1, "VoucherNO", AVoucherNO);
        ASSERT_GE(row, 0) << AVoucherNO.toStdString();
        const int col = AList->DBGrid1->horizontalHeader()->logicalIndex(0);
        QTest::mouseClick(AList->DBGrid1->viewport(), Qt::LeftButton, {},
                          AList->DBGrid1->visualRect(AList->DBGrid1->model()->index(row, col)).center());
        ASSERT_EQ(AList->Query1.FieldByName("VoucherNO").AsString(), AVoucherNO);
    }

    // 附件 of the receipts list: a small file attached to the receipt and saved.
    void AttachFileTo(const QString& AVoucherNO) {
        auto* list = OpenFromMenu<TFrmPur_inGL>("crkgl", "cgrkdgl");
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(WaitFor([&] { return list->Query1.Active(); }));
        ASSERT_NO_FATAL_FAILURE(ClickRow(list, AVoucherNO));
        QTemporaryDir files;
        const QString file = files.filePath(QStringLiteral("coldstore-note.txt"));
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("delivered into the cold store\n");
        }
        bool saved = false;
        WhenModal<TfrmAttachment_Voucher>([&](TfrmAttachment_Voucher* d) {
            d->FrameAttachs1->OnChooseFiles = [file] { return QStringList{file}; };
            QTest::mouseClick(d->FrameAttachs1->btnAtAdd, Qt::LeftButton);
            saved = d->FrameAttachs1->lvAttachments->topLevelItemCount() == 1;
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        });
        ASSERT_TRUE(list->btnAttachment->isVisible());
        QTest::mouseClick(list->btnAttachment, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return saved && NoDialog(); }));
        EXPECT_EQ(Scalar("select group_concat(VoucherNO) from attachments_voucher"), AVoucherNO);
        list->parentWidget()->close();
    }

    // The window's export command with the file's name typed into its save dialog; the file's
    // bytes.
    static QByteArray SaveAs(TBaseDataForm* AWindow, const QString& AFile) {
        bool asked = false;
        WhenFileDialog(AFile, QString(), &asked);
        EXPECT_TRUE(AWindow->BtnSaveAs->isVisible());
        MessageAnswerer said;
        QTest::mouseClick(AWindow->BtnSaveAs, Qt::LeftButton);
        EXPECT_TRUE(WaitFor([&] { return asked && NoDialog(); }));
        EXPECT_TRUE(said.Texts.isEmpty()) << said.Texts.join("|").toStdString();
        QFile f(AFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The documents the editor's find picker offers.
    static QStringList FindOffers(TBaseVoucherForm* AEditor) {
        QStringList listed;
        WhenModal<TBaseVoucherGLForm>([&](TBaseVoucherGLForm* p) {
            for (int k = 0; k < p->Query1.RecordCount(); ++k) {
                const tarvik::data::TDataSet::TRecordScope scope(p->Query1, k);
                listed << p->Query1.FieldByName("VoucherNO").AsString();
            }
            p->reject();
        });
        QTest::mouseClick(AEditor->ToolBtnSearch, Qt::LeftButton);
        EXPECT_TRUE(WaitFor([&] { return NoDialog(); }));
        return listed;
    }

    // Every value of a report window's field, and whether each shows masked.
    static QStringList FieldValues(TBaseDataForm* AWindow, const QString& AField) {
        QStringList values;
        tarvik::data::TDataSet* ds = AWindow->DataSource1();
        for (int r = 0; ds && r < ds->RecordCount(); ++r) {
            const tarvik::data::TDataSet::TRecordScope scope(*ds, r);
            values << ds->FieldByName(AField).DisplayText();
        }
        return values;
    }

    // 操作员及权限管理: the operator u2 with every right but with purchase prices hidden, reading
    // and writing warehouse 01 and department 01 only.
    void AddLimitedOperator() {
        TFrmUser* w = OpenUsers();
        ASSERT_NE(w, nullptr);
        Click(w, w->ActionNew);
        QTest::keyClicks(w->DBEdit1, "u2");
        SetPassWord(w, "pw2");
        Tick(w->chkSelectAll);
        QCheckBox* hidePrice = w->findChild<QCheckBox*>(QStringLiteral("chkHidePrice"));
        ASSERT_NE(hidePrice, nullptr);
        if (!hidePrice->isChecked()) Tick(hidePrice);
        Click(w, w->ActionSave);
        ASSERT_FALSE(w->Editing());
        SelectUser(w, "u2");
        const auto addRow = [&](const QString& ACode) {
            MessageAnswerer answer;
            WhenModal<TRightRowDialog>([&](TRightRowDialog* d) {
                d->cboCode->setFocus();
                QTest::keyClicks(d->cboCode, ACode);
                if (!d->chkRead->isChecked()) Tick(d->chkRead);
                if (!d->chkWrite->isChecked()) Tick(d->chkWrite);
                QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
                if (d->isVisible()) QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
            });
            Click(w->Button3);
            EXPECT_TRUE(answer.Texts.isEmpty()) << answer.Texts.join("|").toStdString();
        };
        addRow("01");
        w->PageControl1->setCurrentIndex(1);
        addRow("01");
        EXPECT_EQ(Scalar("select concat(HidePrice,'|',(select group_concat(concat(WarehouseCode,`read`,`write`)) from wr "
                         "where wr.ID=user.ID),'|',(select group_concat(concat(DepartmentNO,`read`,`write`)) from br "
                         "where br.ID=user.ID)) from user where UserName='u2'"),
                  "1|0111|0111");
        w->parentWidget()->close();
    }

    // Every text the receipt editor shows: the number, the header's edits and the line cells.
    static QStringList ScreenTexts(TBaseVoucherForm* AEditor) {
        QStringList texts;
        for (QLineEdit* e : AEditor->findChildren<QLineEdit*>())
            if (e->isVisible()) texts << e->text();
        TImpStringgrid* g = AEditor->sgVoucherDetail;
        for (int r = g->FixedRows(); r < g->RowCount(); ++r)
            for (int c = 0; c < g->ColCount(); ++c) texts << g->GetDisplayValue(c, r);
        return texts;
    }
};

TEST_P(RightsWalk, AnOperatorOfOneWarehouseAndDepartmentSeesNothingElseAndNoPurchasePrice) {
    const tarvik::test::TimeLimit limit(std::chrono::seconds(900), "the rights walk");
    // --- the Administrator's part ---------------------------------------------------------
    ASSERT_NO_FATAL_FAILURE(AddWarehouseWithTwoPositions());
    ASSERT_NO_FATAL_FAILURE(AddSecondWarehouse());
    ASSERT_NO_FATAL_FAILURE(AddDepartmentAndEmployee());
    ASSERT_NO_FATAL_FAILURE(AddSecondDepartment());
    ASSERT_NO_FATAL_FAILURE(AddGoodsCategoryAndThreeGoods());
    ASSERT_NO_FATAL_FAILURE(AddCustomerAndSupplier());
    ASSERT_NO_FATAL_FAILURE(EnterOpeningStockAtTheNewPosition());
    ASSERT_NO_FATAL_FAILURE(OpenTheBooks());
    Own = Receive("01", "001", "01", "0001", "B1");
    OtherWarehouse = Receive("02", "001", "01", "0001", "N1");
    OtherDepartment = Receive("01", "001", "02", "0002", "N1");
    ASSERT_EQ(Scalar("select count(distinct VoucherNO) from pur_inhz where KeepingAccountDate is not null"), "3");
    const QString ownOrder = Order("01", "0001", "B1");
    const QString otherOrder = Order("02", "0002", "N1");
    ASSERT_EQ(Scalar("select count(*) from purchaseorderhz where KeepingAccountDate is not null"), "2");
    const QString ownDelivery = Deliver("01", "B1");
    const QString otherDelivery = Deliver("02", "N1");
    ASSERT_EQ(Scalar("select count(*) from xsdhz where KeepingAccountDate is not null"), "2");
    const QString ownQuotation = Quote("0001", "B1");
    const QString otherQuotation = Quote("0002", "N1");
    ASSERT_EQ(Scalar("select count(*) from quotationhz where KeepingAccountDate is not null"), "2");
    const QString ownRequisition = Request("0001", "B1");
    const QString otherRequisition = Request("0002", "N1");
    ASSERT_EQ(Scalar("select count(*) from prhz where KeepingAccountDate is not null"), "2");
    const QString ownJob = AssignJob("01", "0001", "K1");
    const QString otherJob = AssignJob("02", "0002", "K1");
    ASSERT_EQ(Scalar("select group_concat(concat(PRODDept,ProdEE) order by PRODDept) from scpgdhz join scpgd using "
                     "(VoucherNO) where KeepingAccountDate is not null"),
              "010001,020002");
    ASSERT_NO_FATAL_FAILURE(AttachFileTo(OtherWarehouse));
    ASSERT_NO_FATAL_FAILURE(AddLimitedOperator());
    ASSERT_NO_FATAL_FAILURE(WriteAbout("u2", OtherWarehouse));
    // What must not reach him: the other warehouse's and department's documents, and his
    // receipt's price and amount as they read unmasked (bolts at 2.00, ten of them 20.00).
    const QStringList others{OtherWarehouse, OtherDepartment, otherOrder,      otherDelivery,
                             otherQuotation, otherRequisition, otherJob};
    const QStringList prices{QStringLiteral("2.00"), QStringLiteral("20.00")};
    QTemporaryDir files;

    // --- the operator's part ---------------------------------------------------------------
    FrmMain->MdiArea->closeAllSubWindows();
    // The operator added a moment ago signs in through the log-out.
    SignInAs("u2", "pw2");
    ASSERT_EQ(CurrentUser.UserName, "u2");
    // The sign-in takes the clock's date; the day stays the one the receipts were entered on.
    DateFollowsClock = false;
    BusinessDateTime = QDateTime(QDate(2026, 3, 16), QTime(9, 0));
    ASSERT_EQ(CurrentUser.HidePrice, 1);

    // 1. The receipt editor from the menu: every navigation button shows his one receipt, its
    //    prices and amounts masked.
    auto* f = OpenEditor<TFrmPur_in_multtaxrate>("cgrkd");
    ASSERT_NE(f, nullptr);
    for (QToolButton* b : {f->ToolBtnBottom, f->ToolBtnPrior, f->ToolBtnTop, f->ToolBtnNext, f->ToolBtnBottom}) {
        SCOPED_TRACE(b->objectName().toStdString());
        if (b->isEnabled()) QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(f->EdtDjbh->text(), Own);
        const QStringList texts = ScreenTexts(f);
        for (const QString& leak : {OtherWarehouse, OtherDepartment, QStringLiteral("N1"),
                                    QStringLiteral("2.00"), QStringLiteral("20.00")})
            EXPECT_FALSE(texts.contains(leak)) << leak.toStdString();
    }
    // The editor masks the hidden price with asterisks.
    EXPECT_TRUE(QRegularExpression("^\\*+$").match(f->sgVoucherDetail->GetDisplayValue(pincol::TaxCostPrice, 1)).hasMatch());

    // 1a. 打印 of his receipt, to PDF: the receipt's number, no price and no amount.
    {
        const QString pdf = files.filePath(QStringLiteral("receipt.pdf"));
        const auto keep = TBaseVoucherForm::PrintOutput();
        TBaseVoucherForm::PrintOutput() = [&pdf](tarvik::report::Report& r, QWidget*) { r.ExportToPdf(pdf); };
        MessageAnswerer said;
        QTest::mouseClick(f->ToolBtnPrint, Qt::LeftButton);
        WaitFor(NoDialog);
        TBaseVoucherForm::PrintOutput() = keep;
        EXPECT_TRUE(said.Texts.isEmpty()) << said.Texts.join(" | ").toStdString();
        const QString text = PdfText(pdf);
        ASSERT_TRUE(text.contains(Own)) << text.toStdString();
        for (const QString& leak : others + prices) EXPECT_FALSE(text.contains(leak)) << leak.toStdString() << "\n" << text.toStdString();
    }

    // 2. Find: the picker offers his receipt only.
    EXPECT_EQ(FindOffers(f), QStringList{Own});

    // 2a. A new receipt into his warehouse: the goods picker from the line's part cell (the
    //     selector's button) shows the nuts' stock and batches of warehouse 01 only, and none of
    //     the nuts' receipts is his to read. The nuts taken, the line's stock is that of the
    //     receipt's place (the 10 the other department received there).
    QTest::mouseClick(f->ToolBtnNew, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(ChooseInSelector(f->edtGfdw, SupplierNO));
    ASSERT_NO_FATAL_FAILURE(ChooseInSelector(f->edtKF, "01"));
    ASSERT_NO_FATAL_FAILURE(ChooseInSelector(f->edtHw, "001"));
    {
        TImpStringgrid* g = f->sgVoucherDetail;
        ClickCell(g, pincol::PartNumber, 1);
        ASSERT_TRUE(WaitFor([&] { return f->edtPartNumber->isVisible(); }, 2000));
        QTest::keyClicks(f->edtPartNumber, "N1");
        QTest::qWait(800);
        auto* selector = f->findChild<TVoucherWzSelector*>();
        ASSERT_NE(selector, nullptr);
        ASSERT_TRUE(WaitFor([&] { return selector->btnEdit->isVisible(); }, 2000));
        QStringList stock, batches;
        int purchases = -1;
        bool picked = false;
        WhenModal<TFrmGetWZ>([&](TFrmGetWZ* p) {
            picked = true;
            const int row = RowOf(p->DBGrid1, "PartNumber", "N1");
            if (row < 0) {
                ADD_FAILURE() << "the picker does not offer N1";
                p->reject();
                return;
            }
            const auto point = [](TDBGridH* grid, int r) {
                return grid->visualRect(grid->model()->index(r, grid->Columns(0)->Logical())).center();
            };
            QTest::mouseClick(p->DBGrid1->viewport(), Qt::LeftButton, {}, point(p->DBGrid1, row));
            QTabBar* bar = p->PageControlQOH->tabBar();
            const auto rows = [](TListQuery& q, const QString& AField) {
                QStringList values;
                for (int k = 0; k < q.RecordCount(); ++k) {
                    const tarvik::data::TDataSet::TRecordScope scope(q, k);
                    values << q.FieldByName(AField).AsString() + "/" + q.FieldByName("PositionCode").AsString();
                }
                return values;
            };
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
            QApplication::processEvents();
            stock = rows(p->QueryQOH, "WarehouseCode");
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
            QApplication::processEvents();
            batches = rows(p->QueryQOH_Batch, "WarehouseCode");
            if (p->PageControlQOH->isTabVisible(2)) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
                QApplication::processEvents();
                purchases = p->QueryPur.RecordCount();
            }
            QTest::mouseClick(p->BtnSelect, Qt::LeftButton);
        });
        QTest::mouseClick(selector->btnEdit, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return picked && NoDialog(); }));
        QApplication::processEvents();
        // The 40 opening and the 10 received at warehouse 01's two positions; not the 10 at 02.
        stock.sort();
        EXPECT_EQ(stock, (QStringList{"01/001", "01/002"}));
        for (const QString& b : batches) EXPECT_TRUE(b.startsWith("01/")) << b.toStdString();
        EXPECT_LE(purchases, 0);
        EXPECT_EQ(g->Cells(pincol::PartNumber, 1), "N1");
        EXPECT_EQ(g->Cells(pincol::QOH, 1), "10.00");
    }
    // 2b. 引用采购订单 into the receipt offers the order of his department only.
    EXPECT_EQ(DrawOffers(f->btnMorePO), QStringList{ownOrder});
    {
        MessageAnswerer yes(QMessageBox::Yes);
        QTest::mouseClick(f->ToolBtnUndo, Qt::LeftButton);
        ASSERT_TRUE(WaitFor(NoDialog));
    }
    ASSERT_EQ(f->nowStatus, TEditStatus::desBrow);

    // 3. A new receipt into warehouse 02 is refused when saved.
    QTest::mouseClick(f->ToolBtnNew, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(ChooseInSelector(f->edtGfdw, SupplierNO));
    ASSERT_NO_FATAL_FAILURE(ChooseInSelector(f->edtKF, "02"));
    ASSERT_NO_FATAL_FAILURE(ChooseInSelector(f->edtHw, "001"));
    ASSERT_NO_FATAL_FAILURE(EnterPart(f, pincol::PartNumber, 1, "B1"));
    Retype(f->sgVoucherDetail, pincol::Quantity, 1, "1");
    {
        MessageAnswerer refused;
        QTest::mouseClick(f->ToolBtnSave, Qt::LeftButton);
        ASSERT_TRUE(WaitFor(NoDialog));
        EXPECT_TRUE(refused.Texts.join("|").contains(FormatLangText(GetLangString("nowarehouseright"), {"02"})))
            << refused.Texts.join("|").toStdString();
    }
    EXPECT_EQ(Scalar("select count(*) from pur_inhz"), "3");
    {
        MessageAnswerer no(QMessageBox::No);
        f->close();
        ASSERT_TRUE(WaitFor([&] { return NoDialog(); }));
    }

    // 4. The receipts list from the menu: his receipt only, its amount masked.
    auto* list = OpenFromMenu<TFrmPur_inGL>("crkgl", "cgrkdgl");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(WaitFor([&] { return list->Query1.Active(); }));
    QStringList rows;
    for (int k = 0; k < list->Query1.RecordCount(); ++k) {
        const tarvik::data::TDataSet::TRecordScope scope(list->Query1, k);
        rows << list->Query1.FieldByName("VoucherNO").AsString();
        EXPECT_EQ(list->Query1.FieldByName("TotalAmount").DisplayText(), TBaseDataForm::MaskText);
    }
    EXPECT_EQ(rows, QStringList{Own}) << list->Query1.SQL.toStdString();

    // 5. The list's 查询 dialog: his receipt's number finds it; the other warehouse's finds nothing.
    const auto search = [&](const QString& ANumber) {
        WhenModal<TFrmSearch>([&](TFrmSearch* d) {
            const int field = d->cboFields1->findText(list->DBGrid1->ToColumn("VoucherNO")->TitleCaption());
            ASSERT_GE(field, 0);
            d->cboFields1->setCurrentIndex(field);
            d->cboOperators1->setCurrentIndex(5); // contains
            QTest::keyClicks(d->EdtExpr1->lineEdit(), ANumber);
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        });
        QTest::mouseClick(list->BtnSearch, Qt::LeftButton);
        EXPECT_TRUE(WaitFor(NoDialog));
        return list->Query1.RecordCount();
    };
    EXPECT_EQ(search(Own), 1);
    EXPECT_EQ(search(OtherWarehouse), 0);
    EXPECT_EQ(list->DBGrid1->model()->rowCount(), 0);
    // A click on the search's result strip shows the whole list again.
    ASSERT_TRUE(list->PanelSearchResultDesc->isVisible());
    QTest::mouseClick(list->PanelSearchResultDesc, Qt::LeftButton);
    ASSERT_EQ(list->Query1.RecordCount(), 1);

    // 6. The list's 附件 on his receipt: the other warehouse's file is not among its attachments.
    {
        ASSERT_NO_FATAL_FAILURE(ClickRow(list, Own));
        int items = -1;
        WhenModal<TfrmAttachment_Voucher>([&](TfrmAttachment_Voucher* d) {
            items = d->FrameAttachs1->lvAttachments->topLevelItemCount();
            d->reject();
        });
        QTest::mouseClick(list->btnAttachment, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return items >= 0 && NoDialog(); }));
        EXPECT_EQ(items, 0);
    }

    // 7. The list's 另存为 to a workbook: his receipt only, its amount masked.
    {
        const QString file = files.filePath(QStringLiteral("receipts.xlsx"));
        ASSERT_FALSE(SaveAs(list, file).isEmpty());
        const tarvik::exchange::test::TXlsxBook book = tarvik::exchange::test::ReadXlsx(file);
        QStringList cells;
        for (int sheet = 1; sheet <= book.SheetNames.size(); ++sheet)
            for (const auto& c : book.Cells(sheet)) cells << c.Value;
        EXPECT_TRUE(cells.contains(Own)) << cells.join("|").toStdString();
        EXPECT_TRUE(cells.contains(TBaseDataForm::MaskText)) << cells.join("|").toStdString();
        for (const QString& leak : others + prices + QStringList{"2", "20"})
            EXPECT_FALSE(cells.contains(leak)) << leak.toStdString() << ": " << cells.join("|").toStdString();
    }
    list->parentWidget()->close();

    // 8. The delivery editor from the menu: every navigation button and its find show his
    //    delivery only.
    auto* d = OpenEditor<TFrmSale_multtaxrate>("xsckd");
    ASSERT_NE(d, nullptr);
    for (QToolButton* b : {d->ToolBtnBottom, d->ToolBtnPrior, d->ToolBtnTop, d->ToolBtnNext, d->ToolBtnBottom}) {
        SCOPED_TRACE(b->objectName().toStdString());
        if (b->isEnabled()) QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(d->EdtDjbh->text(), ownDelivery);
        const QStringList texts = ScreenTexts(d);
        for (const QString& leak : others) EXPECT_FALSE(texts.contains(leak)) << leak.toStdString();
    }
    EXPECT_EQ(FindOffers(d), QStringList{ownDelivery});
    d->parentWidget()->close();

    // 8a. A new sales order: 引用销售报价单 offers the quotation of his department's employee only.
    {
        auto* o = OpenEditor<TFrmOrder_multtaxrate>("xsdhd");
        ASSERT_NE(o, nullptr);
        QTest::mouseClick(o->ToolBtnNew, Qt::LeftButton);
        EXPECT_EQ(DrawOffers(o->btnUseQuotation), QStringList{ownQuotation});
        MessageAnswerer no(QMessageBox::No);
        o->close();
        ASSERT_TRUE(WaitFor(NoDialog));
    }

    // 8b. A new purchase order: 引用采购申请单 offers the requisition of his department's employee
    //     only.
    {
        auto* o = OpenEditor<TFrmPurchaseOrder_multtaxrate>("cgdhd");
        ASSERT_NE(o, nullptr);
        QTest::mouseClick(o->ToolBtnNew, Qt::LeftButton);
        EXPECT_EQ(DrawOffers(o->btnUsePR), QStringList{ownRequisition});
        MessageAnswerer no(QMessageBox::No);
        o->close();
        ASSERT_TRUE(WaitFor(NoDialog));
    }

    // 8c. A new stock-in into his warehouse: 引用派工单 offers the job assignment of his department
    //     only.
    {
        auto* in = OpenEditor<TFrmIN>("rkd");
        ASSERT_NE(in, nullptr);
        QTest::mouseClick(in->ToolBtnNew, Qt::LeftButton);
        ASSERT_NO_FATAL_FAILURE(ChooseInSelector(in->edtKF, "01"));
        ASSERT_NO_FATAL_FAILURE(ChooseInSelector(in->edtHw, "001"));
        EXPECT_EQ(DrawOffers(in->btnMoreJA), QStringList{ownJob});
        MessageAnswerer no(QMessageBox::No);
        in->close();
        ASSERT_TRUE(WaitFor(NoDialog));
    }

    // 9. 实时库存 by goods, warehouse and position: warehouse 01 only, the amounts masked; saved
    //    as text the same.
    {
        auto* r = OpenFromMenu<TFrmShowSSKC>("kcsjfx", "sskc");
        ASSERT_NE(r, nullptr);
        QApplication::setActiveWindow(r);
        r->cboQOHView->setFocus();
        QTest::keyClick(r->cboQOHView, Qt::Key_End);
        ASSERT_EQ(r->View(), 2);
        QTest::mouseClick(r->btnRefresh, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return r->DataSource1() && r->DataSource1()->RecordCount() > 0; }));
        const QStringList warehouses = FieldValues(r, "WarehouseCode");
        ASSERT_FALSE(warehouses.isEmpty());
        for (const QString& w : warehouses) EXPECT_EQ(w.section(" - ", 0, 0), "01") << w.toStdString();
        for (const QString& amount : FieldValues(r, "Amount")) EXPECT_EQ(amount, TBaseDataForm::MaskText);
        const QString text = QString::fromUtf8(SaveAs(r, files.filePath(QStringLiteral("stock.csv"))));
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(text.contains(TBaseDataForm::MaskText)) << text.toStdString();
        // Nothing of warehouse 02 (its code and name), no unit price (bolts at 2.00).
        for (const QString& leak : {QStringLiteral(",02 - "), QStringLiteral("Cold store"), QStringLiteral("2.00")})
            EXPECT_FALSE(text.contains(leak)) << leak.toStdString() << "\n" << text.toStdString();
        r->parentWidget()->close();
    }

    // 10. 库存明细帐 by goods, warehouse and position: warehouse 01 only, the amounts masked.
    {
        auto* r = OpenFromMenu<TFrmShowKCMX>("kcsjfx", "kcmx");
        ASSERT_NE(r, nullptr);
        QApplication::setActiveWindow(r);
        r->cboQOHView->setFocus();
        QTest::keyClick(r->cboQOHView, Qt::Key_End);
        ASSERT_EQ(r->View(), 2);
        QTest::mouseClick(r->btnRefresh, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return r->DataSource1() && r->DataSource1()->RecordCount() > 0; }));
        const QStringList warehouses = FieldValues(r, "WarehouseCode");
        ASSERT_FALSE(warehouses.isEmpty());
        for (const QString& w : warehouses) EXPECT_EQ(w.section(" - ", 0, 0), "01") << w.toStdString();
        for (const char* field : {"FirstAmount", "FinalAmount"})
            for (const QString& amount : FieldValues(r, field)) EXPECT_EQ(amount, TBaseDataForm::MaskText) << field;
        r->parentWidget()->close();
    }

    // 11. 采购入库明细: the lines of his receipt only, their amounts masked; a double click on his
    //     line opens his receipt, its price masked.
    {
        auto* r = OpenFromMenu<TFrmShowPur_inMx>("cgfx", "cgrkmx");
        ASSERT_NE(r, nullptr);
        QTest::mouseClick(r->btnRefresh, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return r->DataSource1() && r->DataSource1()->Active(); }));
        EXPECT_EQ(FieldValues(r, "VoucherNO"), QStringList{Own});
        for (const QString& amount : FieldValues(r, "ActualAmount")) EXPECT_EQ(amount, TBaseDataForm::MaskText);
        const int row = RowOf(r->DBGrid1, "VoucherNO", Own);
        ASSERT_GE(row, 0);
        TDBGridH* grid = r->DBGrid1;
        const QPoint at = grid->visualRect(grid->model()->index(row, grid->Columns(0)->Logical())).center();
        MessageAnswerer said;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        TFrmPur_in_multtaxrate* shown = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            for (QMdiSubWindow* s : FrmMain->MdiArea->subWindowList())
                if (auto* e = qobject_cast<TFrmPur_in_multtaxrate*>(s->widget()); e && e->isVisible()) shown = e;
            return shown != nullptr;
        }, 20000));
        EXPECT_TRUE(said.Texts.isEmpty()) << said.Texts.join("|").toStdString();
        EXPECT_EQ(shown->EdtDjbh->text(), Own);
        EXPECT_TRUE(QRegularExpression("^\\*+$").match(shown->sgVoucherDetail->GetDisplayValue(pincol::TaxCostPrice, 1)).hasMatch());
        shown->parentWidget()->close();
        r->parentWidget()->close();
    }

    // 12. The message platform: the Administrator's message shows the receipt's number as he
    //     typed it, and a double click on it opens no document.
    {
        TfrmMsgPlatform* w = OpenMessages();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->MemoMsgView->toPlainText(), OtherWarehouse);
        QTest::mouseDClick(w->MemoMsgView->viewport(), Qt::LeftButton, {}, w->MemoMsgView->cursorRect().center());
        QTest::qWait(300);
        EXPECT_TRUE(NoDialog());
        for (QMdiSubWindow* s : FrmMain->MdiArea->subWindowList())
            EXPECT_EQ(qobject_cast<TBaseVoucherForm*>(s->widget()), nullptr) << s->widget()->metaObject()->className();
        w->parentWidget()->close();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, RightsWalk, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace

} // namespace rights_walk_test
} // namespace firstday
