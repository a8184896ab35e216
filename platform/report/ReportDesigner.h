#pragma once
// The modal template designer: a tree of the page, its bands and their objects, a property
// table for the selected item, the data sets' fields and the function list, and a live
// preview of the first page. Saving writes the report's own file.

#include <QDialog>

class QLabel;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarvik::report {

class Report;

class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    explicit ReportDesigner(Report& report, QWidget* parent = nullptr);

private:
    struct Selection {
        int band = -1;    // -1: the page
        int object = -1;  // -1: the band itself
    };

    QWidget* BuildToolBar();
    QWidget* BuildSidePanel();
    void FillStructure(Selection select);
    void FillProperties();
    void PropertyEdited(int row, int column);
    void AddBand(int type);
    void AddObject(int type);
    void DeleteSelected();
    void MoveSelected(int step);  // the selected band: -1 up, 1 down
    void Save();
    void UpdatePreview();
    Selection Selected() const;

    Report& m_report;
    QTreeWidget* m_structure = nullptr;
    QTableWidget* m_properties = nullptr;
    QLabel* m_declaration = nullptr;
    QLabel* m_preview = nullptr;
    bool m_filling = false;
};

} // namespace tarvik::report
