/*
 * Offers a date range, a kind of date and a document state, and starts the owner's search when the
 * operator changes one of them. Each choice lives as the tag of its menu; GetDateBetween turns the
 * tags and the pickers' values into an SQL condition. Clicks and picker edits end in OwnerSearch,
 * while FSetting is raised during changes made by code so that the pickers' signals start no
 * search. In period mode the range menu is built from the accounting periods in the database
 * instead of the fixed presets. The remembered choices and the texts of the choice menus both
 * depend on FSection.
 */
#include "foundation/lists/TFrameDateTimeSearch.h"

#include "datamodule/DM.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/controls/ComponentTag.h"
#include "foundation/forms/TBaseForm.h"
#include "foundation/forms/LanguageLocale.h"
#include "foundation/forms/TImageList.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "foundation/lists/TBaseDataForm.h"
#include "platform/data/Field.h"
#include "platform/ini/TMemIniFile.h"

#include <QActionGroup>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTimeEdit>
#include <QToolButton>

namespace {

// The button adds itself to the parent's layout, so the layout must exist and the order of the
// calls is the order on screen. Without a menu the button stays a plain one that reports clicks.
QToolButton* MenuButton(QWidget* parent, const char* name, const QString& text, QMenu* menu) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    LoadGlyph(b, QStringLiteral("ArrowDown"));
    if (menu) {
        b->setMenu(menu);
        b->setPopupMode(QToolButton::InstantPopup);
    }
    parent->layout()->addWidget(b);
    return b;
}

struct TPresetItem {
    const char* key; // caption key; nullptr: the caption is the number itself
    int tag;
};

// Whole unit first, then its parts.
struct TPresetGroup {
    const char* key;
    int whole;
    std::vector<TPresetItem> parts;
};

// Tags run on from the first: Range(51, kWeekDays) gives DR_MON 51 and DR_SUN 57.
std::vector<TPresetItem> Range(int firstTag, std::initializer_list<const char*> keys) {
    std::vector<TPresetItem> items;
    int tag = firstTag;
    for (const char* k : keys) items.push_back({k, tag++});
    return items;
}

// There are 31 entries for any month, because the table is built once and knows no month lengths:
// Days(75) gives the tags 75 to 105.
std::vector<TPresetItem> Days(int firstTag) {
    std::vector<TPresetItem> items;
    for (int d = 0; d < 31; ++d) items.push_back({nullptr, firstTag + d});
    return items;
}

// The halves have a base of their own because their tags do not follow the others: YearParts(6,
// 300, 10) gives quarters 6 to 9, halves 300 and 301, months 10 to 21.
std::vector<TPresetItem> YearParts(int quarter1, int half1, int month1) {
    auto items = Range(quarter1, {"DR_FIRST_QUARTER", "DR_SECOND_QUARTER", "DR_THIRD_QUARTER", "DR_FORTH_QUARTER"});
    items.push_back({"DR_FIRST_HALF_YEAR", half1});
    items.push_back({"DR_SECOND_HALF_YEAR", half1 + 1});
    for (const auto& m : Range(month1, {"DR_JAN", "DR_FEB", "DR_MAR", "DR_APR", "DR_MAY", "DR_JUN", "DR_JUL",
                                        "DR_AGU", "DR_SEP", "DR_OCT", "DR_NOV", "DR_DEC"}))
        items.push_back(m);
    return items;
}

