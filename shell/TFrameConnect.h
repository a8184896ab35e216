#pragma once
// The connection frame: host, port, user, password and the database of one account set,
// with the list of the server's databases and the creation of a new account set from the
// creation script. The connection form, the chooser and the data manager reuse it.

#include "platform/mysql/MyConnection.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
struct TConnEntry;

class TFrameConnect : public QWidget {
    Q_OBJECT
public:
    explicit TFrameConnect(QWidget* parent = nullptr);

    QComboBox* cboHostName;
    QLineEdit* EdtPort;
    QLineEdit* EdtUserName;
    QLineEdit* EdtPassword;
    QComboBox* cboDatabaseName;
    QPushButton* BtnNewDatabase;
    tarvik::mysql::TMyConnection MyConnection1;

    // Fills the fields from stock.ini [Database] and lists the server's databases.
    void LoadSetting();
    // Connects without a database and lists the server's databases (system schemas left out).
    void GetDBList();
    // Writes the fields into stock.ini [Database]; false (with "PlsSelDB" unless silent) when
    // no database is chosen.
    bool ApplyUpdate(bool bSilent);
    // The fields as an account-set entry (password enciphered).
    TConnEntry Entry() const;
    // Reopens the frame's connection on the chosen database and checks its character set.
    QString SetDBCharSet();

    void cboDatabaseNameChange();
    // Opening the database list reads it again from the server (GetDBList).
    void cboDatabaseNameDropDown();
    void BtnNewDatabaseClick();

private:
    void OpenConnection(const QString& ADatabase);
    void UndoChoice();
    QString ScriptFileName() const;
    void RunCreationScript();
    bool FLoading = false;
};
