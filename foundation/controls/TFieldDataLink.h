#pragma once
// The link between a data-bound control and one field of a data set: tells the control when
// the record moved or its values changed (also when an insert or edit begins), asks it for
// its value before the record is posted, and remembers whether the operator changed it.
//
// The link chains itself into the data set's AfterInsert, AfterEdit, AfterCancel and
// BeforePost events, keeping the handlers already set there: bind controls after the owner
// has set those events. Unbind (SetDataSet(nullptr)) before the data set goes.

#include "platform/data/DataSet.h"

#include <QString>

#include <functional>
#include <memory>

class TFieldDataLink {
public:
    TFieldDataLink() = default;
    ~TFieldDataLink();
    TFieldDataLink(const TFieldDataLink&) = delete;
    TFieldDataLink& operator=(const TFieldDataLink&) = delete;

    std::function<void()> OnDataChange; // show the field's value
    std::function<void()> OnUpdateData; // write the control's value into the field

    void SetDataSet(tarvik::data::TDataSet* ADataSet);
    tarvik::data::TDataSet* DataSet() const { return FDataSet; }
    void SetFieldName(const QString& AFieldName);
    const QString& FieldName() const { return FFieldName; }
    tarvik::data::TField* Field() const;

    bool Editing() const;
    // Puts the data set into edit state unless it is editing or inserting; false when it
    // has no record to edit.
    bool Edit();
    // The operator changed the control's value.
    void Modified() { FModified = true; }
    bool IsModified() const { return FModified; }
    // Writes the control's value when the operator changed it.
    void UpdateRecord();

private:
    void DataChange();

    tarvik::data::TDataSet* FDataSet = nullptr;
    QString FFieldName;
    int FObserver = 0;
    bool FModified = false;
    bool FEditing = false; // the link itself is putting the data set into edit state
    std::shared_ptr<TFieldDataLink*> FAlive;
};
