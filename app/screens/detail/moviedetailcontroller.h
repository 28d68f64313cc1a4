#pragma once

#include "catalog/movie.h"
#include "catalog/movieinfo.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>

class AppModel;

// The movie detail screen's state: the movie as pushed, completed by its detail from the
// repository, and the library's resume point, favourite and watched mark, with its actions.
class MovieDetailController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The pushed Movie (opaque); setting it loads its detail.
    Q_PROPERTY(QVariant movie READ movieValue WRITE setMovie NOTIFY movieChanged)
    Q_PROPERTY(QString title READ title NOTIFY movieChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY detailChanged)
    // Addresses; undefined when absent.
    Q_PROPERTY(QVariant backdrop READ backdrop NOTIFY detailChanged)
    Q_PROPERTY(QVariant poster READ poster NOTIFY detailChanged)
    // {text, style} maps, style being the kit's Badge style.
    Q_PROPERTY(QVariantList badges READ badges NOTIFY detailChanged)
    // Empty without a detail plot.
    Q_PROPERTY(QString plot READ plot NOTIFY detailChanged)
    Q_PROPERTY(QString director READ director NOTIFY detailChanged)
    Q_PROPERTY(QString cast READ cast NOTIFY detailChanged)
    // Empty without a trailer.
    Q_PROPERTY(QString trailerUrl READ trailerUrl NOTIFY detailChanged)
    Q_PROPERTY(bool hasResume READ hasResume NOTIFY libraryChanged)
    Q_PROPERTY(QString playTitle READ playTitle NOTIFY libraryChanged)
    // The resume line's fraction, -1 when it is not shown (no resume point or no known duration).
    Q_PROPERTY(double resumeProgress READ resumeProgress NOTIFY libraryChanged)
    Q_PROPERTY(QString timeLeft READ timeLeft NOTIFY libraryChanged)
    Q_PROPERTY(bool favorite READ favorite NOTIFY libraryChanged)
    Q_PROPERTY(bool watched READ watched NOTIFY libraryChanged)

public:
    explicit MovieDetailController(QObject *parent = nullptr);
    // Tests hand in their own app model.
    explicit MovieDetailController(AppModel *app, QObject *parent = nullptr);

    [[nodiscard]] QVariant movieValue() const;
    void setMovie(const QVariant &movie);
    void setMovie(const Movie &movie);
    [[nodiscard]] const std::optional<Movie> &movie() const { return m_movie; }
    [[nodiscard]] const std::optional<MovieInfo> &info() const { return m_info; }

    [[nodiscard]] QString title() const;
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] QVariant backdrop() const;
    [[nodiscard]] QVariant poster() const;
    [[nodiscard]] QVariantList badges() const;
    [[nodiscard]] QString plot() const;
    [[nodiscard]] QString director() const;
    [[nodiscard]] QString cast() const;
    [[nodiscard]] QString trailerUrl() const;
    [[nodiscard]] bool hasResume() const;
    [[nodiscard]] QString playTitle() const;
    [[nodiscard]] double resumeProgress() const;
    [[nodiscard]] QString timeLeft() const;
    [[nodiscard]] bool favorite() const;
    [[nodiscard]] bool watched() const;

    // Plays the movie, from its resume point unless `fromStart`.
    Q_INVOKABLE void play(bool fromStart);
    Q_INVOKABLE void toggleFavorite();
    Q_INVOKABLE [[nodiscard]] static QString creditMarkup(
        const QString &label, const QString &value, const QColor &labelColor);

Q_SIGNALS:
    void movieChanged();
    void detailChanged();
    void libraryChanged();

private:
    QCoro::Task<> load();

    QPointer<AppModel> m_app;
    std::optional<Movie> m_movie;
    std::optional<MovieInfo> m_info;
    bool m_loading = true;
    // A load applies its result only while it is the newest one.
    quint64 m_generation = 0;
};
