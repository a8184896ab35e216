#pragma once
// The widths of text columns as the server has them now, and the check that an edit takes its
// column's width and not one character more, typed as the operator types.

#include "tests/support/TestDatabase.h"

#include <QLineEdit>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

namespace mdwidth {

// The width of the table's text column in characters; 0 for no text column.
inline int ColumnWidth(const tarvik::test::TestDatabase& ADb, const QString& ATable, const QString& AField) {
    return ADb
        .scalar(QStringLiteral("select CHARACTER_MAXIMUM_LENGTH from information_schema.COLUMNS where "
                               "TABLE_SCHEMA=database() and TABLE_NAME='%1' and COLUMN_NAME='%2'")
                    .arg(ATable, AField))
        .value_or(QStringLiteral("0"))
        .toInt();
}

// One character more than the column holds is typed into the edit: it keeps the column's width.
inline void ExpectTakesItsWidth(const tarvik::test::TestDatabase& ADb, QLineEdit* AEdit, const QString& ATable,
                                const QString& AField) {
    SCOPED_TRACE((ATable + QLatin1Char('.') + AField).toStdString());
    const int width = ColumnWidth(ADb, ATable, AField);
    ASSERT_GT(width, 0);
    EXPECT_EQ(AEdit->maxLength(), width);
    AEdit->setFocus();
    AEdit->selectAll();
    QTest::keyClick(AEdit, Qt::Key_Delete);
    QTest::keyClicks(AEdit, QString(width + 1, QLatin1Char('7')));
    EXPECT_EQ(AEdit->text(), QString(width, QLatin1Char('7')));
}

} // namespace mdwidth
