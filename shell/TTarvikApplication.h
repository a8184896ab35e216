#pragma once
// The program's application object. An exception that escapes an event handler or a slot
// (a failed statement behind a button, a lost connection in a timer) ends up here instead of
// ending the program: it is translated by the data module's error translator, written to the
// day's log and shown, and the program goes on with the next event.

#include <QApplication>
#include <exception>

class TTarvikApplication : public QApplication {
    Q_OBJECT
public:
    TTarvikApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The exception handler. A translation that comes out empty (a division by zero) is
    // only logged, with the exception's class and message; anything else is logged and shown
    // with the caption "MTInformation" and the error icon.
    static void HandleException(const std::exception& E);
    // An exception that is no std::exception: nothing can translate it, so the log and the
    // operator learn at least that an operation was broken off.
    static void HandleUnknownException();
};
