// The mail export against a local SMTP sink started by the test: the attached PDF holds the
// same text as the PDF export, and every refusal is reported, never a send.

#include "ReportTestSupport.h"
#include "tests/platform/export/ExportTestSupport.h"

#include "platform/report/MailExport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tarvik::report {
namespace mail_export_test {
namespace {

// Accepts every message into <folder>/<n>.eml, refuses recipients named nobody@...
const QByteArray kSink = R"(import asyncio, os, socket, sys, time
from aiosmtpd.controller import Controller
out = sys.argv[1]
class Handler:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.startswith('nobody@'):
            return '550 5.1.1 No such user here'
        envelope.rcpt_tos.append(address)
        return '250 OK'
    async def handle_DATA(self, server, session, envelope):
        n = len(os.listdir(out))
        with open(os.path.join(out, '%d.eml' % n), 'wb') as f:
            f.write(envelope.original_content)
        return '250 Message accepted for delivery'
s = socket.socket()
s.bind(('127.0.0.1', 0))
port = s.getsockname()[1]
s.close()
controller = Controller(Handler(), hostname='127.0.0.1', port=port)
controller.start()
print(port, flush=True)
sys.stdin.read()
controller.stop()
)";

std::vector<QVariantMap> Rows(int count)
{
    std::vector<QVariantMap> rows;
    // The names mix Chinese characters with a number, so comparing them shows whether the text
    // survives both the PDF and the mail encoding.
    for (int i = 1; i <= count; ++i)
        rows.push_back({{QStringLiteral("Name"), QStringLiteral("螺丝钉 Item%1").arg(i)}});
    return rows;
}

// The attachment of a message: its base64 part after the PDF's content type.
QByteArray PdfAttachment(const QByteArray& message)
{
    const qsizetype type = message.indexOf("Content-Type: application/pdf");
    if (type < 0)
        return {};
    // The part's own headers end at the first empty line after the content type; the data starts 4
    // bytes on, behind both line breaks. It runs up to the next line starting with two dashes, the
    // boundary. The line breaks inside the base64 text need no removal, as fromBase64 skips them.
    qsizetype start = message.indexOf("\r\n\r\n", type);
    if (start < 0)
        return {};
    start += 4;
    const qsizetype end = message.indexOf("\r\n--", start);
    return QByteArray::fromBase64(message.mid(start, end - start));
}

int FreePort()
{
    QTcpServer server;
    // Port 0 lets the system choose a free one. The number is read before the server is destroyed
    // on return, so nothing of this test listens there afterwards.
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();  // closed again when the server goes
}

// Starts a real SMTP server in a Python process for each test and loads a report with twelve
// lines. The counters and the message list record which of the report's callbacks ran, so a test
// can tell a sent mail from a refused one.
class MailExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::WriteText(m_dir.filePath(QStringLiteral("Lines.fr3")), test::kNamedLinesTemplate);
        ASSERT_TRUE(m_report.LoadFromFile(m_dir.filePath(QStringLiteral("Lines.fr3"))));
        m_report.AddDataSet(&m_lines);
        m_report.OnMessage = [this](const QString& message) { m_messages << message; };
        m_report.OnPrintReport = [this] {
            ++m_before;
            return true;
        };
        m_report.OnAfterPrintReport = [this] { ++m_after; };
        // The folder must exist before the first mail arrives, because the script lists it to
        // number the message.
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("mail")));
        test::WriteText(m_dir.filePath(QStringLiteral("sink.py")), kSink);
        m_sink.start(QStringLiteral("/usr/bin/python3"), {m_dir.filePath(QStringLiteral("sink.py")), Mailbox()});
        ASSERT_TRUE(m_sink.waitForStarted());
        // The script prints its port after the server has started, so the first output also means
        // that mail can be delivered. If this fails, the test body is skipped but TearDown still
        // runs.
        ASSERT_TRUE(m_sink.waitForReadyRead(30000)) << m_sink.readAllStandardError().toStdString();
        m_port = m_sink.readLine().trimmed().toInt();
        ASSERT_GT(m_port, 0);
    }

    void TearDown() override
    {
        // The script waits on its standard input; closing it lets the read return, and the script
        // stops the server and ends. It is killed if that takes over 10 seconds, and the last wait
        // makes sure that it is gone before its folder is removed.
        m_sink.closeWriteChannel();
        if (!m_sink.waitForFinished(10000))
            m_sink.kill();
        m_sink.waitForFinished();
    }

    QString Mailbox() const { return m_dir.filePath(QStringLiteral("mail")); }
    QStringList Messages() const { return exporting::test::FilesIn(Mailbox()); }

    MailSettings Settings(const QString& recipient) const
    {
        MailSettings s;
        s.server = QStringLiteral("127.0.0.1");
        s.port = m_port;
        s.sender = QStringLiteral("stock@example.com");
        s.recipients = recipient;
        s.subject = QStringLiteral("送货单 D-0001");
        return s;
    }

    // Members are destroyed in reverse order: the process and the report go before the data set
    // the report points to, and the folder goes last.
    QTemporaryDir m_dir;
    test::RowsDataSet m_lines{QStringLiteral("Lines"), Rows(12)};
    Report m_report;
    QProcess m_sink;
    int m_port = 0;
    int m_before = 0, m_after = 0;
    QStringList m_messages;
};

