import QtQuick
import Nuvoro.Screens

// The movies tab.
CatalogListView {
    kind: CatalogListController.Movies
}
