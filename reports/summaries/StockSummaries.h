#pragma once
// The classified summaries of stock-ins, stock-outs and transfers: their dialogs and result
// views, and the install routine that registers the dialogs' main-window actions.

#include "reports/summaries/TSummaryDialog.h"
#include "reports/summaries/TSummaryView.h"

class Tfrmrkflhz : public TSummaryDialog {
    Q_OBJECT
public:
    explicit Tfrmrkflhz(QWidget* parent = nullptr);
    static const TSummaryMember& Member();
};

class Tfrmshowrkflhz : public TSummaryView {
    Q_OBJECT
public:
    explicit Tfrmshowrkflhz(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};

class Tfrmckflhz : public TSummaryDialog {
    Q_OBJECT
public:
    explicit Tfrmckflhz(QWidget* parent = nullptr);
    static const TSummaryMember& Member();
};

class Tfrmshowckflhz : public TSummaryView {
    Q_OBJECT
public:
    explicit Tfrmshowckflhz(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};

class Tfrmdhflhz : public TSummaryDialog {
    Q_OBJECT
public:
    explicit Tfrmdhflhz(QWidget* parent = nullptr);
    static const TSummaryMember& Member();
};

class Tfrmshowdhflhz : public TSummaryView {
    Q_OBJECT
public:
    explicit Tfrmshowdhflhz(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};

// Registers the actions rkflhz, ckflhz and dhflhz (modal dialogs), and those of the purchase,
// sales and production summaries.
void InstallSummaryReports();
