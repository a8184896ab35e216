#pragma once
// The drop-down pick list of the line grid's cell editor: a top-level list shown without
// taking the focus, with incremental search by typed characters.

#include <QListWidget>

#include <functional>

class TImpGridInplaceEdit;

class TPopupListbox : public QListWidget {
    Q_OBJECT
public:
    explicit TPopupListbox(TImpGridInplaceEdit* AEditor);

    // Milliseconds of a steady clock; tests may replace it.
    std::function<qint64()> TickCount;

    QString SearchText() const { return FSearchText; }
    // Keys the cell editor passes on while the list is open.
    void KeyFromEditor(QKeyEvent* e);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    TImpGridInplaceEdit* FEditor;
    QString FSearchText;
    qint64 FSearchTickCount = 0;
};
