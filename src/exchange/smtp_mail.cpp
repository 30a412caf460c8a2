/*
 * Builds a plain-text e-mail, with optional attachments, as MIME bytes and sends it through
 * libcurl. SendMail drives the path. BuildMimeMessage reads every attachment and assembles the
 * headers and base64 parts. The trimmed To and Cc addresses become the envelope recipients, and
 * Perform configures a fresh curl handle, runs it and returns the curl code. A Session, filled by
 * the debug callback, records which authentication mechanisms the server announced; this decides
 * whether a refused LOGIN is retried with PLAIN. Failures come back in MailResult as an Italian
 * sentence from ReasonOf plus the library's own text.
 */
#include "smtp_mail.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QUuid>

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstdlib>
#include <mutex>

namespace {

// Checks UTF-16 code units: any unit at or above 0x80, surrogates included, makes the text
// non-ASCII, so an empty string counts as ASCII.
bool IsAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0x80) return false;
    return true;
}

// A header value outside ASCII as an encoded word (RFC 2047).
QByteArray HeaderText(const QString& text) {
    // Pure ASCII goes out unchanged as Latin-1 bytes; otherwise the whole text becomes one base64
    // encoded word, e.g. "Caffè" gives =?UTF-8?B?Q2FmZsOo?=.
    if (IsAscii(text)) return text.toLatin1();
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

// Splits the base64 text into lines of at most 76 characters, each ending in CR LF, as MIME bodies
// need. The reserve counts two bytes per full line plus two for the last: 200 encoded characters
// give lines of 76, 76 and 48, and 200/76*2+2 = 6 extra bytes. Empty input yields an empty result
// with no line end.
QByteArray Base64Lines(const QByteArray& bytes) {
    const QByteArray encoded = bytes.toBase64();
    QByteArray out;
    out.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += 76) out += encoded.mid(i, 76) + "\r\n";
    return out;
}

// A file name parameter: quoted ASCII, or the RFC 2231 form beside a plain fallback.
QByteArray FileNameParameters(const QString& name) {
    // Quotes and backslashes become underscores so the quoted form cannot be broken, e.g. a"b.pdf
    // is sent as filename="a_b.pdf". A name with any non-ASCII character instead gets only the
    // percent-encoded UTF-8 filename* parameter.
    QString plain = name;
    plain.replace(u'"', u'_').replace(u'\\', u'_');
    if (IsAscii(name)) return "filename=\"" + plain.toLatin1() + "\"";
    return "filename*=UTF-8''" + name.toUtf8().toPercentEncoding();
}

// Joins the trimmed addresses with ", " and skips blank entries, so a list holding only blanks
// gives an empty header value.
QByteArray Addresses(const QStringList& list) {
    QByteArray out;
    for (const QString& a : list) {
        if (a.trimmed().isEmpty()) continue;
        if (!out.isEmpty()) out += ", ";
        out += a.trimmed().toUtf8();
    }
    return out;
}


// Certificates of the extra authority file added to the system's trusted ones.
CURLcode AddExtraAuthorities(CURL*, void* sslContext, void* userData) {
    // Runs as libcurl's SSL context callback while the TLS connection is set up; userData is the
    // caFile array that Perform keeps alive for the session. Each PEM certificate in the file is
    // read in turn and added to the context's store, which already holds the default authorities.
    // Each copy is freed after adding because the store keeps its own reference. A file that
    // cannot be opened, or from which no certificate was added, fails the connection with
    // CURLE_SSL_CACERT_BADFILE, which ReasonOf turns into its unreadable-file message.
    const QByteArray& path = *static_cast<const QByteArray*>(userData);
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    BIO* bio = BIO_new_file(path.constData(), "r");
    if (!bio) return CURLE_SSL_CACERT_BADFILE;
    int added = 0;
    while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        if (X509_STORE_add_cert(store, cert) == 1) ++added;
        X509_free(cert);
    }
    ERR_clear_error();  // the end of the file reads as an error
    BIO_free(bio);
    return added > 0 ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

// What the server's greeting lines said about authentication.
struct Session {
    bool offersLogin = false;
    bool offersPlain = false;
};

