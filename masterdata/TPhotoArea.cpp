/*
 * Shows one picture in a scroll area, lets the operator replace or remove it, and later stores the
 * outcome in a table row or as a file on the service. The full-size image, its encoded bytes and
 * the name of its local file are set together; the label only gets a copy fitted to the view. Two
 * flags carry the operator's wish from the buttons to the save, one for a new picture and one for
 * a cleared one, and loading a stored photo sets neither. The save turns them into at most one
 * update of the row, and only then deletes the replaced service file and updates the cached
 * record.
 */
#include "masterdata/TPhotoArea.h"

#include "datamodule/DM.h"
#include "datamodule/files/CacheFiles.h"
#include "datamodule/files/FileServiceConfig.h"
#include "datamodule/files/GraphicExt.h"
#include "datamodule/files/HttpFileRoutines.h"
#include "datamodule/files/Photograph.h"
#include "datamodule/files/ShellRoutines.h"
#include "datamodule/files/StoredFileMove.h"
#include "foundation/common/DateGuid.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/SqlText.h"
#include "foundation/common/WriteLog.h"
#include "foundation/forms/TFrmCamera.h"
#include "foundation/forms/TImageList.h"
#include "foundation/controls/TVideoCapture.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/data/Field.h"
#include "platform/ui/MessageBox.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

namespace {

QToolButton* PictureButton(QWidget* parent, QLayout* layout, const char* name, const char* hint, const char* glyph) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(QString::fromUtf8(hint));
    b->setAutoRaise(true);
    LoadGlyph(b, QLatin1String(glyph));
    // Without a glyph the button would be blank, so the hint text takes its place.
    if (b->icon().isNull()) b->setText(QString::fromUtf8(hint));
    layout->addWidget(b);
    return b;
}

void Warn(QWidget* parent, const QString& text) { MessageBox(parent, text, TMsgCaption::Information, TMsgIcon::Warning); }

// A file on the service that no row names any more; a failure only leaves it behind.
void DeleteServiceFile(const QString& AUrl) {
    if (AUrl.isEmpty()) return;
    try {
        DeleteUploadedFile(AUrl);
    } catch (const std::exception& e) {
        // The exception ends here because the row does not name this file any more, or never did:
        // a leftover file must not turn the caller's result around.
        WriteLog("The file service kept " + AUrl + ": " + QString::fromUtf8(e.what()));
    }
}

// Brings the cached record in line with the row just written. The data set's cursor moves to the
// key when it stands on another record; an inactive set, an unknown key or a missing field leaves
// the cache as it is.
void SetCached(tarvik::data::TDataSet* ACached, const TStoredFileTable& T, const QString& AKey, const QString& AMd5,
               const QString& AUrl) {
    if (!ACached || !ACached->Active()) return;
    tarvik::data::TField* key = ACached->FindField(T.KeyField);
    if (!key || key->AsString().compare(AKey, Qt::CaseInsensitive) != 0)
        if (!ACached->Locate(T.KeyField, {AKey}, {})) return;
    tarvik::data::TField* md5 = ACached->FindField(T.Md5);
    tarvik::data::TField* url = ACached->FindField(T.Url);
    // Both fields are checked before Edit, so the data set is not left in edit state by an early
    // return.
    if (!md5 || !url) return;
    ACached->Edit();
    md5->SetAsString(AMd5);
    url->SetAsString(AUrl);
    ACached->Post();
}

} // namespace

