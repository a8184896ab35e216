#pragma once
// The operator's ways through any classified summary, for fixtures of other report folders
// (their documents saved by the writers and posted by the dispatcher): the dialog opened from
// its menu, a view opened as OK opens it, the table of every group position, and what a view
// shows.

#include "tests/support/ShellTestSupport.h"

#include "foundation/controls/TDBGridColumn.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/lists/TBaseDataViewForm.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "reports/summaries/TradeSummaries.h"
#include "shell/TFrmMain.h"

#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace summaryruns {

using namespace shelltest;

// Opens the dialog of the action from its menu and runs ABody on it while shown; cancelled
// afterwards when ABody left it open.
inline void RunSummaryDialog(const QString& AMenu, const QString& AAction, const std::function<void(TSummaryDialog*)>& ABody) {
    bool ran = false;
    WhenModal<TSummaryDialog>([&](TSummaryDialog* d) {
        ABody(d);
        ran = true;
        if (d->isVisible()) QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    ClickMenuItem(AMenu, AAction);
    EXPECT_TRUE(WaitFor([&] { return ran; }, 20000));
    QApplication::processEvents();
}

// Ticks an item with a click on it and the space bar.
inline void TickItems(QListWidget* AList, const QList<int>& AIndexes) {
    for (const int i : AIndexes) {
        QListWidgetItem* item = AList->item(i);
        if (item->checkState() == Qt::Checked) continue;
        AList->scrollToItem(item);
        QTest::mouseClick(AList->viewport(), Qt::LeftButton, {}, AList->visualItemRect(item).center());
        QTest::keyClick(AList, Qt::Key_Space);
    }
}

// A view of the member as its dialog's OK opens it for the ticked positions, searched.
template <class T = TSummaryView>
T* OpenSummaryView(const TSummaryMember& M, const QList<int>& AGroups, const QList<int>& ASums, int ADateBy = 0) {
    WriteSummaryPresets(M, AGroups, ASums);
    QPointer<TBaseDataViewForm> form;
    ShowDataViewForm(M.CreateView, form, false);
    auto* v = qobject_cast<T*>(form.data());
    if (!v) return nullptr;
    v->FDateBy = ADateBy;
    v->FSumStr = SummarySumString(M, ASums);
    v->GroupStr = SummaryGroupString(M, AGroups, ADateBy);
    v->SetGrouping(AGroups);
    v->DoSearch();
    return v;
}

// A summary of a document kind as a case of the operator's department rights: the menu and the
// action that open its dialog, the group position ticked, the column read in the view OK opens,
// and the values the document of his own department and the other department's put there.
struct TSummaryRightsCase {
    const char* Menu;
    const char* Action;
    int Group;
    const char* Field;
    const char* Own;
    const char* Other;
};

// Each dialog opened from its menu, its group position ticked with the mouse and OK clicked:
// the view OK opens shows the row of his own department's document and none of the other's.
inline void ExpectOwnSummaryRowsOnly(const std::vector<TSummaryRightsCase>& ACases) {
    const auto views = [] {
        QList<TSummaryView*> found;
        for (QMdiSubWindow* sub : FrmMain->MdiArea->subWindowList())
            if (auto* v = qobject_cast<TSummaryView*>(sub->widget())) found << v;
        return found;
    };
    for (const TSummaryRightsCase& c : ACases) {
        SCOPED_TRACE(c.Action);
        const QList<TSummaryView*> before = views();
        RunSummaryDialog(c.Menu, c.Action, [&](TSummaryDialog* d) {
            TickItems(d->chklstGroupFields, {c.Group});
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        });
        TSummaryView* v = nullptr;
        for (TSummaryView* w : views())
            if (!before.contains(w)) v = w;
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(v->DataSource1() && v->DataSource1()->Active()) << v->Query1.SQL.toStdString();
        QStringList values;
        tarvik::data::TDataSet* ds = v->DataSource1();
        for (int r = 0; r < ds->RecordCount(); ++r) {
            const tarvik::data::TDataSet::TRecordScope s(*ds, r);
            values << ds->FieldByName(c.Field).AsString();
        }
        EXPECT_TRUE(values.contains(c.Own)) << values.join('|').toStdString() << "\n" << v->Query1.SQL.toStdString();
        EXPECT_FALSE(values.contains(c.Other)) << values.join('|').toStdString() << "\n" << v->Query1.SQL.toStdString();
        v->parentWidget()->close();
        QApplication::processEvents();
    }
}

inline QStringList ShownColumns(TBaseDataViewForm* v) {
    QStringList shown;
    for (int i = 0; i < v->DBGrid1->ColumnCount(); ++i)
        if (v->DBGrid1->Columns(i)->Visible()) shown << v->DBGrid1->Columns(i)->FieldName();
    return shown;
}

// "text|text|..." of every row as the grid shows it, sorted.
inline QStringList ShownRows(TBaseDataViewForm* v, const QStringList& AFields) {
    QStringList rows;
    tarvik::data::TDataSet* ds = v->DataSource1();
    for (int r = 0; r < ds->RecordCount(); ++r) {
        const tarvik::data::TDataSet::TRecordScope s(*ds, r);
        QStringList cells;
        for (const QString& f : AFields) cells << ds->FieldByName(f).DisplayText();
        rows << cells.join('|');
    }
    rows.sort();
    return rows;
}

// "value|value|..." of every row from the values (numbers rounded to cents), sorted.
inline QStringList ValueRows(TBaseDataViewForm* v, const QStringList& AFields) {
    QStringList rows;
    tarvik::data::TDataSet* ds = v->DataSource1();
    for (int r = 0; r < ds->RecordCount(); ++r) {
        const tarvik::data::TDataSet::TRecordScope s(*ds, r);
        QStringList cells;
        for (const QString& f : AFields) {
            const tarvik::data::TField& field = ds->FieldByName(f);
            cells << (field.DataType() == tarvik::data::TFieldType::Float ? QString::number(field.AsFloat(), 'f', 2)
                                                                          : field.AsString());
        }
        rows << cells.join('|');
    }
    rows.sort();
    return rows;
}

// The totals row's text under a column.
inline QString TotalText(TBaseDataViewForm* v, const QString& AField) {
    const int at = v->DBGrid1->ToColIdx(AField);
    return at < v->DBGrid1->ColumnCount() ? v->sgTotal->Cells(at, 0) : QString("<no column>");
}

// Chooses a language from the main window's language menu.
inline void ChooseLanguage(const char* ALanguage) {
    for (QMenu* m : FrmMain->findChildren<QMenu*>())
        for (QAction* a : m->actions())
            if (a->objectName() == QLatin1String(ALanguage)) {
                a->trigger();
                QApplication::processEvents();
                return;
            }
    ADD_FAILURE() << "no language " << ALanguage;
}

// Every group position alone and all together, under day, month and year, with the sum
// positions alternately ticked: the statement runs and delivers every column of the view, and
// the view shows exactly the columns the presets show.
inline void RunMemberTable(const TSummaryMember& M) {
    const int groups = static_cast<int>(M.Groups.size());
    QList<int> all;
    for (int i = 0; i < groups; ++i) all << i;
    for (int pos = 0; pos <= groups; ++pos) {
        const QList<int> ticked = pos == groups ? all : QList<int>{pos};
        QList<int> sums;
        for (int j = 0; j < static_cast<int>(M.Sums.size()); ++j)
            if ((j + pos) % 2 == 0) sums << j;
        SCOPED_TRACE(QString("position %1").arg(pos).toStdString());
        WriteSummaryPresets(M, ticked, sums);
        QPointer<TBaseDataViewForm> form;
        ShowDataViewForm(M.CreateView, form, false);
        auto* v = qobject_cast<TSummaryView*>(form.data());
        ASSERT_NE(v, nullptr);
        std::set<QString> expected;
        for (const int g : ticked)
            for (const QString& c : M.Groups[static_cast<std::size_t>(g)].Columns) expected.insert(c.toLower());
        for (const int s : sums) expected.insert(M.Sums[static_cast<std::size_t>(s)].Column.toLower());
        if (M.MorePresets)
            for (const QString& c : M.MorePresets(sums)) expected.insert(c.toLower());
        for (int dateBy = 0; dateBy < 3; ++dateBy) {
            SCOPED_TRACE(QString("date by %1").arg(dateBy).toStdString());
            v->FDateBy = dateBy;
            v->FSumStr = SummarySumString(M, sums);
            v->GroupStr = SummaryGroupString(M, ticked, dateBy);
            EXPECT_NO_THROW(v->DoSearch()) << v->Query1.SQL.toStdString();
            ASSERT_TRUE(v->Query1.Active()) << v->Query1.SQL.toStdString();
            EXPECT_GT(v->Query1.RecordCount(), 0) << v->Query1.SQL.toStdString();
            for (const TReportColumn& c : M.Report.Columns)
                EXPECT_NE(v->Query1.FindField(c.Field), nullptr) << c.Field.toStdString();
            std::set<QString> shown;
            for (const QString& f : ShownColumns(v)) shown.insert(f.toLower());
            EXPECT_EQ(shown, expected);
        }
        v->close();
        QApplication::processEvents();
    }
}

// The views printed into PDF through their shipped templates in both languages (the language
// chosen from the menu): the caption with its grouping, the rows' goods code, and the totals
// line once. APrint is the fixture's print: the window, the PDF file, the PDF's text.
inline void PrintViewsInBothLanguages(const std::vector<std::pair<const TSummaryMember*, QList<int>>>& AViews,
                                      const std::function<void(const char*, const QString&)>& AUseTemplate,
                                      const std::function<QString(TBaseDataViewForm*, const QString&)>& APrint,
                                      const QString& AFolder) {
    const auto squeezed = [](QString t) { return t.replace(QRegularExpression("\\s+"), " ").trimmed(); };
    for (const char* language : {"ENGLISH", "CHINESE_SIMPLIFIED"}) {
        SCOPED_TRACE(language);
        ChooseLanguage(language);
        for (const auto& [member, groups] : AViews) {
            auto* v = OpenSummaryView(*member, groups, member->DefaultSums);
            ASSERT_NE(v, nullptr);
            AUseTemplate(language, v->Section());
            const QString text = squeezed(APrint(v, AFolder + "/" + v->Section() + language + ".pdf"));
            SCOPED_TRACE(text.toStdString());
            EXPECT_TRUE(text.contains(squeezed(v->windowTitle()))) << v->windowTitle().toStdString();
            EXPECT_TRUE(v->windowTitle().contains("    ")) << "no grouping in the caption";
            QString count;
            for (const QString& f : ShownColumns(v))
                if (!TotalText(v, f).isEmpty()) {
                    count = TotalText(v, f);
                    break;
                }
            EXPECT_FALSE(count.isEmpty());
            EXPECT_EQ(text.count(count), 1) << count.toStdString();
            v->close();
            QApplication::processEvents();
        }
    }
}

}  // namespace summaryruns
