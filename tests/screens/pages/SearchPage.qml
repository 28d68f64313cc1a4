import QtQuick
import QtQuick.Controls
import Nuvoro.Model
import Nuvoro.Screens
import Nuvoro.UI

// The search tab over the demo catalogue with "open" typed, under a title bar's height of space.
// Run it with a private HOME: trying the demo stores it as the source.
//   HOME=$(mktemp -d) scripts/screenshot tests/screens/pages/SearchPage.qml --lang en --settle 1500
Item {
    id: page

    AppBackground {
        anchors.fill: parent
    }
    SetupController {
        id: setup
    }
    StackView {
        anchors.fill: parent
        anchors.topMargin: 96
        initialItem: SearchView {
            id: view
        }
    }
    Connections {
        target: AppModel

        function onLiveChanged() {
            if (AppModel.hasLive)
                view.query = "open";
        }
    }
    Component.onCompleted: setup.tryDemo()
}