TPhotoArea::TPhotoArea(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PhotoArea"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setAlignment(Qt::AlignCenter);
    ScrollBox1->setMinimumSize(160, 120);
    // The label is made without a parent because setWidget below hands it to the scroll area,
    // which then owns it.
    ImageInput = new QLabel;
    ImageInput->setObjectName(QStringLiteral("ImageInput"));
    ImageInput->setAlignment(Qt::AlignCenter);
    // A QLabel has no clicked signal; the filter catches the mouse release instead.
    ImageInput->installEventFilter(this);
    ScrollBox1->setWidget(ImageInput);
    layout->addWidget(ScrollBox1, 1);
    auto* buttons = new QHBoxLayout;
    SpeedButton1 = PictureButton(this, buttons, "SpeedButton1", "打开", "FolderOpen");
    SpeedButton2 = PictureButton(this, buttons, "SpeedButton2", "复制", "Copy");
    SpeedButton3 = PictureButton(this, buttons, "SpeedButton3", "粘贴", "Paste");
    SpeedButton4 = PictureButton(this, buttons, "SpeedButton4", "清除", "Delete");
    SpeedButton5 = PictureButton(this, buttons, "SpeedButton5", "拍照", "Camra");
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(SpeedButton1, &QToolButton::clicked, this, &TPhotoArea::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TPhotoArea::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TPhotoArea::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TPhotoArea::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TPhotoArea::SpeedButton5Click);
}

QString TPhotoArea::CameraFileName(const QString& AKey) {
    QString base = AKey;
    // Separators are replaced first, then the double dots: "A/B:7" gives "A_B_7.jpg" and "../x"
    // gives "__x.jpg". A key that is blank after this becomes "photo.jpg".
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')}) base.replace(c, QLatin1Char('_'));
    while (base.contains(QLatin1String(".."))) base.replace(QLatin1String(".."), QLatin1String("_"));
    if (base.trimmed().isEmpty()) base = QStringLiteral("photo");
    return GetCachePath() + base + QStringLiteral(".jpg");
}

// Sets image, bytes and file name as one unit, since the save writes the bytes while the screen
// shows the image. The two flags are left to the callers: only they know whether the picture is
// the operator's or the stored one.
void TPhotoArea::SetPicture(const QImage& APicture, const QByteArray& ABytes, const QString& AHint) {
    FPicture = APicture;
    FBytes = ABytes;
    FHint = AHint;
    ImageInput->setToolTip(AHint);
    ShowPicture();
}

void TPhotoArea::ShowPicture() {
    if (FPicture.isNull()) {
        ImageInput->clear();
        // The scroll area does not size its widget by itself, so the label is resized by hand here
        // and below; at zero size an empty area also offers nothing to click.
        ImageInput->resize(0, 0);
        return;
    }
    // Scaling starts from the full picture each time, so repeated resizing loses no quality. An
    // empty fitted size shows the picture unscaled.
    const QSize fitted = FitImageToParent(FPicture.size(), ScrollBox1->viewport()->size());
    const QImage shown =
        fitted.isEmpty() ? FPicture : FPicture.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    ImageInput->setPixmap(QPixmap::fromImage(shown));
    ImageInput->resize(shown.size());
}

void TPhotoArea::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    ShowPicture();
}

void TPhotoArea::LoadStored(const TStoredFileTable& ATable, const QString& AKeyValue, const QString& AMd5,
                            const QString& AUrl) {
    if (AMd5.isEmpty() && AUrl.isEmpty()) return;
    TPictureTarget target;
    target.Control = ImageInput;
    target.Show = [](const QImage&, const QString&) {};  // shown below, with its bytes kept
    QString fileName;
    LoadPhotograph(ATable.Table, ATable.KeyField, AKeyValue, AMd5, AUrl, &target, fileName);
    QByteArray bytes;
    // A photo that cannot be fetched or read leaves the area and both flags untouched, which makes
    // a later save keep the stored photo.
    if (fileName.isEmpty() || !ReadWholeFile(fileName, bytes)) return;
    // The start offset is where the picture's data begins; whatever precedes it is cut off before
    // the bytes are kept.
    qsizetype start = 0;
    GetGraphicExt(bytes, &start);
    const QImage picture = PictureFromBytes(bytes);
    if (!picture.isNull()) SetPicture(picture, bytes.mid(start), fileName);
}