// Debug callback, called only because Perform turns VERBOSE on; it looks only at lines the server
// sent. mid(4) skips the three-digit code and its separator, so "250-AUTH LOGIN PLAIN" yields the
// words AUTH, LOGIN and PLAIN. The flags are only ever set and never cleared, so what a first
// session learned stays when the same Session is passed to a second one.
int WatchServer(CURL*, curl_infotype type, char* data, size_t size, void* userData) {
    if (type != CURLINFO_HEADER_IN) return 0;
    const QByteArray line = QByteArray(data, qsizetype(size)).trimmed().toUpper();
    if (line.size() > 4 && line.mid(4).startsWith("AUTH")) {
        auto* session = static_cast<Session*>(userData);
        const QList<QByteArray> words = line.mid(4).split(' ');
        session->offersLogin = session->offersLogin || words.contains("LOGIN");
        session->offersPlain = session->offersPlain || words.contains("PLAIN");
    }
    return 0;
}

// State of the read callback: the finished MIME bytes, owned by the caller, and how many of them
// have been handed over so far.
struct Upload {
    const QByteArray* data;
    qsizetype sent = 0;
};

// Copies as much of the unsent message as fits in libcurl's buffer of size times count bytes, then
// advances sent. Once everything has gone it copies nothing and returns 0, which libcurl takes as
// the end of the upload.
size_t ReadUpload(char* buffer, size_t size, size_t count, void* userData) {
    auto* upload = static_cast<Upload*>(userData);
    const qsizetype n = std::min<qsizetype>(qsizetype(size * count), upload->data->size() - upload->sent);
    memcpy(buffer, upload->data->constData() + upload->sent, size_t(n));
    upload->sent += n;
    return size_t(n);
}

// Turns a curl code into the user's sentence, naming host and port (the port SmtpPort resolved)
// for connection failures. Codes not listed fall through to a search of the detail text. RCPT is
// tested before MAIL, so a detail naming both is reported as a refused recipient; anything else
// gets the generic failure sentence.
QString ReasonOf(CURLcode code, const QString& detail, const SmtpSettings& s) {
    const QString where = QStringLiteral("%1 (porta %2)").arg(s.host).arg(SmtpPort(s));
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST: return QStringLiteral("Il server SMTP %1 non è stato trovato.").arg(s.host);
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT: return QStringLiteral("Impossibile collegarsi al server SMTP %1.").arg(where);
    case CURLE_PEER_FAILED_VERIFICATION:
        // The library's text for a failed verification is searched for "name" to tell a
        // certificate issued to another host from one whose issuer is not trusted.
        if (detail.contains(QLatin1String("name"), Qt::CaseInsensitive))
            return QStringLiteral("Il certificato del server SMTP non è intestato a %1: connessione rifiutata.").arg(s.host);
        return QStringLiteral("Il certificato del server SMTP non è rilasciato da un'autorità riconosciuta: "
                              "connessione rifiutata.");
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("Il file delle autorità di certificazione aggiuntive non si può leggere.");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("Il server SMTP %1 non offre una connessione protetta: messaggio non inviato.").arg(where);
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("Connessione protetta con il server SMTP %1 non riuscita.").arg(where);
    case CURLE_LOGIN_DENIED: return QStringLiteral("Il server SMTP ha rifiutato il nome utente o la password.");
    default: break;
    }
    if (detail.contains(QLatin1String("RCPT"), Qt::CaseInsensitive))
        return QStringLiteral("Il server SMTP ha rifiutato il destinatario.");
    if (detail.contains(QLatin1String("MAIL"), Qt::CaseInsensitive))
        return QStringLiteral("Il server SMTP ha rifiutato il mittente.");
    return QStringLiteral("Invio del messaggio non riuscito.");
}

