#pragma once
// The edit to which a drop-down selector frame attaches itself; its text is a code, or a
// code, " - " and a description. The events other than the two hooks are raised by the
// selector frame.

#include <QLineEdit>
#include <QVariant>

#include <functional>
#include <vector>

class TSelectorEdit : public QLineEdit {
    Q_OBJECT
public:
    using TPrepareFilterEvent = std::function<void(QObject* Sender, QString& KeyFields, QVariant& KeyValues,
                                                   std::vector<quint8>& MatchTypes, std::vector<quint8>& Logic)>;

    explicit TSelectorEdit(QWidget* parent = nullptr);

    // The grid cell an in-place selector edit stands for.
    int Col = 0;
    int Row = 0;
    bool FUsePY = false;      // the selector also matches pinyin initials
    QWidget* FDBGrid = nullptr; // the selector's grid

    // The trimmed text, or the part before " - " when it has one.
    QString KeyText() const;

    std::function<void(QEvent* Message)> OnWndProc;
    std::function<void()> OnCMCancelMode;
    std::function<void(QObject* Sender)> OnEditButtonClick;
    std::function<void(QObject* Sender)> OnInit;
    TPrepareFilterEvent OnPrepareFilter;
    TPrepareFilterEvent OnPrepareLocate;
    std::function<void(QObject* Sender)> OnSetValue;
    std::function<void(QObject* Sender, bool& Valid)> OnValidData;

protected:
    bool event(QEvent* e) override;
};
