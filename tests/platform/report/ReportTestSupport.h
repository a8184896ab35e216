#pragma once
// Helpers of the report engine tests: a data set over rows in memory, PDF text per page and
// barcode decoding of rendered images.

#include "platform/report/UserDataSet.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <vector>

namespace tarvik::report::test {

// A user data set over a list of rows; Row() is the current index (from 0).
class RowsDataSet : public UserDataSet {
public:
    RowsDataSet(const QString& userName, std::vector<QVariantMap> rows);
    int Row() const { return m_row; }
    const std::vector<QVariantMap>& Rows() const { return m_rows; }

private:
    std::vector<QVariantMap> m_rows;
    int m_row = 0;
};

// The program's running subtotal: each evaluation gives the quantity of the lines before
// the current row less what it gave before, so it relies on one evaluation per page taken
// with the data set on the first row not yet printed. It also answers Total and DocNo.
struct RunningSubtotal {
    RowsDataSet& lines;
    double given = 0;
    int evaluations = 0;

    void Answer(const QString& name, QVariant& value);
};

// The text of each page of a PDF file (pdftotext -layout).
QStringList PdfPages(const QString& path);

// The data of the symbols zbarimg reads from an image, raw bytes as Latin-1 characters.
QStringList DecodeSymbols(const QImage& image);

void WriteText(const QString& path, const QByteArray& content);

} // namespace tarvik::report::test
