#pragma once
// Answers modal windows while a routine under test runs them: each answer runs on the next
// visible modal window it accepts, once.

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace mdtest {

// Runs the answer on the next visible modal widget that the test accepts. The result watches
// until then: deleting it withdraws the answer.
inline QPointer<QTimer> WhenModal(std::function<bool(QWidget*)> AAccept, std::function<void(QWidget*)> AAnswer) {
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, AAccept, AAnswer] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || !AAccept(w)) return;
        poll->stop();
        poll->deleteLater();
        AAnswer(w);
    });
    poll->start();
    return poll;
}

// The next modal window of class T.
template <class T>
QPointer<QTimer> WhenModal(std::function<void(T*)> AAnswer) {
    return WhenModal([](QWidget* w) { return qobject_cast<T*>(w) != nullptr; },
              [AAnswer](QWidget* w) { AAnswer(qobject_cast<T*>(w)); });
}

// The next modal window with the object name.
inline void WhenModalNamed(const QString& AName, std::function<void(QWidget*)> AAnswer) {
    WhenModal([AName](QWidget* w) { return w->objectName() == AName; }, std::move(AAnswer));
}

// The one-line input dialog: the keys typed one by one into a cleared edit, then OK (or
// Cancel); ASeen receives what the edit held before OK.
inline void AnswerInput(const QString& AKeys, bool AOk = true, QString* ASeen = nullptr) {
    WhenModalNamed(QStringLiteral("FrmInputQuery"), [AKeys, AOk, ASeen](QWidget* w) {
        auto* edit = w->findChild<QLineEdit*>(QStringLiteral("Edit1"));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        for (const QChar c : AKeys) QTest::keyClicks(edit, QString(c));
        if (ASeen) *ASeen = edit->text();
        QTest::mouseClick(w->findChild<QPushButton*>(AOk ? QStringLiteral("BitBtn1") : QStringLiteral("BitBtn2")),
                          Qt::LeftButton);
    });
}

// The next message box: its text into AText, then the button.
inline QPointer<QTimer> AnswerBox(QMessageBox::StandardButton AButton, QString* AText = nullptr) {
    return WhenModal<QMessageBox>([AButton, AText](QMessageBox* box) {
        if (AText) *AText = box->text();
        QTest::mouseClick(box->button(AButton), Qt::LeftButton);
    });
}

} // namespace mdtest
