#pragma once
// The line grid's cell editor: a one-line edit over the current cell, with an ellipsis
// button or a drop-down pick list when the column asks for one, the column's password
// character, and the key routing of the line grid (navigation keys go to the grid).

#include "foundation/controls/ImpGridTypes.h"

#include <QLineEdit>

#include <memory>

class QProxyStyle;
class TImpStringgrid;
class TPopupListbox;

class TImpGridInplaceEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TImpGridInplaceEdit(TImpStringgrid* AGrid);
    ~TImpGridInplaceEdit() override;

    TImpStringgrid* Grid() const { return FGrid; }
    TEditStyle EditStyle() const { return FEditStyle; }
    bool ListVisible() const { return FListVisible; }
    TPopupListbox* PickListBox() const { return FPickList; }
    int ButtonWidth() const { return FButtonWidth; }
    QRect ButtonRect() const;
    QChar PasswordChar() const { return FPasswordChar; }

    // Loads the current cell: style and read-only state follow the current column.
    void UpdateContents();
    void OpenList();
    void CloseList(bool Accept);
    void ListMouseUp(Qt::MouseButton Button, const QPoint& Pos);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void SetEditStyle(TEditStyle Value);
    void SetPasswordChar(QChar Value);
    bool ListKey(QKeyEvent* e);
    void StopTracking();
    bool OverButton(const QPoint& p) const;

    TImpStringgrid* FGrid;
    int FButtonWidth;
    TPopupListbox* FPickList = nullptr;
    TEditStyle FEditStyle = TEditStyle::esEllipsis;
    bool FListVisible = false;
    bool FTracking = false;
    bool FPressed = false;
    QChar FPasswordChar;
    std::unique_ptr<QProxyStyle> FPasswordStyle;
};
