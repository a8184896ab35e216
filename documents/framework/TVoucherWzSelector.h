#pragma once
// The goods selector of the document framework's part-number edits: the goods member's list
// with the column titles and the shown columns that the edit's owner chooses (the line grid's
// titles and the price columns by the operator's rights and the document kind).

#include "masterdata/SelectorMembers.h"

#include <array>

class TVoucherWzSelector : public TFrameWzSelector {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 9;  // part number .. unit, purchase and selling price

    explicit TVoucherWzSelector(QWidget* AOwner) : TFrameWzSelector(AOwner) {}

    // A title that is not empty replaces the goods list's own; a hidden column is not shown.
    std::array<QString, ColumnCount> Titles;
    std::array<bool, ColumnCount> Shown{true, true, true, true, true, true, true, true, true};

protected:
    std::vector<TSelectorColumn> GridColumns() const override {
        std::vector<TSelectorColumn> columns = TFrameWzSelector::GridColumns();
        for (std::size_t i = 0; i < columns.size() && i < ColumnCount; ++i) {
            if (!Titles[i].isEmpty()) columns[i].Title = Titles[i];
            if (!Shown[i]) columns[i].Width = -1;
        }
        return columns;
    }
};
