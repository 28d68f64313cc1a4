#pragma once

#include "catalog/category.h"
#include "catalog/movie.h"
#include "catalog/series.h"
#include "catalogitemmodel.h"
#include "catalogsort.h"
#include "common/result.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

class AppModel;

// The state of the movie list or the series list: the categories and their chips, the selected
// chip, the loaded list of the selected category, loading and error, the order, and the cards to
// show. Loads go through the app model's repository; only the newest load applies its outcome, so
// a stale result never replaces the current one and the loading flag belongs to the load of the
// current selection.
class CatalogListController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    // Set while the screen is shown: showing it fetches the categories.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // Each chip is a map with "id", "title" and "icon" (empty for categories).
    Q_PROPERTY(QVariantList chips READ chipsForQml NOTIFY chipsChanged)
    // Empty when nothing is selected; a chip changes it through `select`.
    Q_PROPERTY(QString selection READ selection NOTIFY selectionChanged)
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY headerTitleChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(Display display READ display NOTIFY displayChanged)
    Q_PROPERTY(int sort READ sortIndex WRITE setSortIndex NOTIFY sortChanged)
    Q_PROPERTY(QString sortLabel READ sortLabel NOTIFY sortChanged)
    Q_PROPERTY(QStringList sortOptions READ sortOptions NOTIFY textsChanged)
    Q_PROPERTY(QString sortTitle READ sortTitle NOTIFY textsChanged)
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    Q_PROPERTY(QString loadingText READ loadingText NOTIFY textsChanged)
    Q_PROPERTY(QString errorTitle READ errorTitle NOTIFY textsChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY textsChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY textsChanged)
    Q_PROPERTY(QString retryTitle READ retryTitle NOTIFY textsChanged)
    Q_PROPERTY(int count READ count NOTIFY shownChanged)
    // The shown cards.
    Q_PROPERTY(CatalogItemModel *items READ items CONSTANT)

public:
    enum class Kind { Movies, Series };
    Q_ENUM(Kind)
    // What shows below the header, decided in this order.
    enum class Display { Loading, Error, Grid, Empty };
    Q_ENUM(Display)

    struct Chip {
        QString id;
        QString title;
        QString icon;

        bool operator==(const Chip &) const = default;
    };

    static inline const QString favoritesId = QStringLiteral("__fav");
    // Longer lists are sorted on a worker; shorter ones at once.
    static constexpr qsizetype sortOnWorkerFrom = 4000;

    // Works on the app's one model.
    explicit CatalogListController(QObject *parent = nullptr);
    CatalogListController(AppModel *app, Kind kind, QObject *parent = nullptr);
    ~CatalogListController() override;

    void classBegin() override { }
    void componentComplete() override;

    [[nodiscard]] Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    [[nodiscard]] bool active() const { return m_active; }
    void setActive(bool active);

    [[nodiscard]] QList<Chip> chips() const;
    [[nodiscard]] QVariantList chipsForQml() const;
    [[nodiscard]] const QList<Category> &categories() const { return m_categories; }
    [[nodiscard]] QString selection() const { return m_selection; }
    // A chip tap: selecting the chip already selected does nothing.
    Q_INVOKABLE void select(const QString &id);
    [[nodiscard]] QString headerTitle() const;
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] QString error() const { return m_error; }
    [[nodiscard]] Display display() const;

    [[nodiscard]] CatalogSort sort() const { return m_sort; }
    void setSort(CatalogSort sort);
    [[nodiscard]] int sortIndex() const { return int(m_sort); }
    void setSortIndex(int index);
    [[nodiscard]] QString sortLabel() const { return CatalogSorting::menuLabel(m_sort); }
    [[nodiscard]] QStringList sortOptions() const;
    // The sort menu's title.
    [[nodiscard]] QString sortTitle() const;

    // The loaded list of the last applied category load.
    [[nodiscard]] const QList<Movie> &movies() const { return m_movies; }
    [[nodiscard]] const QList<Series> &series() const { return m_series; }
    // The cards shown, in display order (one of the two, by kind).
    [[nodiscard]] const QList<Movie> &shownMovies() const { return m_shownMovies; }
    [[nodiscard]] const QList<Series> &shownSeries() const { return m_shownSeries; }
    [[nodiscard]] int count() const;
    [[nodiscard]] CatalogItemModel *items() const { return m_items; }
    // The item of a card, for the detail screen.
    Q_INVOKABLE QVariant itemAt(int row) const;

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString loadingText() const;
    [[nodiscard]] QString errorTitle() const;
    [[nodiscard]] QString emptyTitle() const;
    [[nodiscard]] QString emptyMessage() const;
    [[nodiscard]] QString retryTitle() const;

    // Fetches the categories, repairs the selection, then loads the selected category.
    QCoro::Task<> loadCategories();
    // Loads the selected category; nothing without one or on the favourites chip.
    QCoro::Task<> load(bool force);
    // The error message's action: fetches the categories again when that is what failed, else
    // reloads the selected category past the repository's memory.
    Q_INVOKABLE void retry();

