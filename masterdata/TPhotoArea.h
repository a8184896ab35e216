#pragma once
// The photo of a master record (an employee, a goods item) in its dialog: the picture with the
// buttons to open a picture file, copy, paste, clear and take one with the camera; a click on
// the picture opens it in the desktop's picture viewer. SavePicToTable stores what the
// operator did with it after the record itself was written:
//  - a cleared picture removes the stored photo (and its file on the file service);
//  - a new picture is stored on the file service when the account set names one (an upload
//    that is fetched back and compared before the row names it), else in the row itself
//    (refused from 50 KB on); only then is the previous file deleted on the service;
//  - anything else, also a stored photo that could not be fetched for showing, leaves the
//    stored photo as it is. Any failure leaves the previous photo.

#include <QByteArray>
#include <QImage>
#include <QWidget>

#include <functional>

class QLabel;
class QScrollArea;
class QToolButton;
struct TStoredFileTable;
namespace tarvik::data {
class TDataSet;
}

class TPhotoArea : public QWidget {
    Q_OBJECT
public:
    explicit TPhotoArea(QWidget* parent = nullptr);

    QScrollArea* ScrollBox1;
    QLabel* ImageInput;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5;

    // The picture file dialog (tests answer it): the chosen file, empty when cancelled.
    std::function<QString()> OnChoosePicture;
    // The key the camera's picture is named after in the cache folder.
    QString CameraKey;

    // Shows the stored photo of the row (nothing when it has none).
    void LoadStored(const TStoredFileTable& ATable, const QString& AKeyValue, const QString& AMd5, const QString& AUrl);
    bool HasPicture() const { return !FPicture.isNull(); }
    const QImage& Picture() const { return FPicture; }
    // The local file the picture came from (the hint); empty for one made in the dialog.
    QString PictureFile() const { return FHint; }
    bool ImgChanged() const { return FImgChanged; }

    void SpeedButton1Click();  // open a picture file
    void SpeedButton2Click();  // copy
    void SpeedButton3Click();  // paste
    void SpeedButton4Click();  // clear
    void SpeedButton5Click();  // camera
    void ImageInputClick();

    // Stores the photo of the row ATable.KeyField = AKeyValue as described above and sets the
    // digest and address of the data set's current row (the cached record) to what was
    // stored. False when something was refused or failed (the stored photo is then unchanged).
    bool SavePicToTable(const TStoredFileTable& ATable, const QString& AKeyValue, tarvik::data::TDataSet* ACached);

    // The camera picture's file in the cache folder: the key reduced to a plain file name
    // (no separators, no "..") with ".jpg".
    static QString CameraFileName(const QString& AKey);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void SetPicture(const QImage& APicture, const QByteArray& ABytes, const QString& AHint);
    void ShowPicture();
    bool LoadFile(const QString& AFileName);

    QImage FPicture;
    QByteArray FBytes;  // the picture in its own format
    QString FHint;
    bool FImgChanged = false;
    bool FCleared = false;
};
