#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryFile>
#include <memory>
#include <optional>

// One source's folder of raw provider replies: <caches>/Nuvoro/<namespace>/<file>. The file's
// modification time is its only freshness stamp. Nothing here reports an error: a failed read is
// a missing file and a failed write leaves things as they were. Folders are made user-only
// (0700) and files user-only (0600): Xtream replies carry the password.
class DiskCache
{
public:
    // `base` replaces the user's caches folder (tests, and repositories whose creator chose one).
    // Nothing is created on disk here.
    explicit DiskCache(const QString &nameSpace, const std::optional<QString> &base = std::nullopt);

    [[nodiscard]] QString directory() const { return m_directory; }
    // Where the file of `name` lives: always directly inside `directory()`.
    [[nodiscard]] QString filePath(const QString &name) const;

    // The bytes when the file is strictly younger than `maxAgeSecs` (a future date counts as fresh).
    [[nodiscard]] std::optional<QByteArray> read(const QString &name, double maxAgeSecs) const;
    [[nodiscard]] std::optional<QByteArray> readAnyAge(const QString &name) const;
    // The same files, opened for reading, for callers that stream them (guides run to hundreds of MB).
    [[nodiscard]] std::unique_ptr<QFile> open(const QString &name, double maxAgeSecs) const;
    [[nodiscard]] std::unique_ptr<QFile> openAnyAge(const QString &name) const;
    // Replaces the file atomically, so a reader never sees half of it.
    void write(const QString &name, const QByteArray &bytes) const;
    // For replies too large for memory: an open, empty, user-only file in the folder, removed when
    // dropped unless `replace` moved it in place; none when it cannot be made.
    [[nodiscard]] std::unique_ptr<QTemporaryFile> newFile(const QString &name) const;
    // Puts the file at `path` (one of `newFile`'s, written and flushed) in place of `name`, atomically.
    bool replace(const QString &name, const QString &path) const;
    // Removes the folder and everything in it: at once as seen from here, on the pool on disk.
    void clear() const;

    // A name as one file name: every "/" becomes "_". Names that would mean the folder itself or
    // its parent ("", ".", "..") gain a leading "_", so no name reaches outside the folder.
    [[nodiscard]] static QString fileName(const QString &name);

private:
    void makeFolders() const;

    QString m_parent; // <caches>/Nuvoro
    QString m_directory;
};
