#pragma once
// A lookup set is shared: a window may show it filtered (the warehouse window shows the
// positions of one warehouse in the position set itself). What the data module reads from it
// for everyone else (its caches while loading, the lists of titles, a code fetched on a miss)
// is read whole: the filter is off for the read and applied again afterwards, the window's
// grid hearing of it once and keeping its row. A set in the middle of an edit is left as it is.

#include "platform/data/DataSet.h"

class TUnfilteredRead {
public:
    explicit TUnfilteredRead(tarvik::data::TDataSet& ADataSet)
        : m_dataSet(ADataSet),
          m_switched(ADataSet.Active() && ADataSet.Filtered() &&
                     ADataSet.State() == tarvik::data::TDataSetState::Browse) {
        if (!m_switched) return;
        m_mark = m_dataSet.GetBookmark();
        m_dataSet.DisableControls();
        m_dataSet.SetFiltered(false);
    }
    ~TUnfilteredRead() {
        if (!m_switched) return;
        try {
            if (m_dataSet.Active() && m_dataSet.State() == tarvik::data::TDataSetState::Browse) {
                m_dataSet.SetFiltered(true);
                m_dataSet.GotoBookmark(m_mark);  // the window's row, when it is still there
            }
        } catch (...) {
            // The window's filter refused a row: the set stays unfiltered, which loses nothing.
        }
        m_dataSet.EnableControls();
    }
    TUnfilteredRead(const TUnfilteredRead&) = delete;
    TUnfilteredRead& operator=(const TUnfilteredRead&) = delete;

private:
    tarvik::data::TDataSet& m_dataSet;
    const bool m_switched;
    tarvik::data::TBookmark m_mark;
};
