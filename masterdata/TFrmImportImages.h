#pragma once
// Bulk picture import of the goods list: many photos at once from files named by part number
// ("ABC-1.jpg" is the photo of ABC-1, "A.B.png" of A.B). Each file is stored as a goods photo
// is stored (on the file service when the account set names one, else in the row, refused from
// 50 KB on); the run log names every file with its outcome. A file that cannot reach the file
// service ends the run at that file. The goods cache's index, filter and filter switch, set
// aside while the run updates its rows, are given back however the run ends.

#include "foundation/forms/TBaseModalInputForm.h"

#include <QStringList>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TFrmImportImages : public TBaseModalInputForm {
    Q_OBJECT
public:
    explicit TFrmImportImages(QWidget* parent = nullptr);

    QWidget* WizardInfoPanel;
    QLabel* Label2;
    QPlainTextEdit* MemoImages;
    QPushButton* btnSelect;

    // The picture file dialog (several files; tests answer it): the chosen files in order.
    std::function<QStringList()> OnChoosePictures;
    // The owning list searches again after a run without the goods cache.
    std::function<void()> OnSearchAgain;

    // The whole import of the chosen files; may run several times while the window is open.
    void btnSelectClick();
    // The part number a file names: its name without folder and without the text from the
    // last ".".
    static QString PartNumberOfFile(const QString& AFileName);

private:
    // Stores one file; false when the file service could not be reached (the run ends).
    bool ImportFile(const QString& AFileName, bool AUploadField, bool ACache);
    void Log(const QString& ALine);
    void AppendToLastLine(const QString& AText);
};
