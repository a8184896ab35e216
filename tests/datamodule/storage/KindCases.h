#pragma once
// One description per document kind for the tests that every kind passes: how to make a
// sample document, save it, read it back and what the reader adds to it.

#include "datamodule/storage/TDMStorage.h"

#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace storagetest {

struct TKindCase {
    std::string Name;
    TVoucherType Type = vtNoType;
    // A line text reading "null" is stored as NULL (every kind but the purchase order lines).
    bool bLineNullWord = true;
    QString LineMemoSql;  // the stored line memo of number %1, line 1 (a select)
    // Saves the sample document `no` (replacing `oldNo` unless it is new); `memo` goes into
    // the header's and the first line's memo, `reserved` into their Reserved0.
    std::function<bool(TDMStorage&, const QString& no, const QString& oldNo, bool failIfExists, const QString& memo,
                       const QString& reserved, QString& error)>
        Save;
    // Reads `no` (or the document at a record number) and compares it with the sample as the
    // reader must return it; the text names the first difference, "equal" when none, or
    // "not read" when the reader gives false.
    std::function<std::string(TDMStorage&, const QString& no, const QString& memo, const QString& reserved)> Check;
    // Reads `no` whose lines are gone: "header filled" when the reader gives false with the
    // sample's header read, else what went otherwise.
    std::function<std::string(TDMStorage&, const QString& no, const QString& memo, const QString& reserved)>
        CheckHeaderOnly;
    std::function<QString(TDMStorage&, quint32 recordNO)> NumberAt;
};

const std::vector<TKindCase>& KindCases();

template <class Doc>
using TSample = Doc (*)(const QString& no, const QString& memo, const QString& reserved);

// Valid sample documents of two lines of goods P1 in warehouse 01, position 001.
ARKD SampleRKD(const QString& no, const QString& memo, const QString& reserved);
ACKD SampleCKD(const QString& no, const QString& memo, const QString& reserved);
AXSCKD SampleXSCKD(const QString& no, const QString& memo, const QString& reserved);
ACGRKD SampleCGRKD(const QString& no, const QString& memo, const QString& reserved);
ACKSQD SampleCKSQD(const QString& no, const QString& memo, const QString& reserved);
ADHD SampleDHD(const QString& no, const QString& memo, const QString& reserved);
ASCDHD SampleSCDHD(const QString& no, const QString& memo, const QString& reserved);
ASCPGD SampleSCPGD(const QString& no, const QString& memo, const QString& reserved);
ACGSQD SampleCGSQD(const QString& no, const QString& memo, const QString& reserved);
ACGDHD SampleCGDHD(const QString& no, const QString& memo, const QString& reserved);
AQUOTATION SampleQUOTATION(const QString& no, const QString& memo, const QString& reserved);
AXSDHD SampleXSDHD(const QString& no, const QString& memo, const QString& reserved);

} // namespace storagetest
