#pragma once
// A shown document printed to PDF again and again through a template: the time per print and
// the statements each print sends.

#include "datamodule/DM.h"
#include "documents/framework/TBaseVoucherForm.h"
#include "platform/report/Report.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <chrono>

namespace tarvik::bench {

// Prints AForm's document through the template AFile into APdf once per iteration; sets the
// counters "ms/print" and "stmts" and returns the seconds per print.
inline double MeasurePrints(benchmark::State& state, TBaseVoucherForm& AForm, const QString& AFile,
                            const QString& APdf) {
    quint64 statements = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const quint64 before = DM->dmglobal.StatementCount();
        AForm.RunVoucherReport(AFile, [&state, &APdf](tarvik::report::Report& report) {
            if (!report.ExportToPdf(APdf)) state.SkipWithError("no PDF written");
        });
        statements += DM->dmglobal.StatementCount() - before;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
    state.counters["ms/print"] = seconds * 1000;
    state.counters["stmts"] = double(statements) / double(state.iterations());
    return seconds;
}

} // namespace tarvik::bench
