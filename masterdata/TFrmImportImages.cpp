/*
 * Takes the chosen files one by one through ImportFile, which finds the goods row by the file
 * name, stores the bytes on the file service or in table wz, and then brings the local cache file
 * and the cached goods row into line. The new picture is stored before the old service file is
 * deleted, so a failure in between leaves a surplus file, not a row without its picture. A guard
 * object holds the goods cache unfiltered for the length of the run.
 */
#include "masterdata/TFrmImportImages.h"

#include "datamodule/DM.h"
#include "datamodule/DMValidators.h"
#include "datamodule/files/CacheFiles.h"
#include "datamodule/files/FileServiceConfig.h"
#include "datamodule/files/GraphicExt.h"
#include "datamodule/files/HttpFileRoutines.h"
#include "datamodule/files/StoredFileMove.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/SqlText.h"
#include "foundation/common/WriteLog.h"
#include "foundation/language/Language.h"
#include "platform/data/Field.h"

#include <QFile>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace tfrm_import_images {

// In units of 1024 bytes, with the bound itself refused: 51199 bytes pass, 51200 do not. It
// applies only when the company data has no uploadurl column; a picture that falls back from the
// service to the row is not measured against it.
constexpr int kDatabaseLimitKB = 50;

// A file on the service that no row names any more; a failure only leaves it behind.
void DeleteServiceFile(const QString& AUrl) {
    // Lets callers pass a row's old address without asking whether it ever had one.
    if (AUrl.isEmpty()) return;
    try {
        DeleteUploadedFile(AUrl);
    } catch (const std::exception& e) {
        WriteLog("The file service kept " + AUrl + ": " + QString::fromUtf8(e.what()));
    }
}

// The goods cache's settings set aside for a run, given back when the run ends in any way.
class TCacheSettings {
public:
    // A null set makes the constructor and the destructor do nothing, so the caller can create the
    // object whether or not the cache is in use.
    explicit TCacheSettings(tarvik::data::TDataSet* ASet) : FSet(ASet) {
        if (!FSet) return;
        FSet->DisableControls();
        FIndexName = FSet->IndexName();
        FFilter = FSet->OnFilterRecord;
        FFiltered = FSet->Filtered();
        // Off for the run, so that goods the list's filter hides can be located and updated too.
        FSet->SetFiltered(false);
    }
    ~TCacheSettings() {
        if (!FSet) return;
        // An exception leaving a destructor would end the program, so it is dropped here.
        // EnableControls stands after the block and therefore still balances the DisableControls
        // of the constructor.
        try {
            FSet->SetIndexName(FIndexName);
            FSet->OnFilterRecord = FFilter;
            // A filter that was on is switched off and on again, so that it applies anew.
            if (FFiltered) {
                FSet->SetFiltered(false);
                FSet->SetFiltered(true);
            }
        } catch (...) {
        }
        FSet->EnableControls();
    }
    TCacheSettings(const TCacheSettings&) = delete;
    TCacheSettings& operator=(const TCacheSettings&) = delete;

private:
    tarvik::data::TDataSet* FSet;
    QString FIndexName;
    tarvik::data::TDataSet::TFilterRecordEvent FFilter;
    bool FFiltered = false;
};

} // namespace tfrm_import_images

