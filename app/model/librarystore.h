#pragma once

#include "library/librarydata.h"
#include "librarywriter.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <memory>

// The one live library. Every change is published, then written in the background 0.6 s after
// the last change of a burst; saveNow writes at once (leaving the foreground, quitting).
// Besides `dataChanged`, each change says which parts it touched and, where rows show them, the
// ids whose state changed, so that a list updates those rows only.
class LibraryStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the app model")

public:
    static constexpr int saveDelayMs = 600;
    static constexpr double watchedRatio = 0.95;

    // Reads the file once; an unreadable or missing file gives the empty library.
    explicit LibraryStore(const QString &file, QObject *parent = nullptr);
    ~LibraryStore() override;

    [[nodiscard]] const LibraryData &data() const { return m_data; }
    [[nodiscard]] QString file() const { return m_file; }

    void addHistory(const ContentRef &ref);
    // True when added.
    bool toggleFavorite(const ContentRef &ref);
    Q_INVOKABLE void removeHistory(const QString &id);
    Q_INVOKABLE void setWatched(const QString &id, bool watched);
    // The watched rule; true when the item has just been marked watched.
    bool savePosition(const ContentRef &ref, double position, double duration);
    Q_INVOKABLE void clearAll();

public Q_SLOTS:
    void saveNow();

Q_SIGNALS:
    void dataChanged();
    // Ids added to or removed from the favourites.
    void favoritesChanged(const QStringList &ids);
    void historyChanged();
    // Ids whose resume position was set, changed or removed.
    void positionsChanged(const QStringList &ids);
    // Ids marked or no longer marked watched.
    void watchedChanged(const QStringList &ids);

private:
    void assign(LibraryData data);
    void scheduleSave();

    LibraryData m_data;
    QString m_file;
    QTimer m_saveTimer;
    std::unique_ptr<LibraryWriter> m_writer;
};
