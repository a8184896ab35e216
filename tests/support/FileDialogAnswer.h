#pragma once
// Answering the program's file dialogs as the operator does: the name typed, then Return.

#include "tests/support/ShellTestSupport.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

namespace shelltest {

// Answers the next file dialog (of that object name, when given) with the file's name typed and
// Return; `asked`, when given, turns true then.
inline void WhenFileDialog(const QString& file, const QString& name = QString(), bool* asked = nullptr) {
    WhenModal<QFileDialog>(
        [file, asked](QFileDialog* d) {
            if (asked) *asked = true;
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            edit->setText(file);
            QTest::keyClick(edit, Qt::Key_Return);
        },
        name);
}

} // namespace shelltest
