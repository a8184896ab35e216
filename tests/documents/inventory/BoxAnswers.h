#pragma once
// Answers the message boxes a command shows, in turn, and keeps what each showed.

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

namespace stockintest {

// What a message box showed.
struct TShownBox {
    QString Text, Caption;
    QMessageBox::StandardButton Default = QMessageBox::NoButton;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
};

struct TBoxAnswers {
    std::unique_ptr<QTimer> Poll;
    std::vector<TShownBox> Shown;
};

// Answers the message boxes that come up, in turn, with the buttons given; keeps what they
// showed. A box beyond the list is closed with its escape answer.
[[nodiscard]] inline std::unique_ptr<TBoxAnswers> AnswerBoxes(std::vector<QMessageBox::StandardButton> buttons) {
    auto answers = std::make_unique<TBoxAnswers>();
    answers->Poll = std::make_unique<QTimer>();
    answers->Poll->setInterval(20);
    TBoxAnswers* a = answers.get();
    QObject::connect(a->Poll.get(), &QTimer::timeout, [a, buttons] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("answered").toBool()) return;
        box->setProperty("answered", true);
        const std::size_t i = a->Shown.size();
        a->Shown.push_back({box->text(), box->windowTitle(), box->standardButton(box->defaultButton()), box->icon()});
        QAbstractButton* b = i < buttons.size() ? box->button(buttons[i]) : nullptr;
        if (b) QTest::mouseClick(b, Qt::LeftButton);
        else box->reject();
    });
    a->Poll->start();
    return answers;
}

} // namespace stockintest
