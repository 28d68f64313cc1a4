import QtQuick
import QtQuick.Controls
import Nuvoro.Model
import Nuvoro.Screens
import Nuvoro.UI

// The live tab over the demo catalogue with its second channel a favourite, under a title bar's
// height of space.
// Run it with a private HOME: trying the demo stores it as the source.
//   HOME=$(mktemp -d) scripts/screenshot tests/screens/pages/LivePage.qml --lang en --width 1180 --settle 1500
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
        anchors.topMargin: 44
        initialItem: LiveView {
            id: view
        }
    }
    Connections {
        target: AppModel

        function onLiveChanged() {
            // After the screen has its rows.
            Qt.callLater(() => {
                if (AppModel.hasLive && !view.controller.isFavorite(1))
                    view.controller.toggleFavorite(1);
            });
        }
    }
    Component.onCompleted: setup.tryDemo()
}
