#pragma once
// The classified summaries of purchase requisitions, purchase orders and receipts, sales
// orders and deliveries, production orders, out requests and job-assignment hours: each a
// dialog and a result view run from the member's description, and the install routine that
// registers the dialogs' main-window actions.

#include "reports/summaries/TSummaryDialog.h"
#include "reports/summaries/TSummaryView.h"

// Purchase requisitions.
class TFrmPRFLHZ : public TSummaryDialog {
    Q_OBJECT
public:
    explicit TFrmPRFLHZ(QWidget* parent = nullptr);
    static const TSummaryMember& Member();
};

class TFrmShowPRFLHZ : public TSummaryView {
    Q_OBJECT
public:
    explicit TFrmShowPRFLHZ(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};

// Purchase orders.
class TfrmPurchaseorderflhz : public TSummaryDialog {
    Q_OBJECT
public:
    explicit TfrmPurchaseorderflhz(QWidget* parent = nullptr);
    static const TSummaryMember& Member();
};

class TfrmShowPurchaseorderflhz : public TSummaryView {
    Q_OBJECT
public:
    explicit TfrmShowPurchaseorderflhz(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};

// Purchase receipts.
class Tfrmpur_inflhz : public TSummaryDialog {
    Q_OBJECT
public:
    explicit Tfrmpur_inflhz(QWidget* parent = nullptr);
    static const TSummaryMember& Member();
};

class Tfrmshowpur_inflhz : public TSummaryView {
    Q_OBJECT
public:
    explicit Tfrmshowpur_inflhz(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};

// Sales orders.
class Tfrmorderflhz : public TSummaryDialog {
    Q_OBJECT
public:
    explicit Tfrmorderflhz(QWidget* parent = nullptr);
    static const TSummaryMember& Member();
};

class Tfrmshoworderflhz : public TSummaryView {
    Q_OBJECT
public:
    explicit Tfrmshoworderflhz(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};

// Sales deliveries.
class Tfrmsaleflhz : public TSummaryDialog {
    Q_OBJECT
public:
    explicit Tfrmsaleflhz(QWidget* parent = nullptr);
    static const TSummaryMember& Member();
};

class Tfrmshowsaleflhz : public TSummaryView {
    Q_OBJECT
public:
    explicit Tfrmshowsaleflhz(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};

// Production orders.
class TFrmPRODFLHZ : public TSummaryDialog {
    Q_OBJECT
public:
    explicit TFrmPRODFLHZ(QWidget* parent = nullptr);
    static const TSummaryMember& Member();
};

class TFrmShowPRODFLHZ : public TSummaryView {
    Q_OBJECT
public:
    explicit TFrmShowPRODFLHZ(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};

// Out requests.
class TFrmOutReqFLHZ : public TSummaryDialog {
    Q_OBJECT
public:
    explicit TFrmOutReqFLHZ(QWidget* parent = nullptr);
    static const TSummaryMember& Member();
};

class TFrmShowOutReqFLHZ : public TSummaryView {
    Q_OBJECT
public:
    explicit TFrmShowOutReqFLHZ(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};

// Job-assignment hours.
class TFrmSCPGFLHZ : public TSummaryDialog {
    Q_OBJECT
public:
    explicit TFrmSCPGFLHZ(QWidget* parent = nullptr);
    static const TSummaryMember& Member();
};

class TFrmShowSCPGFLHZ : public TSummaryView {
    Q_OBJECT
public:
    explicit TFrmShowSCPGFLHZ(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};

// Registers cgsqflhz, cgdhflhz, cgrkflhz, xsdhflhz, xsckflhz, scdhflhz, scpgflhz and cksqflhz
// (modal dialogs).
void InstallTradeSummaryReports();
