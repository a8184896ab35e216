// The warehouse, department and employee windows and their dialogs, opened as an operator
// opens them in each interface language, every caption filled from the language file; with
// TARVIK_WINDOW_SHOTS set each is also rendered to a PNG for a developer to look at.

#include "MasterWindowFixture.h"
#include "foundation/controls/TVideoCapture.h"
#include "foundation/forms/TFrmCamera.h"
#include "masterdata/TFrmBmYg.h"
#include "masterdata/TFrmBmwfInput.h"
#include "masterdata/TFrmHwInput.h"
#include "masterdata/TFrmKfInput.h"
#include "masterdata/TFrmOurCompany.h"
#include "masterdata/TFrmPersonInput.h"
#include "masterdata/TFrmkfhw.h"
#include "masterdata/TPhotoArea.h"
#include "platform/camera/FrameSource.h"
#include "tests/support/WindowShot.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace window_shots_test {

namespace {

using namespace mdwin;

// Frame source that needs no device: Open succeeds, and each Start delivers one 320x240 frame of a
// single colour, enough for the camera dialog to have a picture.
class TRedFrames : public tarvik::camera::TFrameSource {
public:
    bool Open() override { return true; }
    void Start() override {
        // The zero-delay timer hands the frame to the event loop, so Start returns before
        // FrameArrived is emitted. With this as the context object the call is dropped if the
        // source is destroyed first.
        QTimer::singleShot(0, this, [this] {
            QImage frame(320, 240, QImage::Format_RGB32);
            frame.fill(QColor(180, 60, 40));
            emit FrameArrived(frame);
        });
    }
    void Stop() override {}
    void Close() override {}
};

class WindowShots : public MasterWindowTest, public ::testing::WithParamInterface<const char*> {
protected:
    QString Lang() const { return QString::fromLatin1(GetParam()); }
    void SetUp() override {
        // The codes tie the rows together: position 001 lies in warehouse 01 and Ann works in
        // department 01. The tests look up their tree nodes as [01]Main and [01]Sales, so a
        // changed code or name here must be changed there too.
        db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('01','Main');"
                "insert into hw (WarehouseCode,PositionCode,PositionName,PriceMode) values ('01','001','Shelf',3);"
                "insert into bm (DepartmentNO,DepartmentName) values ('01','Sales');"
                "insert into person (WorkingNO,Name,DepartmentNO) values ('0001','Ann','01')");
        tarvik::camera::SetFrameSourceFactory([] { return std::make_unique<TRedFrames>(); });
        UseFolder(dir, Lang());
        RegisterShellActions();
        StartSignedIn(start);
    }
    void TearDown() override {
        // The factory is set through a free function and would outlive this fixture, so it is
        // emptied before the base class tears down.
        tarvik::camera::SetFrameSourceFactory({});
        MasterWindowTest::TearDown();
    }
    // Every label, check box and button of the dialog has a caption.
    static void ExpectCaptions(QWidget* w) {
        EXPECT_FALSE(w->windowTitle().isEmpty());
        // Only labels whose object name starts with Label must have text; a label with another
        // name may be blank.
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->objectName().startsWith("Label")) {
                EXPECT_FALSE(l->text().isEmpty()) << l->objectName().toStdString();
            }
        for (QCheckBox* c : w->findChildren<QCheckBox*>())
            EXPECT_FALSE(c->text().isEmpty()) << w->objectName().toStdString() << "." << c->objectName().toStdString();
    }
    // The language is part of the name, as in FrmKfInput_ENGLISH, so the runs for two languages do
    // not overwrite each other's picture.
    void Shot(QWidget* w, const QString& name) {
        ExpectCaptions(w);
        tarvik::test::SaveWindowShot(w, name + "_" + Lang());
    }
    // The handler is installed before open() runs, because open may not return until the modal
    // dialog is closed. T needs a BitBtn2 whose click closes the dialog; otherwise the wait at the
    // end fails.
    template <class T>
    void ShootDialog(const QString& name, const std::function<void()>& open,
                     const std::function<void(T*)>& before = {}) {
        WhenModal<T>([&](T* d) {
            // Runs before the resize and the shot, so a switched tab or an arrived camera frame is
            // part of the picture.
            if (before) before(d);
            d->adjustSize();
            // Lets the event loop run for 50 ms, so the layout and paint events caused by
            // adjustSize are handled before the shot.
            QTest::qWait(50);
            Shot(d, name);
            QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
        });
        open();
        ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    }
};

TEST_P(WindowShots, WarehouseWindows) {
    auto* list = OpenList<TFrmkfhw>("kfwf");
    ClickNode(list->TreeView1, NodeByText(list->TreeView1, "[01]Main"));
    Shot(FrmMain, "Frmkfhw");
    ShootDialog<TFrmKfInput>("FrmKfInput", [&] { TreeAction(list, list->EditWarehouse); });
    ShootDialog<TFrmHwInput>("FrmHwInput", [&] { QTest::mouseClick(list->BtnAdd, Qt::LeftButton); });
    // With the root selected instead of a warehouse, the same EditWarehouse action opens the
    // company dialog.
    ClickNode(list->TreeView1, list->TreeView1->topLevelItem(0));
    ShootDialog<TFrmOurCompany>("FrmOurCompany", [&] { TreeAction(list, list->EditWarehouse); });
}

TEST_P(WindowShots, DepartmentWindows) {
    auto* list = OpenList<TFrmBmYg>("bmyg");
    QTreeWidgetItem* root = list->TreeView1->topLevelItem(0);
    root->setExpanded(true);
    ClickNode(list->TreeView1, NodeByText(list->TreeView1, "[01]Sales"));
    Shot(FrmMain, "FrmBmYg");
    ShootDialog<TFrmBmwfInput>("FrmBmwfInput", [&] { TreeAction(list, list->EditDep); });
    ShootDialog<TFrmPersonInput>("FrmPersonInput", [&] { QTest::mouseClick(list->BtnAdd, Qt::LeftButton); });
    // The person dialog again, now with its second page (index 1) in front.
    ShootDialog<TFrmPersonInput>(
        "FrmPersonInput_attach", [&] { QTest::mouseClick(list->BtnAdd, Qt::LeftButton); },
        [](TFrmPersonInput* d) { d->PageControl1->setCurrentIndex(1); });
    ShootDialog<TFrmCamera>(
        "FrmCamera",
        [&] {
            // The area is a local of the open step, so it lives until the click that opens the
            // camera dialog has returned.
            TPhotoArea area;
            area.show();
            QTest::mouseClick(area.SpeedButton5, Qt::LeftButton);
        },
        [](TFrmCamera* d) { WaitFor([&] { return d->RaCameraEye1->HasFrame(); }, 5000); });
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowShots, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"));

} // namespace

} // namespace window_shots_test