// Global initialisation must happen once per process, before any handle is made, and must not run
// from several threads at once; call_once guards it for senders on worker threads.
void InitLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One session: connect, authenticate when asked, send, disconnect. The
// library's own error text goes to result.detail ("" when it wrote none).
CURLcode Perform(const SmtpSettings& settings, const QByteArray& mime, const QStringList& recipients,
                 const char* mechanism, MailResult& result, Session& session) {
    InitLibrary();
    CURL* curl = curl_easy_init();
    // When no handle can be created the session ends at once; the recipient list has not been
    // built yet, so nothing needs freeing.
    if (!curl) return CURLE_FAILED_INIT;
    const SmtpSecurity security = SmtpSecurityOf(settings);
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(security == SmtpSecurity::ImplicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"),
                                    settings.host.trimmed())
                               .arg(SmtpPort(settings))
                               .toUtf8();
    // The envelope sender and recipients go to the server in angle brackets, as the MAIL FROM and
    // RCPT TO commands need.
    const QByteArray from = "<" + settings.sender.trimmed().toUtf8() + ">";
    const QByteArray user = settings.userName.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    const QByteArray caFile = QFile::encodeName(settings.extraCaFile);
    curl_slist* rcpt = nullptr;
    for (const QString& r : recipients) rcpt = curl_slist_append(rcpt, ("<" + r.toUtf8() + ">").constData());
    // upload, caFile, errorBuffer and session are handed to libcurl by address, so each must stay
    // alive until curl_easy_perform returns. upload starts with nothing sent, so every call of
    // Perform sends the message from its first byte.
    Upload upload{&mime};
    char errorBuffer[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    // Verbose mode is what makes libcurl call WatchServer with the server's lines; without it the
    // Session flags stay false and the PLAIN retry never happens.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, WatchServer);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &session);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(settings.connectTimeoutSeconds));
    // A stalled server ends the session instead of holding it for ever.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 120L);
    // CURLUSESSL_ALL makes STARTTLS compulsory: a server that does not offer it fails with
    // CURLE_USE_SSL_FAILED instead of going on in clear.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(security == SmtpSecurity::None ? CURLUSESSL_NONE : CURLUSESSL_ALL));
    // TLS 1.2 is the lowest version accepted.
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    // The certificate chain is checked, and with VERIFYHOST 2 the certificate's name must also
    // match the host.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, AddExtraAuthorities);
        curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, &caFile);
    }
    if (settings.authenticate) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        // Restricts authentication to the mechanism the caller passed: AUTH=LOGIN first, and
        // AUTH=PLAIN on the retry.
        curl_easy_setopt(curl, CURLOPT_LOGIN_OPTIONS, mechanism);
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    // The size is given in advance so libcurl knows when the upload is complete.
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(mime.size()));

    const CURLcode code = curl_easy_perform(curl);
    // The recipient list and the handle are released before the error text is copied; that text
    // lives in errorBuffer on this frame, not in the handle.
    curl_slist_free_all(rcpt);
    curl_easy_cleanup(curl);
    result.detail = QString::fromUtf8(errorBuffer);
    return code;
}

}  // namespace

// Type 4 picks implicit TLS; any other type, 0 included, means STARTTLS whenever encryption is on.
SmtpSecurity SmtpSecurityOf(const SmtpSettings& s) {
    if (!s.encrypted) return SmtpSecurity::None;
    return s.encryptionType == 4 ? SmtpSecurity::ImplicitTls : SmtpSecurity::StartTls;
}

// Zero or a negative port becomes 25, and 25 with implicit TLS becomes 465. So port 0 with type 4
// gives 465, port 587 with STARTTLS stays 587, and port 25 unencrypted stays 25.
int SmtpPort(const SmtpSettings& s) {
    const int port = s.port > 0 ? s.port : 25;
    return port == 25 && SmtpSecurityOf(s) == SmtpSecurity::ImplicitTls ? 465 : port;
}

QString SmtpExtraCaFileFromEnvironment() { return qEnvironmentVariable(kSmtpCaFileVariable); }

// Two guesses are made: one from the file name's extension only, one by sniffing the bytes.
QString AttachmentContentType(const QString& path, const QByteArray& bytes) {
    static const QMimeDatabase db;
    const QMimeType byName = db.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    const QMimeType byContent = db.mimeTypeForData(bytes);
    // The content decides, unless it only says "text" or "binary" and the name says more.
    QMimeType type = byContent;
    // The name's type wins when it is known and the content gives only the default type, plain
    // text, or a type the name's type inherits from, which is a less specific form of it. Bytes
    // that sniff as some other specific type keep the content's type.
    if (!byName.isDefault() &&
        (byContent.isDefault() || byContent.name() == QLatin1String("text/plain") || byName.inherits(byContent.name())))
        type = byName;
    return type.isValid() ? type.name() : QStringLiteral("application/octet-stream");
}

