// An exception that escapes a child window's slot reaches the program's exception handler:
// a database error is shown translated and logged, a division by zero is only logged, and in
// every case the program goes on with the next click. Offscreen, with real mouse events.

#include "tests/support/SignedInFixture.h"
#include "foundation/controls/TDblClickTabControl.h"
#include "foundation/forms/TBaseMDIChildForm.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/ui/MessageBox.h"

#include <QDate>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>
#include <stdexcept>

class TFrmFailingPage : public TBaseMDIChildForm {
    Q_OBJECT
public:
    TFrmFailingPage() {
        setWindowTitle(QStringLiteral("销售分析"));
        auto* layout = new QVBoxLayout(this);
        btnRun = new QPushButton(QStringLiteral("运行"), this);
        btnCount = new QPushButton(QStringLiteral("计数"), this);
        layout->addWidget(btnRun);
        layout->addWidget(btnCount);
        connect(btnRun, &QPushButton::clicked, this, [this] { Fail(); });
        connect(btnCount, &QPushButton::clicked, this, [this] { ++Counted; });
    }
    QPushButton* btnRun;
    QPushButton* btnCount;
    std::function<void()> Fail;
    int Counted = 0;
};

namespace {

using namespace shelltest;

class ExceptionHandler : public SignedIn {
protected:
    void SetUp() override {
        SignedIn::SetUp();
        if (HasFatalFailure()) return;
        FrmMain->ShowMDIChild(&TFrmFailingPage::staticMetaObject, [](QWidget*) { return new TFrmFailingPage; });
        ASSERT_TRUE(WaitFor([this] { return (page = FrmMain->findChild<TFrmFailingPage*>()) && page->isVisible(); }, 5000));
        // Every message box that appears is read and closed with the keyboard.
        boxes.setInterval(20);
        QObject::connect(&boxes, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            shown << box->text();
            captions << box->windowTitle();
            QTest::keyClick(box, Qt::Key_Return);
        });
        boxes.start();
    }
    QString Log() const {
        QFile file(GetExePath() + "log/" + QDate::currentDate().toString("yyyyMMdd") + ".txt");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    TFrmFailingPage* page = nullptr;
    QTimer boxes;
    QStringList shown;
    QStringList captions;
};

TEST_F(ExceptionHandler, EscapedExceptionsAreTranslatedLoggedAndShownAndTheProgramGoesOn) {
    struct Case {
        const char* what;
        std::function<void()> fail;
        QString shown;  // empty: nothing shown
        QString logged;
    };
    const QString missingTable =
        QStringLiteral("ERROR 1146: Table '%1.nosuchtable' doesn't exist").arg(db.name());
    const Case cases[] = {
        {"database error", [] { DM->dmglobal.ExecSQL("select * from nosuchtable"); }, missingTable, missingTable},
        {"division by zero", [] { throw std::domain_error("Division by zero"); }, QString(),
         "ClassName:std::domain_error Exception:Division by zero"},
        {"other error", [] { throw std::runtime_error("打印机未就绪"); }, "打印机未就绪", "打印机未就绪"},
        {"no std::exception", [] { throw 42; }, GetLangString("unknownexception"),
         GetLangString("unknownexception")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        captions.clear();
        page->Fail = c.fail;
        const int counted = page->Counted;
        QTest::mouseClick(page->btnRun, Qt::LeftButton);
        QTest::qWait(100);
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
        } else {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown.first(), c.shown);
            EXPECT_EQ(captions.first(), tarvik::ui::CaptionText(tarvik::ui::TMsgCaption::Information));
        }
        EXPECT_TRUE(Log().contains(c.logged)) << Log().toStdString();
        // The program goes on: the window is still open and the next click is handled.
        ASSERT_TRUE(FrmMain->isVisible());
        ASSERT_EQ(FrmMain->TabCtrlWindows->count(), 1);
        QTest::mouseClick(page->btnCount, Qt::LeftButton);
        EXPECT_EQ(page->Counted, counted + 1);
    }
    // The shared connection still serves the program after the failed statement.
    EXPECT_NO_THROW(DM->dmglobal.ExecSQL("select 1"));
}

} // namespace

#include "ExceptionHandlerTest.moc"