Q_SIGNALS:
    void kindChanged();
    void activeChanged();
    void chipsChanged();
    void selectionChanged();
    void headerTitleChanged();
    void loadingChanged();
    void errorChanged();
    void displayChanged();
    void sortChanged();
    void textsChanged();
    // The shown cards changed (new list, new order, favourites).
    void shownChanged();
    // A category load or a category fetch came back; `applied` is false when its outcome was
    // dropped because something newer took its place.
    void loadEnded(const QString &categoryId, bool applied);
    void categoriesEnded(bool applied);

private:
    void setSelection(const QString &id);
    void setLoading(bool loading);
    void setCategoriesLoading(bool loading);
    void setError(const QString &error);
    void setCategories(const QList<Category> &categories);
    void onSourceChanged();
    void onLibraryChanged();
    [[nodiscard]] bool isCurrent(quint64 ticket, const QString &requested);
    // Drops every load under way: their outcomes will not apply.
    void supersedeLoads();
    // Rebuilds the shown cards from the favourites or the loaded list, in the chosen order.
    void updateShown();
    template <typename Item> void apply(const Result<QList<Item>> &result, QList<Item> &loaded);
    template <typename Item>
    void showSorted(QList<Item> items, QList<Item> &shown, RowListModel::Change<Item> &prepared, QList<Item> rows);
    void notifyState();
    [[nodiscard]] bool favoritesSelected() const { return m_selection == favoritesId; }
    [[nodiscard]] bool loadedEmpty() const;
    [[nodiscard]] bool shownEmpty() const;
    [[nodiscard]] QList<Movie> favoriteMovies() const;
    [[nodiscard]] QList<Series> favoriteSeries() const;

    AppModel *m_app = nullptr;
    CatalogItemModel *m_items = nullptr;
    Kind m_kind = Kind::Movies;
    bool m_active = false;
    bool m_complete = true;
    QList<Category> m_categories;
    QList<Chip> m_chips;
    QString m_selection;
    QList<Movie> m_movies;
    QList<Series> m_series;
    QList<Movie> m_shownMovies;
    QList<Series> m_shownSeries;
    // The cards' change worked out with the newest order, for the model to apply.
    RowListModel::Change<Movie> m_preparedMovies;
    RowListModel::Change<Series> m_preparedSeries;
    bool m_loading = false;
    bool m_categoriesLoading = false;
    // The last category fetch failed: the retry fetches them again.
    bool m_categoriesFailed = false;
    QString m_error;
    CatalogSort m_sort = CatalogSort::provider;
    // Only the newest category fetch, load and sort apply their outcome.
    quint64 m_categoriesTicket = 0;
    quint64 m_loadTicket = 0;
    quint64 m_sortTicket = 0;
    // Last published state, so that signals go out only on real changes.
    Display m_display = Display::Empty;
    QString m_headerTitle;
};
