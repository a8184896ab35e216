#pragma once
// A shown window holding one line grid: code, name, qty, price, amount (one fixed column
// for the line number), three data rows, editing with the editor always shown.

#include "tests/support/QtPrinters.h"
#include "foundation/controls/TImpGridInplaceEdit.h"
#include "foundation/controls/TImpStringgrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

class GridFixture : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->resize(600, 300);
        auto* layout = new QVBoxLayout(window.get());
        grid = new TImpStringgrid(window.get());
        grid->setObjectName(QStringLiteral("sgDetail"));
        other = new QLineEdit(window.get());
        layout->addWidget(grid);
        layout->addWidget(other);
        grid->SetColCount(6);
        grid->SetRowCount(4);
        const QStringList fields{"No", "Code", "Name", "Qty", "Price", "Amount"};
        for (int i = 0; i < fields.size(); ++i) {
            grid->Columns()->Items(i)->SetFieldName(fields[i]);
            grid->Columns()->Items(i)->Title()->SetCaption(fields[i]);
        }
        grid->SetOptions(TImpStringgrid::goEditing | TImpStringgrid::goAlwaysShowEditor | TImpStringgrid::goTabs);
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        grid->setFocus();
        QApplication::processEvents();
    }

    void TearDown() override { window.reset(); }

    // Clicks the middle of a data cell on the viewport.
    void ClickCell(int col, int row) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->CellRect(col, row).center());
    }
    QWidget* Focused() const { return QApplication::focusWidget(); }
    TImpGridInplaceEdit* Editor() const { return grid->InplaceEditor(); }

    std::unique_ptr<QWidget> window;
    TImpStringgrid* grid = nullptr;
    QLineEdit* other = nullptr;
};