// Reads and decodes before anything is changed, so a missing, unreadable or undecodable file
// leaves the present picture and flags alone. An empty name, as from a cancelled dialog, ends the
// same way.
bool TPhotoArea::LoadFile(const QString& AFileName) {
    QByteArray bytes;
    if (AFileName.isEmpty() || !ReadWholeFile(AFileName, bytes)) return false;
    const QImage picture = QImage::fromData(bytes);
    if (picture.isNull()) return false;
    // The picture is new: it is stored in its own format, and it names no file of its own.
    SetPicture(picture, bytes, QString());
    FImgChanged = true;
    FCleared = false;
    return true;
}

void TPhotoArea::SpeedButton1Click() {
    const QString file = OnChoosePicture ? OnChoosePicture()
                                         : QFileDialog::getOpenFileName(this, QString(), QString(),
                                                                        QStringLiteral("*.bmp *.jpg *.jpeg *.png *.gif"));
    LoadFile(file);
}

void TPhotoArea::SpeedButton2Click() {
    // The clipboard gets the picture in full size, not the scaled copy on the label.
    if (!FPicture.isNull()) QGuiApplication::clipboard()->setImage(FPicture);
}

void TPhotoArea::SpeedButton3Click() {
    const QImage picture = QGuiApplication::clipboard()->image();
    if (picture.isNull()) return;
    // The clipboard hands over a decoded image without file bytes, so it is encoded here as PNG,
    // which is lossless, to have something to store.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    SetPicture(picture, bytes, QString());
    FImgChanged = true;
    FCleared = false;
}

void TPhotoArea::SpeedButton4Click() {
    SetPicture(QImage(), QByteArray(), QString());
    // The flags exclude each other and the last action wins: opening a file and then clearing it
    // is saved as a clearing, and a picture opened after a clearing is saved as a new picture.
    FImgChanged = false;
    FCleared = true;
}

void TPhotoArea::SpeedButton5Click() {
    TFrmCamera camera(window());
    if (!camera.HasCamera()) {
        MessageBox(this, GetLangString(QStringLiteral("NoCamera")), TMsgCaption::Information, TMsgIcon::Information);
        return;
    }
    if (camera.exec() != QDialog::Accepted) return;
    const QString file = CameraFileName(CameraKey);
    QString error;
    // The shot goes through a file in the cache folder, so LoadFile below takes it like an opened
    // picture: the JPEG bytes are kept as written and the picture counts as new.
    if (!camera.RaCameraEye1->SaveJpeg(file, 80, &error)) {
        Warn(this, FormatLangText(GetLangString(QStringLiteral("CameraSaveFailed")), {error}));
        return;
    }
    LoadFile(file);
}

void TPhotoArea::ImageInputClick() {
    if (FPicture.isNull()) return;
    QString file = FHint;
    // Only a stored photo has a local file to show. One opened, pasted or taken here gets its
    // bytes written to a fresh file in the cache folder first.
    if (file.isEmpty()) {
        file = GetCachePath() + NewGUIDStr();
        if (!WriteWholeFile(file, FBytes)) return;
    }
    ShowImageFullScreen(file);
}

bool TPhotoArea::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed: it still goes on to the base class afterwards.
    if (watched == ImageInput && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        ImageInputClick();
    return QWidget::eventFilter(watched, event);
}