// Every attachment is read fully into memory before any header is written. A missing or unreadable
// file therefore fails the whole message before anything is sent, with the reason in error and out
// left as it was. Blank paths are skipped.
bool BuildMimeMessage(const SmtpSettings& settings, const MailMessage& message, QByteArray& out, QString& error) {
    struct Part {
        QString name;
        QString type;
        QByteArray bytes;
    };
    QList<Part> parts;
    for (const QString& path : message.attachments) {
        if (path.trimmed().isEmpty()) continue;
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("L'allegato %1 non esiste o non si può leggere: messaggio non inviato.").arg(path);
            return false;
        }
        Part part{QFileInfo(path).fileName(), {}, file.readAll()};
        // readAll does not report failure through its result, so the file's error state is checked
        // after it.
        if (file.error() != QFileDevice::NoError) {
            error = QStringLiteral("L'allegato %1 non si può leggere: messaggio non inviato.").arg(path);
            return false;
        }
        part.type = AttachmentContentType(path, part.bytes);
        parts << part;
    }

    // The Message-ID's domain is taken from the sender's address after its last @, with localhost
    // when that comes out empty.
    QByteArray domain = settings.sender.section(u'@', -1).toLatin1();
    if (domain.isEmpty()) domain = "localhost";
    out = "Date: " + MailDate(QDateTime::currentDateTime()) + "\r\n";
    out += "From: " + settings.sender.trimmed().toUtf8() + "\r\n";
    out += "To: " + Addresses(message.to) + "\r\n";
    // A Cc header appears only when at least one Cc address is not blank.
    if (!Addresses(message.cc).isEmpty()) out += "Cc: " + Addresses(message.cc) + "\r\n";
    out += "Subject: " + HeaderText(message.subject) + "\r\n";
    out += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@" + domain + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    // The body is always UTF-8 in base64, which keeps long lines and non-ASCII text intact
    // whatever the content. It forms the whole body when there are no attachments, and the first
    // part when there are.
    const QByteArray text = "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                            Base64Lines(message.body.toUtf8());
    if (parts.isEmpty()) {
        out += text;
        return true;
    }
    // A random 128-bit hex id keeps the boundary unique, and its "=_" can never occur in base64
    // lines, so no part's content can end a part early.
    const QByteArray boundary = "=_quorvix_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    // The top-level content type comes after MIME-Version, and the empty line that follows ends
    // the headers; each part then starts with its delimiter and its own headers.
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n" + text;
    for (const Part& p : parts) {
        out += "--" + boundary + "\r\n";
        out += "Content-Type: " + p.type.toLatin1() + "\r\n";
        out += "Content-Disposition: attachment; " + FileNameParameters(p.name) + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n\r\n";
        out += Base64Lines(p.bytes);
    }
    // The closing delimiter, with two trailing hyphens, marks the end of the last part.
    out += "--" + boundary + "--\r\n";
    return true;
}

// The message is built first, so an attachment error is returned with ok false before any
// connection is made. The envelope recipients are the To and Cc addresses together, trimmed, with
// blanks dropped.
MailResult SendMail(const SmtpSettings& settings, const MailMessage& message) {
    MailResult result;
    QByteArray mime;
    if (!BuildMimeMessage(settings, message, mime, result.message)) return result;
    QStringList recipients;
    for (const QString& a : message.to + message.cc)
        if (!a.trimmed().isEmpty()) recipients << a.trimmed();
    // Checked after building, since empty To and Cc lists still build a message but leave the
    // server nobody to deliver to.
    if (recipients.isEmpty()) {
        result.message = QStringLiteral("Manca il destinatario.");
        return result;
    }
    // LOGIN; PLAIN only in a second session when the server does not offer LOGIN.
    Session session;
    CURLcode code = Perform(settings, mime, recipients, "AUTH=LOGIN", result, session);
    // The second session runs only when authentication was asked for, LOGIN was refused, and the
    // server listed PLAIN but not LOGIN. The same Session is passed on, and result.detail is
    // overwritten with that session's text.
    if (code == CURLE_LOGIN_DENIED && settings.authenticate && !session.offersLogin && session.offersPlain)
        code = Perform(settings, mime, recipients, "AUTH=PLAIN", result, session);
    if (code == CURLE_OK) {
        result.ok = true;
        return result;
    }
    // When libcurl wrote no text of its own, its generic description of the code is used instead,
    // so ReasonOf and the log always have text to work with.
    if (result.detail.isEmpty()) result.detail = QString::fromUtf8(curl_easy_strerror(code));
    result.message = ReasonOf(code, result.detail, settings);
    return result;
}

// offsetFromUtc is in seconds: 3600 gives 60 minutes and +0100, and -16200 gives 270 minutes and
// -0430. The C locale keeps day and month names in English whatever the user's locale, as the
// header format needs.
QByteArray MailDate(const QDateTime& when) {
    // Mail programs read only the numeric zone reliably ("CET" is no zone of the format).
    const int offset = when.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return QLocale::c().toString(when, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1() +
           (offset < 0 ? '-' : '+') + QByteArray::number(minutes / 60).rightJustified(2, '0') +
           QByteArray::number(minutes % 60).rightJustified(2, '0');
}