const std::vector<TPresetGroup>& PresetGroups() {
    static const auto kWeekDays = {"DR_MON", "DR_TUE", "DR_WED", "DR_THU", "DR_FRI", "DR_SAT", "DR_SUN"};
    static const auto kQuarterMonths = {"DR_FIRST_MONTH", "DR_SECOND_MONTH", "DR_THIRD_MONTH"};
    // The table holds caption keys, not texts, so it can be built once and outlast a change of
    // language. The tags go unchanged to PresetDateRange and have to agree with it.
    static const std::vector<TPresetGroup> groups = {
        {"DR_THIS_WEEK", drThisWeek, Range(51, kWeekDays)},
        {"DR_LAST_WEEK", drLastWeek, Range(59, kWeekDays)},
        {"DR_NEXT_WEEK", drNextWeek, Range(67, kWeekDays)},
        {"DR_THIS_MONTH", drThisMonth, Days(75)},
        {"DR_LAST_MONTH", drLastMonth, Days(107)},
        {"DR_NEXT_MONTH", drNextMonth, Days(140)},
        {"DR_THIS_QUARTER", drThisQuarter, Range(172, kQuarterMonths)},
        {"DR_LAST_QUARTER", drLastQuarter, Range(177, kQuarterMonths)},
        {"DR_NEXT_QUARTER", drNextQuarter, Range(182, kQuarterMonths)},
        {"DR_THIS_YEAR", drThisYear, YearParts(6, 300, 10)},
        {"DR_LAST_YEAR", drLastYear, YearParts(187, 302, 191)},
        {"DR_NEXT_YEAR", drNextYear, YearParts(204, 304, 208)},
    };
    return groups;
}

// The caption key of an item: its name without "MenuItem_" and without digits.
QString KeyOfItem(const QString& name) {
    // MenuItem_DR_JAN10 gives DR_JAN: 9 is the length of the prefix and the digits are the tag. A
    // caption key must therefore contain no digits itself.
    static const QRegularExpression digits(QStringLiteral("\\d"));
    return name.mid(9).remove(digits);
}

} // namespace

TFrameDateTimeSearch::TFrameDateTimeSearch(QWidget* AOwner) : QFrame(AOwner), FOwner(AOwner) {
    setObjectName(QStringLiteral("FrameDateTimeSearch"));
    // The section selects both the language texts and the remembered values. Without a TBaseForm
    // the class name serves, minus its first letter.
    if (auto* form = qobject_cast<TBaseForm*>(AOwner)) FSection = form->Section();
    else if (AOwner) FSection = QString::fromLatin1(AOwner->metaObject()->className()).mid(1);

    new QHBoxLayout(this);
    layout()->setContentsMargins(2, 2, 2, 2);
    PopupMenuDateRange = new QMenu(this);
    PopupMenuDateRange->setObjectName(QStringLiteral("PopupMenuDateRange"));
    PopupMenuStat = new QMenu(this);
    PopupMenuStat->setObjectName(QStringLiteral("PopupMenuStat"));
    PopupMenuDateBy = new QMenu(this);
    PopupMenuDateBy->setObjectName(QStringLiteral("PopupMenuDateBy"));
    btnDateFilter = MenuButton(this, "btnDateFilter", QStringLiteral("日期筛选"), PopupMenuDateRange);
    dtpDateFrom = new QDateEdit(this);
    dtpDateFrom->setObjectName(QStringLiteral("dtpDateFrom"));
    dtpTimeFrom = new QTimeEdit(this);
    dtpTimeFrom->setObjectName(QStringLiteral("dtpTimeFrom"));
    lbTo = new QLabel(QStringLiteral("-"), this);
    lbTo->setObjectName(QStringLiteral("lbTo"));
    dtpDateTo = new QDateEdit(this);
    dtpDateTo->setObjectName(QStringLiteral("dtpDateTo"));
    dtpTimeTo = new QTimeEdit(this);
    dtpTimeTo->setObjectName(QStringLiteral("dtpTimeTo"));
    for (QWidget* w : {static_cast<QWidget*>(dtpDateFrom), static_cast<QWidget*>(dtpTimeFrom),
                       static_cast<QWidget*>(lbTo), static_cast<QWidget*>(dtpDateTo), static_cast<QWidget*>(dtpTimeTo)})
        layout()->addWidget(w);
    for (QDateEdit* d : {dtpDateFrom, dtpDateTo}) {
        UseDateDisplayFormat(d);
        d->setMinimumDate(QDate(1899, 12, 31));
        d->setMaximumDate(QDate(9999, 12, 31));
        d->setCalendarPopup(true);
        connect(d, &QDateEdit::dateChanged, this, &TFrameDateTimeSearch::dtpDateFromChange);
    }
    for (QTimeEdit* t : {dtpTimeFrom, dtpTimeTo}) {
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        connect(t, &QTimeEdit::timeChanged, this, &TFrameDateTimeSearch::dtpDateFromChange);
    }
    btnDateByFilter = MenuButton(this, "btnDateByFilter", QStringLiteral("日期类型"), PopupMenuDateBy);
    btnStatFilter = MenuButton(this, "btnStatFilter", QStringLiteral("单据状态"), PopupMenuStat);
    static_cast<QHBoxLayout*>(layout())->addStretch(1);
    btnMoreFilter = MenuButton(this, "btnMoreFilter", QStringLiteral("更多筛选条件"), nullptr);
    connect(btnMoreFilter, &QToolButton::clicked, this, &TFrameDateTimeSearch::btnMoreFilterClick);

    BuildChoiceMenu(PopupMenuStat, QStringLiteral("VchrStat_"), QStringLiteral("MenuItem_Stat_"),
                    &TFrameDateTimeSearch::MenuItem_Stat_Click);
    BuildChoiceMenu(PopupMenuDateBy, QStringLiteral("DateBy_"), QStringLiteral("MenuItem_DateBy_"),
                    &TFrameDateTimeSearch::MenuItem_DateBy_Click);
    BuildPresetMenu();

    FSetting = true;
    TMemIniFile ini(LayoutFile());
    // The state goes first: SetStatIndex can reset the kind of date, and the remembered kind set
    // after it has the last word.
    SetStatIndex(ini.ReadInteger(FSection, QStringLiteral("FrameDateTimeSearch.StatIndex"), 0));
    SetDateByIndex(ini.ReadInteger(FSection, QStringLiteral("FrameDateTimeSearch.DateByIndex"), 0));
    // A new window always opens on this month; the range itself is never remembered.
    SetDateRangeIndex(drThisMonth);
    FSetting = false;
    RestLanguage();
}

