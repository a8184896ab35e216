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

// Rows "Item01" … with the quantities 1, 2, …
std::vector<QVariantMap> NumberedLines(int count);

// One text per line of the data set "Lines" (its field Name), 10 mm a line on a 100 mm page.
inline const QByteArray kNamedLinesTemplate = R"(<TarvikReport version="1">
  <Page width="150" height="100" leftMargin="10" topMargin="10" rightMargin="10" bottomMargin="10"/>
  <Band type="MasterData" height="10" dataSet="Lines">
    <Text width="60" height="8">[&lt;Lines."Name"&gt;]</Text>
  </Band>
</TarvikReport>)";

// A 100 mm page with 10 mm margins: the title, the header and the footer take 10 mm each,
// so page 1 holds five 10 mm lines and later pages six.
inline const QByteArray kSubtotalTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<TarvikReport version="1">
  <Page width="150" height="100" leftMargin="10" topMargin="10" rightMargin="10" bottomMargin="10"/>
  <Band type="ReportTitle" height="10"><Text width="120" height="8">Delivery note [DocNo]</Text></Band>
  <Band type="PageHeader" height="10"><Text width="120" height="8">Name Qty</Text></Band>
  <Band type="MasterData" height="10" dataSet="frxUserDataSet1">
    <Text width="60" height="8">[&lt;frxUserDataSet1."Name"&gt;]</Text>
    <Text left="70" width="30" height="8" hAlign="right">[&lt;frxUserDataSet1."Quantity"&gt;]</Text>
  </Band>
  <Band type="ReportSummary" height="10"><Text width="120" height="8">Total [Total]</Text></Band>
  <Band type="PageFooter" height="10"><Text width="120" height="8">Page [PageNo] subtotal [SubTotalQty]</Text></Band>
</TarvikReport>
)";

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