TEST_F(MailExport, AttachedPdfHoldsTheTextOfThePdfExport)
{
    // Two recipients separated by a semicolon become one message with a comma in its To line,
    // hence a single file in the mailbox.
    ASSERT_TRUE(m_report.ExportToMail(Settings(QStringLiteral("buyer@example.com; boss@example.com"))))
        << m_messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m_before, 1);
    EXPECT_EQ(m_after, 1);
    ASSERT_EQ(Messages().size(), 1);
    // The script names a message after the number of files already there, so the first is 0.eml.
    const QByteArray message = exporting::test::ReadAll(Mailbox() + QStringLiteral("/0.eml"));
    // A subject outside ASCII has to be sent as an encoded word: the base64 of its UTF-8 bytes
    // between the charset mark and the closing "?=".
    EXPECT_TRUE(message.contains("Subject: =?UTF-8?B?" + QStringLiteral("送货单 D-0001").toUtf8().toBase64() + "?="));
    EXPECT_TRUE(message.contains("To: buyer@example.com, boss@example.com"));
    EXPECT_TRUE(message.contains("filename=\"Lines.pdf\""));
    const QString attached = m_dir.filePath(QStringLiteral("attached.pdf"));
    test::WriteText(attached, PdfAttachment(message));
    ASSERT_TRUE(m_report.ExportToPdf(m_dir.filePath(QStringLiteral("exported.pdf"))));
    const QStringList pages = test::PdfPages(attached);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[1].contains(QStringLiteral("螺丝钉 Item12")));
    EXPECT_EQ(pages, test::PdfPages(m_dir.filePath(QStringLiteral("exported.pdf"))));
}

TEST_F(MailExport, RefusedRecipientReportsTheServersReason)
{
    EXPECT_FALSE(m_report.ExportToMail(Settings(QStringLiteral("nobody@example.com"))));
    // After a refusal the callback for a finished report must not run, and the user gets one
    // message, with the server's own words in it.
    EXPECT_EQ(m_after, 0);
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].contains(QLatin1String("550 5.1.1 No such user here"))) << m_messages[0].toStdString();
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(MailExport, ClosedPortFailsWithinTheTimeOut)
{
    MailSettings settings = Settings(QStringLiteral("buyer@example.com"));
    settings.port = FreePort();
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(m_report.ExportToMail(settings));
    EXPECT_LT(timer.elapsed(), 60000);
    EXPECT_EQ(m_after, 0);
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_FALSE(m_messages[0].isEmpty());
}

TEST_F(MailExport, PreviewsMailDialogSendsAndRemembersItsEntries)
{
    MailSettings stored;
    stored.port = 25;
    stored.sender = QStringLiteral("stock@example.com");
    int saved = 0;
    // The store works on locals of this test, captured by reference. It is therefore cleared again
    // after the preview, before those locals go out of scope.
    SetMailSettingsStore([&stored] { return stored; },
                         [&stored, &saved](const MailSettings& s) {
                             stored = s;
                             ++saved;
                         });
    bool ran = false;
    // ShowPreview blocks until the preview is closed, so the steps are queued first and run from
    // its event loop. The mail dialog blocks in the same way inside trigger(), which is why its
    // steps are queued by a second timer before the action is triggered.
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        auto* exportButton = preview->findChild<QToolButton*>(QStringLiteral("btnExport"));
        ASSERT_NE(exportButton, nullptr);
        QAction* mail = nullptr;
        for (QAction* action : exportButton->menu()->actions())
            if (action->data().toInt() == static_cast<int>(ExportFormat::Mail))
                mail = action;
        ASSERT_NE(mail, nullptr);
        // Counts the whole export menu, so adding or removing an entry means changing this number.
        EXPECT_EQ(exportButton->menu()->actions().size(), 16);
        QTimer::singleShot(0, [&] {
            auto* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->objectName(), QStringLiteral("ReportMailDialog"));
            auto* send = dialog->findChild<QPushButton*>(QStringLiteral("btnOK"));
            EXPECT_FALSE(send->isEnabled());  // server and recipient are missing
            QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("edtServer")), QStringLiteral("127.0.0.1"));
            auto* port = dialog->findChild<QSpinBox*>(QStringLiteral("spnPort"));
            // Selects the stored 25 so that the typed digits replace it instead of being added to
            // it.
            port->selectAll();
            QTest::keyClicks(port, QString::number(m_port));
            QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("edtTo")), QStringLiteral("buyer@example.com"));
            QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("edtSubject")), QStringLiteral("Lines"));
            ASSERT_TRUE(send->isEnabled());
            QTest::mouseClick(send, Qt::LeftButton);
        });
        mail->trigger();
        // Reached after the mail dialog has closed; an ASSERT that fails further up leaves the
        // lambda early, and the flag stays false.
        ran = true;
        preview->reject();
    });
    m_report.ShowPreview();
    SetMailSettingsStore({}, {});
    EXPECT_TRUE(ran);
    EXPECT_EQ(m_messages, QStringList());
    EXPECT_EQ(Messages().size(), 1);
    EXPECT_EQ(m_after, 1);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(stored.server, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(stored.port, m_port);
    EXPECT_EQ(stored.recipients, QStringLiteral("buyer@example.com"));
    // Nobody typed a sender, so it must have come from the store into the dialog and back again on
    // saving.
    EXPECT_EQ(stored.sender, QStringLiteral("stock@example.com"));
}

} // namespace

} // namespace mail_export_test
} // namespace tarvik::report