QString TFrameDateTimeSearch::LayoutFile() const { return GetExePath() + QStringLiteral("ColWidth.ini"); }

void TFrameDateTimeSearch::BuildChoiceMenu(QMenu* AMenu, const QString& AKey, const QString& APrefix,
                                           void (TFrameDateTimeSearch::*AClick)(QAction*)) {
    auto* group = new QActionGroup(AMenu);
    // The position in the comma-separated text becomes the tag, so three parts give 0, 1 and 2. A
    // section without the text gets an empty menu.
    const QStringList parts = ReadLangString(FSection, AKey, QString()).split(u',', Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        QAction* a = AMenu->addAction(parts[i]);
        a->setObjectName(APrefix + QString::number(i));
        a->setCheckable(true);
        a->setActionGroup(group);
        SetTag(a, i);
        connect(a, &QAction::triggered, this, [this, a, AClick] { (this->*AClick)(a); });
    }
}

void TFrameDateTimeSearch::BuildPresetMenu() {
    PopupMenuDateRange->clear();
    const auto item = [this](QMenu* menu, const char* key, int tag) {
        QAction* a = menu->addAction(key ? GetLangString(QLatin1String(key)) : QString::number(tag));
        // The tag makes the name unique where a key occurs in several submenus, and KeyOfItem
        // strips it again. Names beginning with "Day" lack the prefix, so RestLanguage leaves
        // those captions alone.
        a->setObjectName(key ? QStringLiteral("MenuItem_%1%2").arg(QLatin1String(key), QString::number(tag))
                             : QStringLiteral("Day%1").arg(tag));
        a->setCheckable(true);
        SetTag(a, tag);
        connect(a, &QAction::triggered, this, [this, a] { MenuItem_DateTime_Click(a); });
        return a;
    };
    item(PopupMenuDateRange, "DR_BEFORE", drBefore);
    item(PopupMenuDateRange, "DR_AFTER", drAfter);
    item(PopupMenuDateRange, "DR_BETWEEN", drBetween);
    item(PopupMenuDateRange, "DR_ALL", drAll);
    PopupMenuDateRange->addSeparator();
    item(PopupMenuDateRange, "DR_TODAY", drToday);
    item(PopupMenuDateRange, "DR_YESTERDAY", drYesterday);
    item(PopupMenuDateRange, "DR_TOMORROW", drTomorrow);
    for (const TPresetGroup& g : PresetGroups()) {
        if (g.whole == drThisWeek || g.whole == drThisMonth || g.whole == drThisQuarter || g.whole == drThisYear)
            PopupMenuDateRange->addSeparator();
        QMenu* sub = PopupMenuDateRange->addMenu(GetLangString(QLatin1String(g.key)));
        sub->menuAction()->setObjectName(QStringLiteral("MenuItem_%1").arg(QLatin1String(g.key)));
        sub->menuAction()->setCheckable(true);
        QAction* whole = item(sub, "DR_PERIOD_ALL", g.whole);
        Q_UNUSED(whole);
        sub->addSeparator();
        for (const TPresetItem& p : g.parts) item(sub, p.key, p.tag);
    }
}

