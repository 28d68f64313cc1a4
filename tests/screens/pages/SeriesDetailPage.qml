import QtQuick
import QtQuick.Controls
import Nuvoro.Screens
import Nuvoro.UI

// The series detail screen of the demo's first featured series (scripts/screenshot tests/screens/pages/SeriesDetailPage.qml).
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
        target: home.featuredSeries
        function onRowsInserted() {
            if (stack.depth === 0)
                stack.push(page, { "series": home.featuredSeries.itemAt(0) }, StackView.Immediate);
        }
        function onModelReset() {
            onRowsInserted();
        }
    }
    Component {
        id: page
        SeriesDetailView {}
    }
    StackView {
        id: stack
        anchors.fill: parent
    }
}
