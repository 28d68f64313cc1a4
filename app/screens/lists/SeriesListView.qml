import QtQuick
import Nuvoro.Screens

// The series tab.
CatalogListView {
    kind: CatalogListController.Series
}