// Ticks every item whose tag is the value, and its parent; the button shows the parent's
// caption (or "DR" at the top) and the item's.
bool TFrameDateTimeSearch::TickPreset(QMenu* AMenu, int AValue, QAction* AParent) {
    bool found = false;
    for (QAction* a : AMenu->actions()) {
        if (a->isSeparator()) continue;
        if (QMenu* sub = a->menu()) {
            // The call stands on its own line, not behind "found ||", because every submenu has to
            // be walked: the ticks of the former choice are cleared on the way.
            const bool inside = TickPreset(sub, AValue, a);
            a->setChecked(inside);
            found = found || inside;
            continue;
        }
        const bool match = GetTag(a) == AValue;
        a->setChecked(match);
        if (match) {
            found = true;
            const QString head = AParent ? AParent->text() : GetLangString(QStringLiteral("DR"));
            btnDateFilter->setText(head + QStringLiteral(" | ") + a->text());
        }
    }
    return found;
}

int TFrameDateTimeSearch::DateRangeIndex() const { return GetTag(PopupMenuDateRange); }

// Ticks the menu, stores the value, then sets the pickers. They are disabled first, so a period or
// a value without a range leaves them closed to editing; the range shown stays when none can be
// worked out.
void TFrameDateTimeSearch::SetDateRangeIndex(int Value) {
    TickPreset(PopupMenuDateRange, Value, nullptr);
    SetTag(PopupMenuDateRange, Value);
    SetPickers(false, false);
    TDateRange range;
    if (FIsPeriod) {
        if (PeriodDateRange(Value, FMinPeriod, FMaxPeriod, range)) SetRange(range);
        return;
    }
    TPickerEnable enable = TPickerEnable::None;
    if (!PresetDateRange(Value, BusinessDateTime, range, &enable)) return;
    SetRange(range);
    SetPickers(enable == TPickerEnable::From || enable == TPickerEnable::Both,
               enable == TPickerEnable::To || enable == TPickerEnable::Both);
}

void TFrameDateTimeSearch::SetPickers(bool AFrom, bool ATo) {
    dtpDateFrom->setEnabled(AFrom);
    dtpTimeFrom->setEnabled(AFrom);
    dtpDateTo->setEnabled(ATo);
    dtpTimeTo->setEnabled(ATo);
}

void TFrameDateTimeSearch::SetRange(const TDateRange& ARange) {
    // The earlier flag is restored, not cleared, because callers such as the constructor hold it
    // raised themselves. Without it the four pickers could start a search each, on a range only
    // half set.
    const bool setting = FSetting;
    FSetting = true;
    SetdtDateTimeFrom(ARange.From);
    SetdtDateTimeTo(ARange.To);
    FSetting = setting;
}