TFrmImportImages::TFrmImportImages(QWidget* parent) : TBaseModalInputForm(parent) {
    setObjectName(QStringLiteral("FrmImportImages"));
    setWindowTitle(QStringLiteral("批量导入图片"));
    auto* layout = new QVBoxLayout(PanelClient);
    layout->setContentsMargins(0, 0, 0, 0);
    WizardInfoPanel = new QWidget(PanelClient);
    WizardInfoPanel->setObjectName(QStringLiteral("WizardInfoPanel"));
    auto* info = new QHBoxLayout(WizardInfoPanel);
    Label2 = new QLabel(QStringLiteral("    批量导入图片以物品代码作为文件名，文件格式支持 BMP JPG JPEG PNG GIF，选择文件时按"
                                       "shift或ctrl可以多选，可多次选择。"),
                        WizardInfoPanel);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    info->addWidget(Label2);
    layout->addWidget(WizardInfoPanel);
    MemoImages = new QPlainTextEdit(PanelClient);
    MemoImages->setObjectName(QStringLiteral("MemoImages"));
    MemoImages->setReadOnly(true);
    MemoImages->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoImages->setMinimumSize(480, 240);
    layout->addWidget(MemoImages, 1);
    auto* row = new QHBoxLayout;
    btnSelect = new QPushButton(QStringLiteral("选择(&S)..."), PanelClient);
    btnSelect->setObjectName(QStringLiteral("btnSelect"));
    // Otherwise Qt could make this the dialog's default button, and Enter would open the file
    // choice.
    btnSelect->setAutoDefault(false);
    row->addWidget(btnSelect);
    row->addStretch(1);
    layout->addLayout(row);
    connect(btnSelect, &QPushButton::clicked, this, [this] { btnSelectClick(); });
    btnHelp->hide();
    FormCreate();
}