// The row must already exist, as the photo is written with updates only. The steps keep one order:
// note the old address, update the row, then delete the old file, so a failed update never leaves
// the row naming a deleted file.
bool TPhotoArea::SavePicToTable(const TStoredFileTable& T, const QString& AKey, tarvik::data::TDataSet* ACached) {
    if (!DM) return false;
    const QString where = KeyCondition(T, AKey);
    const QVariant stored = DM->GetFieldValue(T.Table, T.Url, where);
    if (!stored.isValid()) return false;  // the row cannot be read: nothing is touched
    const QString oldUrl = stored.isNull() ? QString() : stored.toString();
    if (FPicture.isNull()) {
        // Only a picture the operator cleared removes the stored photo: one that could not
        // be fetched for showing is still stored.
        if (!FCleared) return true;
        if (!DM->ExecSQL(QStringLiteral("update %1 set %2=NULL,%3=NULL,%4=NULL,%5=0 where %6")
                             .arg(T.Table, T.Body, T.Md5, T.Url, T.Size, where),
                         false))
            return false;
        DeleteServiceFile(oldUrl);
        SetCached(ACached, T, AKey, QString(), QString());
        // Resetting the flag keeps a second save from clearing the row again.
        FCleared = false;
        return true;
    }
    if (!FImgChanged) return true;
    const qint64 size = FBytes.size();
    // Whether the account data has this field decides which size limit applies: the upload limit
    // in megabytes, or 50 KB for a picture kept in the row.
    const bool uploadField = DM->OurCompanyCDataSet.FindField(QStringLiteral("uploadurl")) != nullptr;
    QString md5, url;
    if (uploadField) {
        const double megabytes = double(size) / 1024 / 1024;
        if (megabytes >= UploadLimitMB()) {
            Warn(this, FormatLangText(GetLangString(QStringLiteral("BigPicUpload")), {megabytes, UploadLimitMB()}));
            return false;
        }
        // No service address leaves both address and error empty, and the picture goes into the
        // row silently. A failed upload fills the error, which is logged, and the picture takes
        // the same way.
        QString error;
        const QString address = UploadUrl().isEmpty()
                                    ? QString()
                                    : UploadVerified(FBytes, QStringLiteral("1.") + GetGraphicExt(FBytes), error);
        if (!address.isEmpty()) {
            if (!DM->ExecSQL(QStringLiteral("update %1 set %2=null,%3=null,%4=\"%5\",%6=%7 where %8")
                                 .arg(T.Table, T.Body, T.Md5, T.Url, EscapeSQLStr(address), T.Size,
                                      QString::number(size), where),
                             false)) {
                // The upload succeeded but the row does not name it, so the new file is removed
                // again; the old one is still in use.
                DeleteServiceFile(address);
                return false;
            }
            url = address;
            WriteWholeFile(CacheFileName(address), FBytes);
        } else if (!error.isEmpty()) {
            WriteLog("The photo of " + AKey + " goes into the database: " + error);
        }
    } else if (double(size) / 1024 >= 50) {
        // The limit itself is refused: 51200 bytes are exactly 50 KB and fail, 51199 bytes pass.
        Warn(this, FormatLangText(GetLangString(QStringLiteral("BigPic")), {double(size) / 1024, 50}));
        return false;
    }
    // In the statement below the body must be assigned before the digest: MySQL works through the
    // assignments from left to right, so md5 sees the new body.
    if (url.isEmpty()) {
        // Without an address from the service the picture goes into the row, whatever its size.
        if (!DM->ExecSQL(QStringLiteral("update %1 set %2=0x%3,%4=md5(%2),%5=null,%6=%7 where %8")
                             .arg(T.Table, T.Body, QString::fromLatin1(FBytes.toHex()), T.Md5, T.Url, T.Size,
                                  QString::number(size), where),
                         false))
            return false;
        // The digest was computed by the database, so it is read back; it names the cache file and
        // goes into the cached record.
        const QVariant digest = DM->GetFieldValue(T.Table, T.Md5, where);
        md5 = digest.isValid() && !digest.isNull() ? digest.toString() : QString();
        if (!md5.isEmpty()) WriteWholeFile(CacheFileName(md5), FBytes);
    }
    // The same address means the file is still in use and has to stay. A picture now kept in the
    // row has no address, so an earlier service file goes.
    if (oldUrl != url) DeleteServiceFile(oldUrl);
    SetCached(ACached, T, AKey, md5, url);
    FImgChanged = false;
    return true;
}
