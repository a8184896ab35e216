#pragma once
// Window tests of the shell: a program folder of their own, the private server, and a way to
// answer the modal dialogs that the program shows on its way (each answered with real key and
// mouse events once it is the active modal window).

#include "datamodule/DM.h"
#include "shell/TFrmMain.h"
#include "tests/support/ServerConnection.h"
#include "tests/support/StockIni.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/ui/BalloonTip.h"
#include "platform/mysql/MyConnection.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/TestDatabase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace shelltest {

inline QString StockIniFor(const QString& database) {
    return tarvik::test::StockIniFor(database);
}

// Connection parameters of the private server, in a database (may be empty).
inline tarvik::mysql::TMyConnectionParams ServerParamsFor(const QString& database) {
    return tarvik::test::connectionParams(database);
}

// Runs `answer` on the first modal window of class T (and of that object name, when given)
// that becomes active, from the event loop.
template <class T>
void WhenModal(std::function<void(T*)> answer, const QString& name = QString()) {
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, answer, name] {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible() || (!name.isEmpty() && w->objectName() != name)) return;
        poll->stop();
        poll->deleteLater();
        answer(w);
    });
    poll->start();
}

// The text of the balloon tip on screen when it points at the edit; empty otherwise.
inline QString BalloonTextOn(QWidget* edit) {
    QWidget* balloon = tarvik::ui::ActiveBalloonTip();
    if (!balloon || balloon->parentWidget() != edit) return QString();
    auto* text = balloon->findChild<QLabel*>(QStringLiteral("Text"));
    return text ? text->text() : QString();
}

// Waits (running the event loop) until the condition holds; false after the time-out.
inline bool WaitFor(const std::function<bool()>& condition, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms) return false;
        QTest::qWait(20);
    }
    return true;
}

// Runs the event loop as the program does for a while, idle moments included (QTest::qWait
// only polls, so the idle handler never runs inside it).
inline void RunEventLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Opens the main window's top menu with the mouse and clicks the action's item.
inline void ClickMenuItem(const QString& menuName, const QString& actionName) {
    QMenu* menu = FrmMain->TopMenu(menuName);
    ASSERT_NE(menu, nullptr);
    QMenuBar* bar = FrmMain->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); }, 5000));
    QAction* item = FrmMain->Action(actionName);
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

// Clicks the action's item in the top menu and waits until a window of class T shows in the
// main window's area; null when none does.
template <class T>
T* OpenWindowFromMenu(const QString& menuName, const QString& actionName) {
    ClickMenuItem(menuName, actionName);
    T* w = nullptr;
    WaitFor([&] {
        for (QMdiSubWindow* s : FrmMain->MdiArea->subWindowList())
            if (auto* f = qobject_cast<T*>(s->widget())) w = f;
        return w && w->isVisible();
    });
    return w;
}

// Answers every message box that becomes the active modal window while it lives, with the
// given button, and keeps their texts and captions.
class MessageAnswerer {
public:
    explicit MessageAnswerer(QMessageBox::StandardButton AAnswer = QMessageBox::Ok)
        : MessageAnswerer(QList<QMessageBox::StandardButton>{AAnswer}) {}
    // The answers in turn, one for each box; the last one answers every later box.
    explicit MessageAnswerer(QList<QMessageBox::StandardButton> AAnswers) : FAnswers(std::move(AAnswers)) {
        FPoll.setInterval(20);
        QObject::connect(&FPoll, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            const QMessageBox::StandardButton answer = FAnswers.value(Texts.size(), FAnswers.last());
            Texts << box->text();
            Captions << box->windowTitle();
            QAbstractButton* button = box->button(answer);
            if (!button) button = box->button(QMessageBox::Ok);
            if (button) QTest::mouseClick(button, Qt::LeftButton);
            else box->reject();
        });
        FPoll.start();
    }
    QStringList Texts;
    QStringList Captions;

private:
    QTimer FPoll;
    QList<QMessageBox::StandardButton> FAnswers;
};

// A program folder in the given language pointing at a database.
class ProgramFolderTest : public ::testing::Test {
protected:
    void UseFolder(tarvik::test::TempProgramDir& dir, const QString& language = "CHINESE_SIMPLIFIED") {
        dir.writeFile("Lang/Lang.ini", QString("[Default]\nLanguage=%1\n").arg(language).toUtf8());
        SetExePath(dir.path());
        InvalidateLanguageStrings();
        LoadLocalSettings();
    }
    void TearDown() override { SetExePath(QString()); }
};

} // namespace shelltest
