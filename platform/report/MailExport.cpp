/*
 * Sends a report file over SMTP through libcurl and supplies the dialog and storage hooks for its
 * settings. Loading and saving go through one process-wide pair of functions that the program
 * installs. The dialog edits a settings object in place, which can then be saved or sent. Sending
 * turns that object into an envelope, headers and a two-part message, and returns failures as
 * text. Dialog and sender split the recipients with the same helper, so they agree on what counts
 * as one.
 */
#include "platform/report/MailExport.h"

#include "platform/report/ReportTexts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QUuid>
#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace tarvik::report {

namespace {

struct Store {
    std::function<MailSettings()> load;
    std::function<void(const MailSettings&)> save;
};

// The static is built on the first call, so the store can be used at any point of program start.
// Until functions are installed both members are empty, which the load and save functions test
// for.
Store& MailStore()
{
    static Store store;
    return store;
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// A header value that may hold any character, encoded as the mail headers allow.
QByteArray HeaderText(const QString& text)
{
    // Control characters count as not ASCII here, so a line break in the text ends up inside the
    // base64 and cannot end the header line.
    bool ascii = true;
    for (const QChar c : text)
        if (c.unicode() >= 0x80 || c.unicode() < 0x20)
            ascii = false;
    // For example "Grün" becomes "=?UTF-8?B?R3LDvG4=?=", while "Report 5" stays as it is.
    return ascii ? text.toLatin1() : "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

// Blank parts are dropped, so "a; ,b," gives "a" and "b", and a lone ";" gives an empty list.
QStringList Addresses(const QString& list)
{
    QStringList addresses;
    for (const QString& part : list.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            addresses << part.trimmed();
    return addresses;
}

// The server's first refusing reply (a 4xx or 5xx line), the reason a message was not sent.
int Debug(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    auto& refusal = *static_cast<QString*>(user);
    if (type == CURLINFO_HEADER_IN && refusal.isEmpty()) {
        // libcurl's data is not zero-terminated, so the size has to go along.
        const QString line = QString::fromUtf8(data, static_cast<qsizetype>(size)).trimmed();
        // "550 no such user" is kept, "250 OK" is passed over. Once a refusal is stored, the
        // isEmpty() test above keeps later replies from replacing it.
        if (line.size() >= 3 && (line[0] == QLatin1Char('4') || line[0] == QLatin1Char('5')) && line[1].isDigit() &&
            line[2].isDigit())
            refusal = line;
    }
    return 0;
}

} // namespace

void SetMailSettingsStore(std::function<MailSettings()> load, std::function<void(const MailSettings&)> save)
{
    MailStore() = {std::move(load), std::move(save)};
}

MailSettings LoadMailSettings()
{
    const Store& store = MailStore();
    // Without a load function the caller gets the defaults of MailSettings, such as port 25.
    return store.load ? store.load() : MailSettings();
}

void SaveMailSettings(const MailSettings& settings)
{
    const Store& store = MailStore();
    if (store.save)
        store.save(settings);
}

// Blocks the calling thread until the transfer ends or times out. The file is read during the
// transfer, so it must exist until this returns.
bool SendMailWithAttachment(const MailSettings& settings, const QString& file, const QString& attachmentName,
                            QString& error)
{
    static std::once_flag once;
    // libcurl's global set-up belongs to the whole process; call_once also makes a second thread
    // wait until the first has finished it.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    const QStringList recipients = Addresses(settings.recipients);
    if (settings.server.trimmed().isEmpty() || recipients.isEmpty()) {
        error = Text(QStringLiteral("ReportMailIncomplete"), QStringLiteral("Enter the mail server and a recipient."));
        return false;
    }
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        error = QStringLiteral("libcurl");
        return false;
    }
    CURL* c = curl.get();
    const QByteArray url = "smtp://" + settings.server.trimmed().toUtf8() + ":" + QByteArray::number(settings.port);
    // This and the recipient list are the envelope, by which the server delivers; the From and To
    // headers below are only what the reader sees.
    const QByteArray from = "<" + settings.sender.trimmed().toUtf8() + ">";
    curl_slist* rcpt = nullptr;
    for (const QString& r : recipients)
        rcpt = curl_slist_append(rcpt, ("<" + r.toUtf8() + ">").constData());
    // libcurl does not copy the lists given to it as options, so this guard and the one for the
    // headers hold them until after the transfer. The strings in them are copies, which is why
    // temporaries will do above.
    std::unique_ptr<curl_slist, CurlDeleter> rcptGuard(rcpt);

    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, ("From: " + settings.sender.trimmed().toUtf8()).constData());
    headers = curl_slist_append(headers, ("To: " + recipients.join(QStringLiteral(", ")).toUtf8()).constData());
    headers = curl_slist_append(headers, ("Subject: " + HeaderText(settings.subject)).constData());
    headers = curl_slist_append(headers, ("Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() +
                                          "@tarvik>").constData());
    std::unique_ptr<curl_slist, CurlDeleter> headerGuard(headers);

    std::unique_ptr<curl_mime, CurlDeleter> mime(curl_mime_init(c));
    curl_mimepart* body = curl_mime_addpart(mime.get());
    const QByteArray text = Text(QStringLiteral("ReportMailBody"), QStringLiteral("The report is attached.")).toUtf8();
    curl_mime_data(body, text.constData(), static_cast<size_t>(text.size()));
    curl_mime_type(body, "text/plain; charset=UTF-8");
    curl_mimepart* attachment = curl_mime_addpart(mime.get());
    curl_mime_filedata(attachment, QFile::encodeName(file).constData());
    // Must follow curl_mime_filedata, which sets the part's name to that of the local file; this
    // replaces it with the name the recipient is to see.
    curl_mime_filename(attachment, attachmentName.toUtf8().constData());
    curl_mime_type(attachment, "application/pdf");
    curl_mime_encoder(attachment, "base64");

    char errorBuffer[CURL_ERROR_SIZE] = {};
    QString refusal;
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    // Keeps libcurl from using signals for its time-outs, which would disturb a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // The option is read as a long from a variable argument list, hence the casts.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(settings.timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(settings.timeoutSeconds));
    // A transfer that stalls for the time-out ends too.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings.timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &Debug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &refusal);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);  // the replies reach Debug only in verbose mode
    const CURLcode result = curl_easy_perform(c);
    if (result != CURLE_OK) {
        QString reason = QString::fromUtf8(errorBuffer);
        // libcurl does not fill the buffer for every error; the general text for the code stands
        // in then.
        if (reason.isEmpty())
            reason = QString::fromUtf8(curl_easy_strerror(result));
        if (!refusal.isEmpty())
            reason += QStringLiteral(" (%1)").arg(refusal);
        // A translated text has to keep the %1, where the reason goes.
        error = Text(QStringLiteral("ReportMailFailed"), QStringLiteral("The mail could not be sent: %1")).arg(reason);
        return false;
    }
    return true;
}

// Changes `settings` only when the dialog is accepted, and leaves timeoutSeconds alone, as it has
// no field here. Nothing is saved or sent from here.
bool AskMailSettings(MailSettings& settings, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ReportMailDialog"));
    dialog.setWindowTitle(Text(QStringLiteral("ReportMailCaption"), QStringLiteral("Send by e-mail")));
    auto* form = new QFormLayout;
    const auto edit = [&](const char* name, const QString& value) {
        auto* e = new QLineEdit(value, &dialog);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    QLineEdit* server = edit("edtServer", settings.server);
    auto* port = new QSpinBox(&dialog);
    port->setObjectName(QStringLiteral("spnPort"));
    // The range has to come before the value: a spin box starts with 0 to 99 and would cut a port
    // such as 587 down to 99.
    port->setRange(1, 65535);
    port->setValue(settings.port);
    QLineEdit* sender = edit("edtFrom", settings.sender);
    QLineEdit* recipients = edit("edtTo", settings.recipients);
    QLineEdit* subject = edit("edtSubject", settings.subject);
    form->addRow(Text(QStringLiteral("ReportMailServer"), QStringLiteral("Mail server:")), server);
    form->addRow(Text(QStringLiteral("ReportMailPort"), QStringLiteral("Port:")), port);
    form->addRow(Text(QStringLiteral("ReportMailFrom"), QStringLiteral("From:")), sender);
    form->addRow(Text(QStringLiteral("ReportMailTo"), QStringLiteral("To:")), recipients);
    form->addRow(Text(QStringLiteral("ReportMailSubject"), QStringLiteral("Subject:")), subject);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(Text(QStringLiteral("ReportMailSend"), QStringLiteral("Send")),
                                         QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    QPushButton* cancel = buttons->addButton(Text(QStringLiteral("ReportCancel"), QStringLiteral("Cancel")),
                                             QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // The same condition SendMailWithAttachment checks, so Send cannot be pressed for settings it
    // would turn down as incomplete.
    const auto complete = [&] {
        ok->setEnabled(!server->text().trimmed().isEmpty() && !Addresses(recipients->text()).isEmpty());
    };
    QObject::connect(server, &QLineEdit::textChanged, &dialog, complete);
    QObject::connect(recipients, &QLineEdit::textChanged, &dialog, complete);
    // textChanged comes only with later edits, so the button's first state is set by hand.
    complete();
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    server->setMinimumWidth(server->fontMetrics().averageCharWidth() * 40);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    settings.server = server->text().trimmed();
    settings.port = port->value();
    settings.sender = sender->text().trimmed();
    settings.recipients = recipients->text().trimmed();
    settings.subject = subject->text();
    return true;
}

} // namespace tarvik::report
