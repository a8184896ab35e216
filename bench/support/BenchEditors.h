#pragma once
// A document editor's benchmark program and the timing of an editor's load and Save beside the
// data module's bare reader and writer of the same document: the program's start, the paints of
// the line grid per load, and the registration of the timed cases.

#include "bench/support/BenchMedians.h"
#include "bench/support/BenchWorkstation.h"
#include "documents/framework/TBaseVoucherForm.h"
#include "foundation/common/LocalTimeZone.h"
#include "foundation/controls/TImpGridInplaceEdit.h"
#include "foundation/controls/TImpStringgrid.h"

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

namespace tarvik::bench {

// An editor benchmark's program, made first in its main: the local time zone pinned, windows
// offscreen, output by line, the benchmark's flags read.
class TBenchProgram {
public:
    TBenchProgram(int& argc, char** argv) : FApp(Prepared(argc), argv) { benchmark::Initialize(&argc, argv); }

private:
    static int& Prepared(int& argc) {
        PinLocalTimeZone();
        qputenv("QT_QPA_PLATFORM", "offscreen");
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
        return argc;
    }
    QApplication FApp;
};

// Counts the paints of a widget.
class TPaintCounter : public QObject {
public:
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++Paints;
        return false;
    }
};

// The text typed into the grid's cell and Enter pressed, as the operator does: keys go to the
// cell's editor when it shows, else to the grid.
inline void TypeInCellAndEnter(TImpStringgrid& AGrid, int ACol, int ARow, const QString& AText) {
    const auto target = [&AGrid]() -> QWidget* {
        if (AGrid.InplaceEditor() && AGrid.InplaceEditor()->isVisible()) return AGrid.InplaceEditor();
        return &AGrid;
    };
    AGrid.MoveTo(ACol, ARow);
    AGrid.setFocus();
    QApplication::processEvents();
    QTest::keyClicks(target(), AText);
    QTest::keyClick(target(), Qt::Key_Return);
    QApplication::processEvents();
}

// The editor loading the stored document, as its navigation and list do, timed in turn with
// ABaseline (the bare reader of the same document, reported under ABaselineKey), with the paints
// of its line grid per load ("paints_per_load"; the warm load also paints the window's first
// look and is not counted). A load that does not show ALines lines is an error of the case.
template <class Baseline>
void MeasureEditorLoad(benchmark::State& state, TMedianReport& AReport, const std::string& AKey,
                       TBaseVoucherForm& AForm, const QString& AVoucherNO, int ALines,
                       const std::string& ABaselineKey, Baseline ABaseline) {
    TPaintCounter paints;
    AForm.sgVoucherDetail->viewport()->installEventFilter(&paints);
    int loads = 0;
    MeasurePaired(
        state, AReport, AKey,
        [&] {
            if (loads++ == 1) paints.Paints = 0;
            AForm.LoadVoucher(AVoucherNO);
            QApplication::processEvents();
            if (AForm.sgVoucherDetail->RowCount() != ALines + AForm.sgVoucherDetail->FixedRows())
                state.SkipWithError("not every line shown");
        },
        TNoPreparation{}, ABaselineKey, ABaseline, TNoPreparation{});
    AForm.sgVoucherDetail->viewport()->removeEventFilter(&paints);
    state.counters["paints_per_load"] = double(paints.Paints) / (loads - 1);
}

// The editor's Save command as the operator gives it after Edit (Edit not timed), on the stored
// document loaded first, timed in turn with ABaseline (the bare writer of the same document,
// reported under ABaselineKey).
template <class Baseline>
void MeasureEditorSave(benchmark::State& state, TMedianReport& AReport, const std::string& AKey,
                       TBaseVoucherForm& AForm, const QString& AVoucherNO, const std::string& ABaselineKey,
                       Baseline ABaseline) {
    AForm.LoadVoucher(AVoucherNO);
    QApplication::processEvents();
    MeasurePaired(
        state, AReport, AKey,
        [&] {
            AForm.Action_Save->trigger();
            if (AForm.nowStatus != TEditStatus::desBrow) state.SkipWithError("refused");
        },
        [&] {
            AForm.Action_Edit->trigger();
            if (AForm.nowStatus != TEditStatus::desEdit) state.SkipWithError("no edit");
        },
        ABaselineKey, ABaseline, TNoPreparation{});
}

}  // namespace tarvik::bench
