#include "sourcekeychain.h"

#include "io/atomicwrite.h"
#include "keychainitem.h"
#include "library/librarydata.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace
{

KeychainItem item()
{
    return KeychainItem(SourceKeychain::service(), SourceKeychain::account());
}

QByteArray encode(const Source &source)
{
    return QJsonDocument(source.toJson()).toJson(QJsonDocument::Compact);
}

std::optional<Source> decode(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return Source::fromJson(doc.object());
}

bool writeFallback(const QByteArray &bytes)
{
    const QString folder = LibraryFile::folder();
    if (!QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return writeAtomically(SourceKeychain::fallbackPath(), bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

namespace SourceKeychain
{

QString service()
{
    return QStringLiteral("app.nuvoro.Nuvoro");
}

QString account()
{
    return QStringLiteral("current");
}

QString fallbackPath()
{
    return LibraryFile::folder() + QStringLiteral("/source.json");
}

std::optional<Source> load()
{
    if (const auto stored = item().read()) {
        if (auto source = decode(*stored))
            return source;
    }
    QFile file(fallbackPath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decode(file.readAll());
}

bool save(const Source &source)
{
    const QByteArray bytes = encode(source);
    if (item().write(bytes)) {
        QFile::remove(fallbackPath());
        return true;
    }
    if (!writeFallback(bytes))
        return false;
    // An older item the keychain still holds would win over the file at the next load.
    item().remove();
    return true;
}

void remove()
{
    item().remove();
    QFile::remove(fallbackPath());
}

} // namespace SourceKeychain