QDateTime TFrameDateTimeSearch::dtDateTimeFrom() const { return QDateTime(dtpDateFrom->date(), dtpTimeFrom->time()); }
QDateTime TFrameDateTimeSearch::dtDateTimeTo() const { return QDateTime(dtpDateTo->date(), dtpTimeTo->time()); }

void TFrameDateTimeSearch::SetdtDateTimeFrom(const QDateTime& Value) {
    // Date and time each signal a change, so a caller that does not want a search raises FSetting
    // first, as SetRange does.
    dtpDateFrom->setDate(Value.date());
    dtpTimeFrom->setTime(Value.time());
}

void TFrameDateTimeSearch::SetdtDateTimeTo(const QDateTime& Value) {
    dtpDateTo->setDate(Value.date());
    dtpTimeTo->setTime(Value.time());
}

int TFrameDateTimeSearch::DateByIndex() const { return GetTag(PopupMenuDateBy); }

void TFrameDateTimeSearch::SetDateByIndex(int Value) {
    // A value without an item clears the ticks and is stored all the same; the button then keeps
    // its caption.
    for (QAction* a : PopupMenuDateBy->actions()) {
        a->setChecked(GetTag(a) == Value);
        if (GetTag(a) == Value) btnDateByFilter->setText(a->text());
    }
    SetTag(PopupMenuDateBy, Value);
}

int TFrameDateTimeSearch::StatIndex() const { return GetTag(PopupMenuStat); }

void TFrameDateTimeSearch::SetStatIndex(int Value) {
    for (QAction* a : PopupMenuStat->actions()) {
        a->setChecked(GetTag(a) == Value);
        if (GetTag(a) == Value)
            btnStatFilter->setText(ReadLangString(FSection, QStringLiteral("VchrStat"), QString()) +
                                   QStringLiteral(" | ") + a->text());
    }
    SetTag(PopupMenuStat, Value);
    // Unposted documents have no posting date to filter on.
    if (Value == vsUnposted) SetDateByIndex(0);
}

void TFrameDateTimeSearch::SetIsPeriod(bool Value) {
    FIsPeriod = Value;
    // Building the menu also chooses the latest period, if there is one. FOnlyStockTake and
    // FHideYearQuarter are read as they stand at this moment.
    if (Value) BuildPeriodMenu();
}

// The accounting periods (yyyymm), latest first: every period, or those with a stock-take.
QList<int> TFrameDateTimeSearch::ReadPeriods() const {
    // March 2024 becomes 2024 * 100 + 3 = 202403. BuildPeriodMenu relies on the descending order.
    QList<int> periods;
    if (!DM) return periods;
    const auto rows = DM->DataFrom(
        FOnlyStockTake ? QStringLiteral("select system_year,system_month from pdate where not StocktakingDate is NULL "
                                        "order by system_year desc,system_month desc")
                       : QStringLiteral("select system_year,system_month from pdate order by system_year desc,system_month desc"));
    for (rows->First(); !rows->Eof(); rows->Next())
        periods << int(rows->Fields(0).AsInteger() * 100 + rows->Fields(1).AsInteger());
    return periods;
}

// Checks the chosen range against the periods that exist now and returns the first month without
// one as yyyyMM, or an empty text when none is missing or the frame is not in period mode. With
// periods 202401 and 202403 and a range from January to March 2024 the answer is 202402.
QString TFrameDateTimeSearch::FollowPeriods() {
    if (!FIsPeriod || !DM) return QString();
    const QList<int> periods = ReadPeriods();
    QString missing;
    const QDate to = dtDateTimeTo().date();
    // Starting on the first of the month makes the comparison include the last month, even if the
    // range ends on an earlier day of the month than it began.
    for (QDate m(dtDateTimeFrom().date().year(), dtDateTimeFrom().date().month(), 1); m <= to; m = m.addMonths(1))
        if (!periods.contains(m.year() * 100 + m.month())) {
            missing = m.toString(QStringLiteral("yyyyMM"));
            break;
        }
    // A missing month forces the rebuild even with an unchanged list, as the rebuild is what moves
    // the choice to the latest period.
    if (periods != FPeriods || !missing.isEmpty()) {
        // The menu offers what exists now; a choice that still exists stays chosen, otherwise
        // the latest period is, as in a window opened now.
        const int chosen = DateRangeIndex();
        const bool setting = FSetting;
        FSetting = true;
        BuildPeriodMenu(periods);
        // BuildPeriodMenu has already chosen the latest period; the former choice is put back over
        // it only when all its months exist.
        if (missing.isEmpty()) SetDateRangeIndex(chosen);
        FSetting = setting;
    }
    return missing;
}

