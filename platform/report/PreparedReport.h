#pragma once
// A prepared report: its pages with every object placed on the page and every expression
// already evaluated. Preview, printing and PDF export draw these pages and evaluate nothing.

#include "platform/report/ReportTemplate.h"

#include <QImage>
#include <QStringList>
#include <vector>

namespace tarvik::report {

// One line of a text the engine laid out itself: its top and height within the object (mm).
struct PreparedLine {
    QString text;
    double top = 0;
    double height = 0;
};

struct PreparedItem {
    ReportObject object;  // position on the page (mm) and the text as evaluated
    QImage picture;       // pictures and OLE objects
    bool checked = false; // check boxes
    // Cross tab cells: the cell stands in the table's column header row, which is printed
    // again above the rows that continue on a new page; `crossTab` tells the tables of one
    // band apart (the object's place in its band).
    bool columnHeader = false;
    int crossTab = -1;
    // Charts: the category of each point and each series' values by category.
    QStringList categories;
    std::vector<std::vector<double>> series;
    // A growing, shrinking or split text: the lines as laid out, drawn where they stand
    // (object.text holds them joined by line breaks). Empty for every other object.
    std::vector<PreparedLine> lines;
    // The printed band the item belongs to: its number in printing order over the whole
    // report (the items of one band printing share it) and the band's kind. The data
    // exports make one table row of each printed band.
    int band = -1;
    BandType bandType = BandType::MasterData;
};

struct PreparedPage {
    double width = 210, height = 297;
    bool landscape = false;
    std::vector<PreparedItem> items;

    bool Contains(const QString& text) const;
};

struct PreparedReport {
    std::vector<PreparedPage> pages;
};

} // namespace tarvik::report
