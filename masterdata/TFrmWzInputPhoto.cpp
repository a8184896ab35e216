// The goods dialog's photo: the picture area beside the first fields of the common page, the
// stored photo shown when an item is opened, and its save once the item is committed. The
// picture routine is the one of the employee dialog (TPhotoArea): a stored photo is removed
// only by Clear, an upload names the row only once the service gives the same bytes back, and
// the previous file on the service is deleted only after the new photo is stored.

#include "masterdata/TFrmWzInput.h"

#include "datamodule/DM.h"
#include "datamodule/files/StoredFileMove.h"
#include "masterdata/TPhotoArea.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

using tarvik::data::TDataSet;
using tarvik::data::TDataSetState;
using tarvik::data::TField;

void TFrmWzInput::CreatePhotoArea(QGridLayout* AGrid) {
    auto* label = new QLabel(QStringLiteral("照片"), TabSheetCommon);
    label->setObjectName(QStringLiteral("lbPhoto"));
    PhotoArea = new TPhotoArea(TabSheetCommon);
    PhotoArea->ScrollBox1->setMinimumSize(180, 180);
    auto* box = new QVBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(label);
    box->addWidget(PhotoArea, 1);
    // Beside the first rows: code and name down to the pick mode.
    AGrid->addLayout(box, 0, 4, 11, 1);
    // A camera picture is named after the code being typed.
    connect(DBEdit1, &QLineEdit::textChanged, PhotoArea,
            [this](const QString& AText) { PhotoArea->CameraKey = AText.trimmed(); });
    // The photo talks to the file service: stored under the committed number, after the row.
    AddSaveStep({QStringLiteral("SavePicToTable"),
                 [this] {
                     SavePicToTable();
                     return true;
                 },
                 true});
}

void TFrmWzInput::LoadPhoto() {
    PhotoArea->CameraKey = FNewPartNumber;
    if (!FDataSet || FDataSet->State() == TDataSetState::Insert || FSavePartNumber.isEmpty()) return;
    const TField* md5 = FDataSet->FindField(QStringLiteral("photograph_md5"));
    const TField* url = FDataSet->FindField(QStringLiteral("photograph_url"));
    if (!md5 || !url) return;
    PhotoArea->LoadStored(GoodsPhotoTable, FSavePartNumber, md5->AsString(), url->AsString());
}

bool TFrmWzInput::SavePicToTable() {
    if (!PhotoArea || !FDataSet || !DM) return false;
    PhotoArea->SavePicToTable(GoodsPhotoTable, FNewPartNumber, FDataSet);
    // The list's row now names the stored photo; the goods cache takes the same.
    const TField* key = FDataSet->FindField(QStringLiteral("PartNumber"));
    const TField* md5 = FDataSet->FindField(QStringLiteral("photograph_md5"));
    const TField* url = FDataSet->FindField(QStringLiteral("photograph_url"));
    if (!key || !md5 || !url || key->AsString().compare(FNewPartNumber, Qt::CaseInsensitive) != 0) return false;
    TDM::TClientDataSet& cache = DM->WzCDataSet;
    if (!cache.Active()) return false;
    if (&cache != FDataSet) {
        if (!cache.Locate(QStringLiteral("PartNumber"), {FNewPartNumber}, {})) return false;
        TField* cachedMd5 = cache.FindField(QStringLiteral("photograph_md5"));
        TField* cachedUrl = cache.FindField(QStringLiteral("photograph_url"));
        if (!cachedMd5 || !cachedUrl) return false;
        if (cachedMd5->AsString() == md5->AsString() && cachedUrl->AsString() == url->AsString()) return false;
        cache.Edit();
        cachedMd5->SetAsString(md5->AsString());
        cachedUrl->SetAsString(url->AsString());
        cache.Post();
    }
    DM->OnParseWzRecord(cache);
    return false;
}
