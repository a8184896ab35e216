#pragma once
// The update program's one window: the installed and the published version, the server
// choice, and the update procedure started by its button (TUpdater does the work).

#include "updater/TUpdater.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QStatusBar;
class TKeyComboBox;
class TMultilanguage;

class TFrmUpdate : public QWidget, private tarvik::updater::TUpdateView {
    Q_OBJECT
public:
    // Reads the versions at once (the automatic choice pings both servers first).
    explicit TFrmUpdate(tarvik::updater::TUpdaterParams params = {}, QWidget* parent = nullptr);
    ~TFrmUpdate() override;

    QMenuBar* MainMenu1;
    QAction* N1;
    QLabel* lbIntro;
    QLabel* Label1;
    QLabel* lbCurVersion;
    QLabel* Label2;
    QLabel* lbServerVer;
    QLabel* lbReport;
    QLabel* Label3;
    QLabel* lbServer;
    TKeyComboBox* cboServer;
    QProgressBar* ProgressBar1;
    QPushButton* btnUpdate;
    QPushButton* AbortButton;
    QStatusBar* StatusBar1;
    QLabel* StatusBar1Panel0;
    QLabel* StatusBar1Panel1;
    QStatusBar* StatusBar2;
    QLabel* StatusBar2Panel0;

    tarvik::updater::TUpdater& Updater() { return *updater_; }
    // Opens the change-log page (the desktop's browser by default).
    std::function<bool(const QString& address)> OpenAddress;

    void cboServerChange();
    void CheckVersions();
    bool DownloadFile(const QString& url, const QString& localFile, bool followRedirects);
    void btnUpdateClick();
    void Label3Click();
    void AbortButtonClick();
    void N1Click();
    // The interface language changed through the language menu.
    void LanguageChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowState(const QString& text) override;
    void ShowSpeed(const QString& text) override;
    void ShowActivity(const QString& text) override;
    void ShowVersions(const QString& installed, const QString& published) override;
    void ShowReport(const QString& text) override;
    void FitHeight();
    void SetProgressMaximum(int maximum) override;
    void SetProgress(int position) override;
    void ProcessMessages() override;
    bool AskRetry(const QString& text) override;
    void Notify(tarvik::updater::TNoticeKind kind, const QString& text) override;

    TMultilanguage* Multilanguage1;
    std::unique_ptr<tarvik::updater::TUpdater> updater_;
};
