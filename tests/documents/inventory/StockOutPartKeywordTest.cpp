// A goods keyword typed into a stock-out's part cell that is no part number opens the goods
// picker on it. Keywords with "%", "_", "/" or "-" are searched literally: the picker lists
// exactly the goods whose names hold the keyword, no error box comes, and nothing is put on the
// line without the operator's choice.

#include "StockOutFixture.h"

#include "masterdata/GoodsRoutines.h"
#include "masterdata/TFrmGetWZ.h"
#include "platform/data/Field.h"
#include "tests/support/PercentTexts.h"

#include <QMessageBox>
#include <QTimer>

namespace stockintest {
namespace stock_out_part_keyword_test {
namespace {

class StockOutPartKeyword : public StockOut {
protected:
    void SetUp() override {
        StockOut::SetUp();
        RegisterSelectPartNumber(RunSelectPartNumber);
    }
    void TearDown() override {
        RegisterSelectPartNumber(nullptr);
        StockOut::TearDown();
    }
};

TEST_F(StockOutPartKeyword, ThePickerListsExactlyTheGoodsHoldingTheKeyword) {
    QStringList keywords = tarvik::test::PercentTexts();
    keywords << "1/4" << "2-A" << "3M" << "2M";
    // Two goods per keyword, its text inside the name and at its end; "2M" is no keyword of
    // "3M" and must not be found for it.
    QMap<QString, QString> names;  // part number -> name
    for (int i = 0; i < keywords.size(); ++i) {
        names.insert(QString("KW%1A").arg(i, 2, 10, QLatin1Char('0')), "n" + keywords[i] + "x");
        names.insert(QString("KW%1B").arg(i, 2, 10, QLatin1Char('0')), "y" + keywords[i]);
    }
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        db.exec(QString("insert into wz (PartNumber,Name,Unit,UnitPrice) values ('%1','%2','pcs',1)").arg(it.key(), it.value()));
    DM->LoadWz(true);
    TFrmOut* f = OpenNewStockOut();
    ASSERT_NE(f, nullptr);
    TImpStringgrid* g = f->sgVoucherDetail;
    for (const QString& keyword : keywords) {
        QStringList expected;
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            if (it.value().contains(keyword)) expected << it.key();
        QStringList listed, boxes;
        bool picked = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible()) return;
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                boxes << box->text();
                box->accept();
            } else if (auto* p = qobject_cast<TFrmGetWZ*>(w)) {
                poll.stop();
                const auto rows = p->DataSource1();
                for (int r = 0; r < rows->RecordCount(); ++r) {
                    const tarvik::data::TDataSet::TRecordScope scope(*rows, r);
                    const QString part = rows->FieldByName("PartNumber").AsString();
                    if (names.contains(part)) listed << part;
                }
                picked = true;
                p->reject();
            }
        });
        poll.start();
        TypePart(f, 1, keyword);
        ASSERT_TRUE(WaitFor([&] { return picked && !QApplication::activeModalWidget(); }, 10000))
            << keyword.toStdString() << ": " << boxes.join(" | ").toStdString();
        poll.stop();
        listed.sort();
        EXPECT_EQ(listed, expected) << keyword.toStdString();
        EXPECT_EQ(boxes, QStringList{}) << keyword.toStdString();
        EXPECT_EQ(g->Cells(f->Col(rkdcol::PartNumber), 1), "") << keyword.toStdString() << ": nothing chosen";
    }
    f->Discard();
}

} // namespace

} // namespace stock_out_part_keyword_test
} // namespace stockintest