void TFrameDateTimeSearch::BuildPeriodMenu() { BuildPeriodMenu(ReadPeriods()); }

void TFrameDateTimeSearch::BuildPeriodMenu(const QList<int>& APeriods) {
    PopupMenuDateRange->clear();
    FPeriods = APeriods;
    // With no periods the menu stays empty, and the tag, the limits and the pickers keep their
    // values.
    if (APeriods.isEmpty()) return;
    // The list is latest first, so its ends are the limits that SetDateRangeIndex hands to
    // PeriodDateRange.
    FMinPeriod = APeriods.last();
    FMaxPeriod = APeriods.first();
    static const char* const kMonths[] = {"DR_JAN", "DR_FEB", "DR_MAR", "DR_APR", "DR_MAY", "DR_JUN",
                                          "DR_JUL", "DR_AGU", "DR_SEP", "DR_OCT", "DR_NOV", "DR_DEC"};
    const auto entry = [this](QMenu* menu, const QString& name, const QString& key, int tag, QAction* before) {
        auto* a = new QAction(GetLangString(key), menu);
        a->setObjectName(name);
        a->setCheckable(true);
        SetTag(a, tag);
        connect(a, &QAction::triggered, this, [this, a] { MenuItem_DateTime_Click(a); });
        menu->insertAction(before, a);
        return a;
    };
    QMenu* year = nullptr;
    int currentYear = 0;
    bool quarterSeen[5] = {}, halfSeen[3] = {};
    int first = 0;
    for (const int period : APeriods) {
        const int y = period / 100;
        const int m = period % 100;
        if (m < 1 || m > 12) continue;
        // Works because the periods of a year stand together; a year that came back later would
        // get a second submenu.
        if (y != currentYear) {
            currentYear = y;
            year = PopupMenuDateRange->addMenu(QString::number(y));
            year->menuAction()->setObjectName(QStringLiteral("_%1").arg(y));
            year->menuAction()->setCheckable(true);
            std::fill(std::begin(quarterSeen), std::end(quarterSeen), false);
            std::fill(std::begin(halfSeen), std::end(halfSeen), false);
            if (!FHideYearQuarter) {
                // The year itself is the tag. The two separators that follow enclose the place
                // where quarters and halves are inserted.
                entry(year, QStringLiteral("MenuItem_DR_PERIOD_ALL%1").arg(y), QStringLiteral("DR_PERIOD_ALL"), y, nullptr);
                year->addSeparator();
                year->addSeparator();
            }
        }
        if (!FHideYearQuarter) {
            static const char* const kQuarters[] = {"", "DR_FIRST_QUARTER", "DR_SECOND_QUARTER", "DR_THIRD_QUARTER",
                                                    "DR_FORTH_QUARTER"};
            const int q = (m - 1) / 3 + 1;
            if (!quarterSeen[q]) {
                quarterSeen[q] = true;
                const QString key = QLatin1String(kQuarters[q]);
                // Position 2 is right after the first separator. Months come latest first, so each
                // earlier quarter lands in front of the later ones. The tag for the third quarter
                // of 2024 is 2024003.
                entry(year, QStringLiteral("MenuItem_%1%2").arg(key, QString::number(y)), key, y * 1000 + q,
                      year->actions().value(2));
            }
            const int h = m >= 7 ? 2 : 1;
            if (!halfSeen[h]) {
                halfSeen[h] = true;
                const QString key = h == 2 ? QStringLiteral("DR_SECOND_HALF_YEAR") : QStringLiteral("DR_FIRST_HALF_YEAR");
                // Position 3 is right behind the quarter just inserted. A full year thus ends up
                // as quarters 1 and 2, first half, quarters 3 and 4, second half. The tag for the
                // second half of 2024 is 20242, so year, half, month and quarter tags differ in
                // their number of digits.
                entry(year, QStringLiteral("MenuItem_%1%2").arg(key, QString::number(y)), key, y * 10 + h,
                      year->actions().value(3));
            }
        }
        const QString key = QLatin1String(kMonths[m - 1]);
        entry(year, QStringLiteral("MenuItem_%1%2").arg(key, QString::number(y * 100 + m)), key, y * 100 + m, nullptr);
        if (!first) first = y * 100 + m;
    }
    // Chosen last, when the menu is complete, so that TickPreset finds the entry.
    if (first) SetDateRangeIndex(first);
}

