// Message boxes with the system's captions, answered by the operator's keys.

#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace message_box_test {

using namespace tarvik::ui;

namespace {

// Presses a key in the first message box that opens; hands back its caption and text.
struct BoxAnswer {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Call this before opening the box: MessageBox blocks until it is answered, and the timer fires in
// the box's own event loop. The answer is written through the reference, so seen must outlive the
// box.
void AnswerWithKey(BoxAnswer& seen, Qt::Key key) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, &seen, key] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // No box is up yet, so the timer keeps running and looks again 10 ms later.
        if (!box || !box->isVisible()) return;
        // Stopped before the key is sent, so one call answers one box.
        timer->stop();
        timer->deleteLater();
        // Read before the key, which closes the box.
        seen = {box->windowTitle(), box->text(), box->icon()};
        QTest::keyClick(box, key);
    });
    timer->start(10);
}

// The lookup is shared by the whole program, so each test clears it; the first expectation below
// relies on having none.
struct Captions : ::testing::Test {
    void TearDown() override { SetCaptionLookup({}); }
};

} // namespace

TEST_F(Captions, TheSystemLookupGivesTheCaptionAndWithoutItTheKeyStands) {
    EXPECT_EQ(CaptionText(TMsgCaption::Warning), "MTWarn");
    // An empty result counts as no caption, so MTInformation falls back to its key while MTError
    // becomes "Fehler".
    SetCaptionLookup([](const QString& key) { return key == "MTError" ? QString("Fehler") : QString(); });
    EXPECT_EQ(CaptionText(TMsgCaption::Error), "Fehler");
    EXPECT_EQ(CaptionText(TMsgCaption::Information), "MTInformation");
}

TEST_F(Captions, ABoxShowsTheCaptionAndClosesWithTheOperatorsKey) {
    SetCaptionLookup([](const QString& key) { return key == "MTInformation" ? QString("Hinweis") : QString(); });
    struct Case {
        TMsgIcon icon;
        QMessageBox::StandardButtons buttons;
        Qt::Key key;
        QMessageBox::StandardButton expected;
        QMessageBox::Icon boxIcon;
    };
    // Escape presses the sole button of a box with only OK, and No where there are Yes and No.
    // Every case passes the Information caption, so the title stays "Hinweis" while the icon
    // changes.
    const Case cases[] = {
        {TMsgIcon::Information, QMessageBox::Ok, Qt::Key_Escape, QMessageBox::Ok, QMessageBox::Information},
        {TMsgIcon::Error, QMessageBox::Ok, Qt::Key_Return, QMessageBox::Ok, QMessageBox::Critical},
        {TMsgIcon::Question, QMessageBox::Yes | QMessageBox::No, Qt::Key_Escape, QMessageBox::No, QMessageBox::Question},
    };
    for (const Case& c : cases) {
        BoxAnswer seen;
        AnswerWithKey(seen, c.key);
        EXPECT_EQ(MessageBox(nullptr, "Saved", TMsgCaption::Information, c.icon, c.buttons), c.expected);
        EXPECT_EQ(seen.caption, "Hinweis");
        EXPECT_EQ(seen.text, "Saved");
        EXPECT_EQ(seen.icon, c.boxIcon);
    }
}

TEST_F(Captions, ACallerMayPassTheCaptionText) {
    BoxAnswer seen;
    AnswerWithKey(seen, Qt::Key_Return);
    // The last argument makes Yes the default button, which is the one Return presses. The caption
    // is given as text and appears unchanged.
    EXPECT_EQ(MessageBox(nullptr, "Delete?", "Question", TMsgIcon::Question, QMessageBox::Yes | QMessageBox::No,
                         QMessageBox::Yes),
              QMessageBox::Yes);
    EXPECT_EQ(seen.caption, "Question");
}

} // namespace message_box_test
