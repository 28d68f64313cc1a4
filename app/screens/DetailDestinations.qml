import QtQuick
import Nuvoro.Screens

// The detail screens of the tabs' stacks: a pushed Movie opens the movie detail screen, a pushed
// Series the series detail screen. Home and the catalogue lists each hold one and call
// `details.open(root.StackView.view, item)` with the catalogue value of a card; search pushes its
// own.
QtObject {
    id: destinations

    readonly property Component movieDetail: Component {
        MovieDetailView {}
    }
    readonly property Component seriesDetail: Component {
        SeriesDetailView {}
    }

    // True when the item had a detail screen to open.
    function open(view, item) {
        const kind = DetailRoute.kindOf(item);
        if (!view || kind === "")
            return false;
        if (kind === "movie")
            view.push(destinations.movieDetail, {
                "movie": item
            });
        else
            view.push(destinations.seriesDetail, {
                "series": item
            });
        return true;
    }
}