QString TFrameDateTimeSearch::GetDateBetween(const QStringList& AFields) const {
    return DateBetweenSQL(AFields, DateRangeIndex(), DateByIndex(), StatIndex(), {dtDateTimeFrom(), dtDateTimeTo()});
}

void TFrameDateTimeSearch::SetMoreFilterPanel(QWidget* Value) {
    // A frame the window's design hides has no panel to fold.
    if (isHidden()) return;
    FMoreFilterPanel = Value;
    if (!Value) return;
    if (Value->height() == 0) {
        btnMoreFilter->hide();
        return;
    }
    TMemIniFile ini(LayoutFile());
    // The key is made from the panel's object name, as in SaveParams; a panel never saved opens
    // visible.
    const bool visible = ini.ReadBool(FSection, Value->objectName() + QStringLiteral(".Visible"), true);
    Value->setVisible(visible);
    if (!visible) Value->lower();
    ShowMoreFilterGlyph();
}

// The button points up while the panel is open (a click folds it away) and down while closed.
void TFrameDateTimeSearch::ShowMoreFilterGlyph() {
    LoadGlyph(btnMoreFilter, FMoreFilterPanel->isHidden() ? QStringLiteral("ArrowDown") : QStringLiteral("ArrowUp"));
}

void TFrameDateTimeSearch::SaveParams() {
    // OwnerSearch and btnMoreFilterClick raise FDirty, so a window merely opened writes nothing.
    // In period mode nothing is written at all.
    if (!FDirty || FIsPeriod) return;
    TMemIniFile ini(LayoutFile());
    ini.WriteInteger(FSection, QStringLiteral("FrameDateTimeSearch.DateByIndex"), DateByIndex());
    ini.WriteInteger(FSection, QStringLiteral("FrameDateTimeSearch.StatIndex"), StatIndex());
    // isHidden tells the panel's own state; isVisible would also be false while the window around
    // it is not shown.
    if (FMoreFilterPanel)
        ini.WriteBool(FSection, FMoreFilterPanel->objectName() + QStringLiteral(".Visible"), !FMoreFilterPanel->isHidden());
    ini.UpdateFile();
}

