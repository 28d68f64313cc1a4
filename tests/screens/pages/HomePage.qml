import QtQuick
import QtQuick.Controls
import Nuvoro.Screens
import Nuvoro.UI

// The home tab on the demo catalogue (scripts/screenshot tests/screens/pages/HomePage.qml).
Item {
    AppBackground {
        anchors.fill: parent
    }
    SetupController {
        Component.onCompleted: tryDemo()
    }
    StackView {
        anchors.fill: parent
        initialItem: HomeView {}
    }
}
