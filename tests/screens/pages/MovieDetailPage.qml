import QtQuick
import QtQuick.Controls
import Nuvoro.Screens
import Nuvoro.UI

// The movie detail screen of the demo's newest movie (scripts/screenshot tests/screens/pages/MovieDetailPage.qml).
Item {
    AppBackground {
        anchors.fill: parent
    }
    SetupController {
        Component.onCompleted: tryDemo()
    }
    HomeController {
        id: home
        Component.onCompleted: home.loadRows()
    }
    Connections {
        target: home.latestMovies
        function onRowsInserted() {
            if (stack.depth === 0)
                stack.push(page, { "movie": home.latestMovies.itemAt(0) }, StackView.Immediate);
        }
        function onModelReset() {
            onRowsInserted();
        }
    }
    Component {
        id: page
        MovieDetailView {}
    }
    StackView {
        id: stack
        anchors.fill: parent
    }
}