void TFrameDateTimeSearch::RestLanguage() {
    if (isHidden()) return;
    // A std::function, because the lambda calls itself for the submenus. Year submenus are named
    // like _2024 and keep their number as caption.
    const std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (a->objectName().startsWith(QLatin1String("MenuItem_")))
                a->setText(GetLangString(KeyOfItem(a->objectName())));
            if (a->menu()) walk(a->menu());
        }
    };
    walk(PopupMenuDateRange);
    TickPreset(PopupMenuDateRange, DateRangeIndex(), nullptr);
    const QStringList stats = ReadLangString(FSection, QStringLiteral("VchrStat_"), QString()).split(u',');
    const QList<QAction*> statItems = PopupMenuStat->actions();
    for (int i = 0; i < statItems.size(); ++i) statItems[i]->setText(stats.value(i));
    const QStringList dateBy = ReadLangString(FSection, QStringLiteral("DateBy_"), QString()).split(u',');
    const QList<QAction*> dateByItems = PopupMenuDateBy->actions();
    for (int i = 0; i < dateByItems.size(); ++i) dateByItems[i]->setText(dateBy.value(i));
    const bool setting = FSetting;
    FSetting = true;
    // Setting the same values again renews the captions of the two buttons, as TickPreset did
    // above for the range.
    SetStatIndex(StatIndex());
    SetDateByIndex(DateByIndex());
    FSetting = setting;
    btnMoreFilter->setText(GetLangString(QStringLiteral("MoreFilter")));
}

void TFrameDateTimeSearch::OwnerSearch() {
    FDirty = true;
    if (auto* list = qobject_cast<TBaseDataForm*>(FOwner)) list->DoSearch();
}

void TFrameDateTimeSearch::MenuItem_DateTime_Click(QAction* AItem) {
    // The pickers change silently, and one search follows after the whole range is set.
    FSetting = true;
    SetDateRangeIndex(GetTag(AItem));
    FSetting = false;
    OwnerSearch();
}

void TFrameDateTimeSearch::MenuItem_DateBy_Click(QAction* AItem) {
    SetDateByIndex(GetTag(AItem));
    // For unposted documents kind 1 falls back to 0 before the search, provided the button's own
    // tag is 0.
    if (StatIndex() == vsUnposted && GetTag(btnDateByFilter) == 0 && DateByIndex() == 1) SetDateByIndex(0);
    OwnerSearch();
}

void TFrameDateTimeSearch::MenuItem_Stat_Click(QAction* AItem) {
    SetStatIndex(GetTag(AItem));
    OwnerSearch();
}

void TFrameDateTimeSearch::dtpDateFromChange() {
    // All four pickers end here. A change made by code stops at the flag, an edit by the operator
    // goes on to the search.
    if (FSetting) return;
    OwnerSearch();
}

void TFrameDateTimeSearch::btnMoreFilterClick() {
    if (!FMoreFilterPanel) return;
    // isHidden gives the state to change to: a hidden panel is shown. No search follows, since
    // folding alters no condition, but FDirty lets SaveParams keep the new state.
    const bool visible = FMoreFilterPanel->isHidden();
    FMoreFilterPanel->setVisible(visible);
    ShowMoreFilterGlyph();
    FDirty = true;
}

void TFrameDateTimeSearch::SetSection(const QString& ASection) {
    // The same section returns at once, which keeps the present choices instead of reading the
    // saved ones again.
    if (ASection == FSection) return;
    FSection = ASection;
    for (QMenu* menu : {PopupMenuStat, PopupMenuDateBy}) {
        // The old groups and actions must go first, or BuildChoiceMenu would append the new
        // entries to them. The range menu does not depend on the section, so its entries and the
        // chosen range stay.
        qDeleteAll(menu->findChildren<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly));
        qDeleteAll(menu->actions());
    }
    BuildChoiceMenu(PopupMenuStat, QStringLiteral("VchrStat_"), QStringLiteral("MenuItem_Stat_"),
                    &TFrameDateTimeSearch::MenuItem_Stat_Click);
    BuildChoiceMenu(PopupMenuDateBy, QStringLiteral("DateBy_"), QStringLiteral("MenuItem_DateBy_"),
                    &TFrameDateTimeSearch::MenuItem_DateBy_Click);
    const bool setting = FSetting;
    FSetting = true;
    TMemIniFile ini(LayoutFile());
    SetStatIndex(ini.ReadInteger(FSection, QStringLiteral("FrameDateTimeSearch.StatIndex"), 0));
    SetDateByIndex(ini.ReadInteger(FSection, QStringLiteral("FrameDateTimeSearch.DateByIndex"), 0));
    FSetting = setting;
    RestLanguage();
}
