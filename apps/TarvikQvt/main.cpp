// TarvikQvt: the purchase, sales and inventory program.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <cstdio>

namespace {

// Qt aborts when no display can be reached; say so in one line instead.
bool hasDisplay() {
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
           qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char* argv[]) {
    if (!hasDisplay()) {
        std::fputs("TarvikQvt needs a display: set DISPLAY (for example run it under Xvfb).\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QMainWindow main;
    main.setObjectName(QStringLiteral("FrmMain"));
    main.setCentralWidget(new QMdiArea(&main));
    main.resize(1024, 720);
    main.show();
    return app.exec();
}
