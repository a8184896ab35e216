#pragma once
// The date strip at the top of report windows and document lists: a date range (calendar
// presets around the business date, or accounting periods), the date column it applies to
// and the posting state. It gives the owner one SQL condition and re-runs the owner's search
// on every change; the date type and state are remembered per owner in the layout file.

#include "foundation/lists/DateRange.h"

#include <QFrame>

class QAction;
class QDateEdit;
class QLabel;
class QMenu;
class QTimeEdit;
class QToolButton;

class TFrameDateTimeSearch : public QFrame {
    Q_OBJECT
public:
    explicit TFrameDateTimeSearch(QWidget* AOwner);

    QToolButton *btnDateFilter, *btnStatFilter, *btnDateByFilter, *btnMoreFilter;
    QDateEdit *dtpDateFrom, *dtpDateTo;
    QTimeEdit *dtpTimeFrom, *dtpTimeTo;
    QLabel* lbTo;
    QMenu *PopupMenuDateRange, *PopupMenuStat, *PopupMenuDateBy;

    QString Section() const { return FSection; }
    // Moves the frame to another owner section (a window whose section its base class could not
    // know while it built the frame): the state and date-type menus and their stored choices are
    // those of the new section.
    void SetSection(const QString& ASection);

    int DateRangeIndex() const;
    void SetDateRangeIndex(int Value);
    int DateByIndex() const;
    void SetDateByIndex(int Value);
    int StatIndex() const;
    void SetStatIndex(int Value);
    QDateTime dtDateTimeFrom() const;
    void SetdtDateTimeFrom(const QDateTime& Value);
    QDateTime dtDateTimeTo() const;
    void SetdtDateTimeTo(const QDateTime& Value);
    QString sDateTimeFrom() const { return DateTimeSQLText(dtDateTimeFrom()); }
    QString sDateTimeTo() const { return DateTimeSQLText(dtDateTimeTo()); }
    QWidget* MoreFilterPanel() const { return FMoreFilterPanel; }
    void SetMoreFilterPanel(QWidget* Value);
    bool IsPeriod() const { return FIsPeriod; }
    void SetIsPeriod(bool Value);
    // In period mode: reads the accounting periods again (an undone month-end removes the
    // latest) and rebuilds the period menu when they changed. Returns the first month of the
    // chosen range that is no longer a period ("yyyyMM"), after choosing the latest period
    // instead; empty when the whole range still exists.
    QString FollowPeriods();
    bool HasPeriods() const { return !FPeriods.isEmpty(); }
    bool HideYearQuarter() const { return FHideYearQuarter; }
    void SetHideYearQuarter(bool Value) { FHideYearQuarter = Value; }
    bool OnlyStockTake() const { return FOnlyStockTake; }
    void SetOnlyStockTake(bool Value) { FOnlyStockTake = Value; }

    // The condition over AFields[DateByIndex] (the second entry holds the posting date).
    QString GetDateBetween(const QStringList& AFields) const;
    void SaveParams();
    void RestLanguage();

    // Operator choices: each marks the frame changed and runs the owner's search.
    void MenuItem_DateTime_Click(QAction* AItem);
    void MenuItem_DateBy_Click(QAction* AItem);
    void MenuItem_Stat_Click(QAction* AItem);
    void dtpDateFromChange();
    void btnMoreFilterClick();

private:
    void BuildPresetMenu();
    void BuildPeriodMenu();
    void BuildPeriodMenu(const QList<int>& APeriods);
    QList<int> ReadPeriods() const;
    void BuildChoiceMenu(QMenu* AMenu, const QString& AKey, const QString& APrefix, void (TFrameDateTimeSearch::*AClick)(QAction*));
    bool TickPreset(QMenu* AMenu, int AValue, QAction* AParent);
    void SetRange(const TDateRange& ARange);
    void SetPickers(bool AFrom, bool ATo);
    void OwnerSearch();
    void ShowMoreFilterGlyph();
    QString LayoutFile() const;

    QWidget* FOwner;
    QString FSection;
    bool FDirty = false;
    QWidget* FMoreFilterPanel = nullptr;
    bool FOnlyStockTake = false;
    bool FIsPeriod = false;
    int FMaxPeriod = 0, FMinPeriod = 0;
    QList<int> FPeriods;  // yyyymm, latest first, as the period menu offers them
    bool FHideYearQuarter = false;
    bool FSetting = false;
};