QString TFrmImportImages::PartNumberOfFile(const QString& AFileName) {
    const QString name = QFileInfo(AFileName).fileName();
    // Only the last dot counts. A name such as ".png" gives an empty part number, which ImportFile
    // refuses; a name without a dot is taken whole.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

void TFrmImportImages::Log(const QString& ALine) { MemoImages->appendPlainText(ALine); }

// Relies on the file's own line being the last one in the log. That holds because ImportFile
// returns right after each further line it logs.
void TFrmImportImages::AppendToLastLine(const QString& AText) {
    QTextCursor c(MemoImages->document()->lastBlock());
    c.movePosition(QTextCursor::EndOfBlock);
    c.insertText(AText);
}

void TFrmImportImages::btnSelectClick() {
    QStringList files;
    if (OnChoosePictures) {
        files = OnChoosePictures();
    } else {
        files = QFileDialog::getOpenFileNames(this, QString(), QString(),
                                              QStringLiteral("*.bmp *.jpg *.jpeg *.png *.gif"));
    }
    if (files.isEmpty() || !DM) return;
    // Read once, so that the guard, ImportFile and the search at the end all go by the same
    // setting.
    const bool cache = bAutoCompletePartNumber;
    {
        tfrm_import_images::TCacheSettings settings(cache ? &DM->WzCDataSet : nullptr);
        const bool uploadField = DM->OurCompanyCDataSet.FindField(QStringLiteral("uploadurl")) != nullptr;
        for (const QString& file : files)
            if (!ImportFile(file, uploadField, cache)) break;
    }
    // Also runs when the loop broke off, since files before that point may already be stored.
    if (!cache && OnSearchAgain) OnSearchAgain();
}

// True means only that the run may go on: an unknown part number, an unreadable file, an oversized
// picture or a failed update concerns this file alone. The " ok" in the log marks success.
bool TFrmImportImages::ImportFile(const QString& AFileName, bool AUploadField, bool ACache) {
    Log(QDir::toNativeSeparators(AFileName) + QStringLiteral(" ..."));
    RecWZ goods;
    const QString named = PartNumberOfFile(AFileName);
    if (named.isEmpty() || !IsValidPartNumber(*DM, named, goods)) {
        Log(GetLangString(QStringLiteral("fkPartnumberError")));
        return true;
    }
    // The number from the goods record is preferred to the file name's, as it becomes the key of
    // the updates and of the cache lookup.
    const QString part = goods.PartNumber.isEmpty() ? named : goods.PartNumber;
    QFile f(AFileName);
    if (!f.open(QIODevice::ReadOnly)) {
        Log(f.errorString());
        return true;
    }
    const QByteArray bytes = f.readAll();
    f.close();
    const qint64 size = bytes.size();
    const QString where = KeyCondition(GoodsPhotoTable, part);
    // Must be read before the update overwrites the column; the old service file is deleted by
    // this address at the end.
    const QVariant stored = DM->GetFieldValue(QStringLiteral("wz"), QStringLiteral("photograph_url"), where);
    const QString oldUrl = stored.isValid() && !stored.isNull() ? stored.toString() : QString();

    QString md5, url;
    if (AUploadField) {
        const double megabytes = double(size) / 1024 / 1024;
        // The limit itself is refused: with a limit of 2, a file of 2097152 bytes is too big.
        if (megabytes >= UploadLimitMB()) {
            Log(FormatLangText(GetLangString(QStringLiteral("BigPicUpload")), {megabytes, UploadLimitMB()}));
            return true;
        }
        if (!UploadUrl().isEmpty()) {
            QString reply;
            try {
                // The extension is worked out from the content; the name of the file on disk plays
                // no part.
                reply = HttpUploadBytes(UploadUrl(), bytes, QStringLiteral("1.") + GetGraphicExt(bytes));
            } catch (const std::exception& e) {
                // The service cannot be reached: the run ends at this file.
                Log(QString::fromUtf8(e.what()));
                return false;
            }
            QString address = GetJSONValue(reply, QStringLiteral("cFileUrl"));
            // The row names the address only when the service gives these bytes back.
            if (!address.isEmpty() && !DownloadUrl().isEmpty()) {
                QByteArray body;
                if (!HttpGetBytes(DownloadUrl() + address, body) || body != bytes) {
                    WriteLog("The photo of " + part + " goes into the database: the service does not give it back");
                    tfrm_import_images::DeleteServiceFile(address);
                    // The cleared address sends the picture to the database branch below. Without
                    // a download address this comparison is skipped and the service's answer is
                    // taken as it is.
                    address.clear();
                }
            }
            if (!address.isEmpty()) {
                // One statement sets the address and empties the picture columns, so the row never
                // names two places at once.
                if (!DM->ExecSQL(QStringLiteral("update wz set photograph=null,photograph_md5=null,photograph_url=\"%1\","
                                                "photograph_size=%2 where %3")
                                     .arg(EscapeSQLStr(address), QString::number(size), where),
                                 false)) {
                    // No row names the new upload, so it is removed again; the row and its
                    // previous file stay.
                    tfrm_import_images::DeleteServiceFile(address);
                    return true;
                }
                url = address;
                WriteWholeFile(CacheFileName(address), bytes);
            }
        }
    } else if (double(size) / 1024 >= tfrm_import_images::kDatabaseLimitKB) {
        Log(FormatLangText(GetLangString(QStringLiteral("BigPic")), {double(size) / 1024, tfrm_import_images::kDatabaseLimitKB}));
        return true;
    }
    // An empty url means that the row has not been updated yet: there is no uploadurl column, no
    // upload address, or no usable address from the service.
    if (url.isEmpty()) {
        // Without an address from the service the picture goes into the row, whatever its size.
        if (!DM->ExecSQL(QStringLiteral("update wz set photograph=0x%1,photograph_md5=md5(photograph),"
                                        "photograph_url=null,photograph_size=%2 where %3")
                             .arg(QString::fromLatin1(bytes.toHex()), QString::number(size), where),
                         false))
            return true;
        // Read back from the row, so that the cache file bears exactly the digest the database
        // holds.
        const QVariant digest = DM->GetFieldValue(QStringLiteral("wz"), QStringLiteral("photograph_md5"), where);
        md5 = digest.isValid() && !digest.isNull() ? digest.toString() : QString();
        if (!md5.isEmpty()) WriteWholeFile(CacheFileName(md5), bytes);
    }
    // The previous file goes only once the new picture is stored.
    if (AUploadField && oldUrl != url) tfrm_import_images::DeleteServiceFile(oldUrl);
    if (ACache) {
        tarvik::data::TClientDataSet& set = DM->WzCDataSet;
        if (set.Active() && set.Locate(QStringLiteral("PartNumber"), {part}, {})) {
            tarvik::data::TField* fmd5 = set.FindField(QStringLiteral("photograph_md5"));
            tarvik::data::TField* furl = set.FindField(QStringLiteral("photograph_url"));
            if (fmd5 && furl) {
                set.Edit();
                // At most one of the two is filled; writing both clears what the previous picture
                // left in the other column.
                fmd5->SetAsString(md5);
                furl->SetAsString(url);
                set.Post();
                DM->OnParseWzRecord(set);
            }
        }
    }
    AppendToLastLine(QStringLiteral(" ok"));
    return true;
}
