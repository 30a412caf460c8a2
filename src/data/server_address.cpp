#include "server_address.h"

#include "connection.h"
#include "helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

#include <sys/stat.h>

namespace {

const QString kSchemes[] = {QStringLiteral("postgresql://"), QStringLiteral("postgres://")};

QString Encoded(const QString& part) { return QString::fromLatin1(QUrl::toPercentEncoding(part)); }

// A field of the password file: ":" and "\" are escaped with "\".
QByteArray PassField(const QString& value) {
    QByteArray out;
    for (const char c : value.toUtf8()) {
        if (c == ':' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// The first four fields of a password file line (host, port, database,
// user), unescaped; fewer when the line is not a full entry.
QList<QByteArray> KeyFields(const QByteArray& line) {
    QList<QByteArray> fields(1);
    for (qsizetype i = 0; i < line.size() && fields.size() <= 4; ++i) {
        const char c = line[i];
        if (c == '\\' && i + 1 < line.size()) fields.last() += line[++i];
        else if (c == ':') fields.append(QByteArray());
        else fields.last() += c;
    }
    // The fifth field (the password) is of no interest here.
    if (fields.size() < 5) return {};
    fields.resize(4);
    return fields;
}

}  // namespace

QString ServerAddress::toText() const {
    // An IPv6 host is written in brackets, any other host encoded like the rest.
    const QString where = host.contains(u':') ? u'[' + host + u']' : Encoded(host);
    const QString who = user.isEmpty() ? QString() : Encoded(user) + u'@';
    return QStringLiteral("postgresql://") + who + where + u':' + QString::number(port) + u'/' + Encoded(database);
}

std::optional<ServerAddress> ServerAddress::parse(const QString& text) {
    const QString trimmed = text.trimmed();
    if (!IsServerAddress(trimmed)) return std::nullopt;
    QString rest;
    for (const QString& scheme : kSchemes)
        if (trimmed.startsWith(scheme, Qt::CaseInsensitive)) rest = trimmed.mid(scheme.size());
    const qsizetype slash = rest.indexOf(u'/');
    if (slash < 0) return std::nullopt;
    const QString authority = rest.left(slash);
    const QString path = rest.mid(slash + 1);
    // Options after "?" cannot be kept by the window that edits an address.
    if (path.contains(u'?') || path.contains(u'#') || path.contains(u'/')) return std::nullopt;
    const qsizetype at = authority.lastIndexOf(u'@');
    const QString userInfo = at < 0 ? QString() : authority.left(at);
    // A password never travels in the address.
    if (userInfo.contains(u':')) return std::nullopt;
    QString hostPort = authority.mid(at + 1);
    QString host;
    QString port;
    if (hostPort.startsWith(u'[')) {
        const qsizetype close = hostPort.indexOf(u']');
        if (close < 0) return std::nullopt;
        host = hostPort.mid(1, close - 1);
        const QString after = hostPort.mid(close + 1);
        if (!after.isEmpty() && !after.startsWith(u':')) return std::nullopt;
        port = after.mid(1);
    } else {
        const qsizetype colon = hostPort.indexOf(u':');
        host = colon < 0 ? hostPort : hostPort.left(colon);
        port = colon < 0 ? QString() : hostPort.mid(colon + 1);
    }
    ServerAddress address;
    if (!port.isEmpty() || hostPort.endsWith(u':')) {
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
        if (!digits.match(port).hasMatch()) return std::nullopt;
        address.port = port.toInt();
        if (address.port < 1 || address.port > 65535) return std::nullopt;
    }
    address.host = QUrl::fromPercentEncoding(host.toUtf8());
    address.user = QUrl::fromPercentEncoding(userInfo.toUtf8());
    address.database = QUrl::fromPercentEncoding(path.toUtf8());
    if (address.host.isEmpty() || address.database.isEmpty()) return std::nullopt;
    return address;
}

QString PasswordFilePath() {
    const QString named = qEnvironmentVariable("PGPASSFILE");
    return named.isEmpty() ? QDir::home().filePath(QStringLiteral(".pgpass")) : named;
}

void StoreServerPassword(const ServerAddress& address, const QString& password) {
    const QString path = PasswordFilePath();
    const QList<QByteArray> key = {address.host.toUtf8(), QByteArray::number(address.port), address.database.toUtf8(),
                                   address.user.toUtf8()};
    const QByteArray entry = PassField(address.host) + ':' + QByteArray::number(address.port) + ':' +
                             PassField(address.database) + ':' + PassField(address.user) + ':' + PassField(password);

    QByteArray old;
    if (QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw FileError(QStringLiteral("Impossibile leggere il file delle password %1.").arg(path));
        old = file.readAll();
    }

    // The library takes the first line that matches, a "*" matching
    // anything: the entry replaces its own line, or goes before the first
    // wildcard line that would otherwise win.
    QList<QByteArray> lines = old.split('\n');
    const bool endedWithBreak = old.isEmpty() || old.endsWith('\n');
    if (endedWithBreak) lines.removeLast();
    qsizetype exact = -1;
    qsizetype shadowing = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r')) line.chop(1);
        if (line.startsWith('#')) continue;
        const QList<QByteArray> fields = KeyFields(line);
        if (fields.isEmpty()) continue;
        if (fields == key) {
            exact = i;
            break;
        }
        bool matches = true;
        for (int f = 0; f < 4; ++f) matches = matches && (fields[f] == "*" || fields[f] == key[f]);
        if (matches && shadowing < 0) shadowing = i;
    }
    if (exact >= 0 && (shadowing < 0 || shadowing > exact)) lines[exact] = entry;
    else if (shadowing >= 0) {
        if (exact >= 0) lines.removeAt(exact);
        lines.insert(shadowing, entry);
    } else {
        lines.append(entry);
    }
    QByteArray content = lines.join('\n');
    if (endedWithBreak || exact < 0) content += '\n';

    const QString folder = QFileInfo(path).absolutePath();
    QDir().mkpath(folder);
    QSaveFile file(path);
    const QString failure = QStringLiteral("Impossibile scrivere il file delle password %1.").arg(path);
    if (!file.open(QIODevice::WriteOnly)) throw FileError(failure);
    // Owner only before the password is written: the library refuses a file
    // that others can read, and nobody else should read it meanwhile.
    if (::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0 || file.write(content) != content.size() || !file.commit())
        throw FileError(failure);
}
