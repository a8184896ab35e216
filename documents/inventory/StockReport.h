#pragma once
// The report fields and values the stock editors share: the head's person (number, name and
// department), way and date, the total in capital figures, and the per-batch part of the
// editors whose posting draws batches.

#include <QDateEdit>
#include <QLineEdit>
#include <QStringList>
#include <QTimeEdit>
#include <QVariant>

class TBaseVoucherForm;

// The caption of the form's label of that name (empty when there is none).
QString LabelCaption(const QWidget* AForm, const char* AName);

// The head of a stock editor as its report names it.
struct TStockReportHead {
    const char* PersonField;  // the person's number field; his name and department follow it
    const char* PersonLabel;
    const QLineEdit* Person;  // "number - name - department"
    const char* WayField;
    const char* WayLabel;
    const QLineEdit* Way;
    const char* DateField;
    const char* DateLabel;
    const QDateEdit* Date;
    const QTimeEdit* Time;
};

// The head fields of the line data set's aliases: person, name, department, way and date.
void AddStockHeadFields(const QWidget& AForm, const TStockReportHead& AHead, QStringList& AList);
// Answers the head fields and "RMBDX" (the amount in the totals cell AAmountCol in words of the
// interface language, "***" under HidePrice); false for other names.
bool StockHeadValue(TBaseVoucherForm& AForm, const TStockReportHead& AHead, int AAmountCol, const QString& VarName,
                    QVariant& Value);

// The per-batch data set's aliases: those of the line data set, then the batch number and
// production date under the stock-in list's column titles.
void DefineStockBatchFields(TBaseVoucherForm& AForm, QStringList& AList);
// After the base per-batch handler: "Amount" is the batch's quantity times its line's unit
// price (column AUnitPriceCol), "***" under HidePrice; a name still unanswered is answered as
// the line's or the head's, so a batch band shows every value of its line.
void StockBatchValue(TBaseVoucherForm& AForm, int AUnitPriceCol, const QString& VarName, QVariant& Value);
