#pragma once
// The program signed in on a fresh account set with the stock-ins of the report examples
// (saved by the writer, posted by the posting dispatcher), and the operator's ways through a
// classified summary's dialog: opened from the menu, items ticked with the mouse and the
// space bar, the date grouping chosen with the keyboard, OK clicked.

#include "tests/reports/stockdocs/StockInReportFixture.h"

#include "foundation/language/ProgramFolder.h"
#include "platform/ini/TMemIniFile.h"
#include "reports/summaries/StockSummaries.h"
#include "reports/summaries/TFrmFavManage.h"

#include <QComboBox>
#include <QListWidget>
#include <QMenu>

namespace summarytest {

using namespace stockinreports;

class Summaries : public StockInReports {
protected:
    // Opens the dialog of the action from the 库存分析 menu and runs ABody on it while it is
    // shown; the dialog is cancelled afterwards when ABody left it open.
    void RunDialog(const QString& AAction, const std::function<void(TSummaryDialog*)>& ABody) {
        bool ran = false;
        WhenModal<TSummaryDialog>([&](TSummaryDialog* d) {
            ABody(d);
            ran = true;
            if (d->isVisible()) QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
        });
        ClickMenuItem("kcsjfx", AAction);
        EXPECT_TRUE(WaitFor([&] { return ran; }, 20000));
        QApplication::processEvents();
    }
    // A view of the member as its dialog's OK opens it for the ticked positions (presets
    // written first), its statement run.
    template <class T = TSummaryView>
    static T* OpenView(const TSummaryMember& M, const QList<int>& AGroups, const QList<int>& ASums, int ADateBy = 0) {
        WriteSummaryPresets(M, AGroups, ASums);
        QPointer<TBaseDataViewForm> form;
        ShowDataViewForm(M.CreateView, form, false);
        auto* v = qobject_cast<T*>(form.data());
        if (!v) return nullptr;
        v->FDateBy = ADateBy;
        v->FSumStr = SummarySumString(M, ASums);
        v->GroupStr = SummaryGroupString(M, AGroups, ADateBy);
        v->DoSearch();
        return v;
    }
    // Ticks or unticks an item: a click on it, then the space bar.
    static void Toggle(QListWidget* AList, int AIndex) {
        QListWidgetItem* item = AList->item(AIndex);
        AList->scrollToItem(item);
        QTest::mouseClick(AList->viewport(), Qt::LeftButton, {}, AList->visualItemRect(item).center());
        QTest::keyClick(AList, Qt::Key_Space);
    }
    static void Tick(QListWidget* AList, const QList<int>& AIndexes) {
        for (const int i : AIndexes)
            if (AList->item(i)->checkState() != Qt::Checked) Toggle(AList, i);
    }
    static void Untick(QListWidget* AList) {
        for (int i = 0; i < AList->count(); ++i)
            if (AList->item(i)->checkState() == Qt::Checked) Toggle(AList, i);
    }
    // 0 day, 1 month, 2 year, chosen with the arrow keys.
    static void DateBy(TSummaryDialog* d, int AIndex) {
        d->ComboBox1->setFocus();
        while (d->ComboBox1->currentIndex() < AIndex) QTest::keyClick(d->ComboBox1, Qt::Key_Down);
        while (d->ComboBox1->currentIndex() > AIndex) QTest::keyClick(d->ComboBox1, Qt::Key_Up);
    }
    static QStringList Texts(const QListWidget* AList, const QList<int>& AIndexes) {
        QStringList t;
        for (const int i : AIndexes) t << AList->item(i)->text();
        return t;
    }
    // Clicks an item of a dialog's pop-up menu with the mouse, the menu opened by its button.
    static void ClickMenu(QToolButton* AButton, QMenu* AMenu, QAction* AItem) {
        QTest::mouseClick(AButton, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return AMenu->isVisible(); }, 5000));
        QTest::mouseClick(AMenu, Qt::LeftButton, {}, AMenu->actionGeometry(AItem).center());
        QApplication::processEvents();
    }
    static QAction* Item(QMenu* AMenu, const QString& AName) {
        for (QAction* a : AMenu->actions())
            if (a->objectName() == AName) return a;
        return nullptr;
    }
    static QAction* ItemCaptioned(QMenu* AMenu, const QString& ACaption) {
        for (QAction* a : AMenu->actions())
            if (a->text() == ACaption) return a;
        return nullptr;
    }
    static QStringList Captions(QMenu* AMenu) {
        QStringList c;
        for (QAction* a : AMenu->actions()) c << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return c;
    }
    QString Layout(const QString& ASection, const QString& AKey) const {
        const TMemIniFile ini(GetExePath() + "ColWidth.ini");
        return ini.ReadString(ASection, AKey, "<none>");
    }
    void WriteLayout(const QString& ASection, const QString& AKey, const QString& AValue) {
        TMemIniFile ini(GetExePath() + "ColWidth.ini");
        ini.WriteString(ASection, AKey, AValue);
        ini.UpdateFile();
    }
    // The visible grid columns' fields, in grid order.
    static QStringList Shown(TBaseDataViewForm* v) {
        QStringList shown;
        for (int i = 0; i < v->DBGrid1->ColumnCount(); ++i)
            if (v->DBGrid1->Columns(i)->Visible()) shown << v->DBGrid1->Columns(i)->FieldName();
        return shown;
    }
    // "field|field|..." of every row from the values (not the display texts), sorted.
    static QStringList Values(TBaseDataViewForm* v, const QStringList& AFields) {
        QStringList rows;
        tarvik::data::TDataSet* ds = v->DataSource1();
        for (int r = 0; r < ds->RecordCount(); ++r) {
            const tarvik::data::TDataSet::TRecordScope s(*ds, r);
            QStringList cells;
            for (const QString& f : AFields) {
                const tarvik::data::TField& field = ds->FieldByName(f);
                cells << (field.DataType() == tarvik::data::TFieldType::Float ? QString::number(field.AsFloat())
                                                                              : field.AsString());
            }
            rows << cells.join('|');
        }
        rows.sort();
        return rows;
    }
};

}  // namespace summarytest
